// Bmp: a picture loaded from a picture file and painted centred on its parent.
#pragma once
#include "view.h"

// A picture file is plain text: width, height, then one colour number per
// pixel, column by column, each column from top to bottom.
class Bmp : public View {
public:
    // Loads the picture file n; a file that cannot be opened leaves an empty
    // picture. The view covers its whole parent.
    Bmp(View* parent, const char* n);
    ~Bmp() override;

    void move(Point newLoc) override { Interactor::move(newLoc); }
    void resize(int, int) override {}
    void paintJob() override;

    int pictureWidth() const { return wdth; }
    int pictureHeight() const { return hght; }
    // Colour of column i, row j.
    int pixelAt(int i, int j) const { return bmp_pointer[i * hght + j]; }

private:
    int wdth;
    int hght;
    int* bmp_pointer; // wdth * hght colour numbers in file order; owned

    void load(const char* n);
};
