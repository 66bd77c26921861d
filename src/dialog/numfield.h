// NumberField: a text field that shows one number of the model. While the
// user leaves its text alone it gives back exactly the number it was filled
// with, so that showing a value rounded ("%E", "%.4f") and reading it back
// never changes it (a small step would otherwise come back as 0).
#pragma once
#include <string>

class textBox;

class NumberField {
public:
    // box is named only: the dialog's panel owns it.
    explicit NumberField(textBox* box = nullptr) : field(box), shown(0) {}

    // Fills the field in the exponent form (textBox::setContent(double)) or
    // with dec decimals, and remembers the number; nothing is repainted.
    void show(double value);
    void show(double value, int dec);
    // 1 when the field's text differs from the one it was filled with.
    int changed() const;
    // The number filled in while the text is unchanged, else the text read
    // as atof reads it (a text that is no number gives 0).
    double value() const;
    textBox* box() const { return field; }

private:
    textBox* field;
    double shown;
    std::string text;

    void remember(double value);
};
