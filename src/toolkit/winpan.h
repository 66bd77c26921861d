// winPanel: the container that dialogs put inside a window for their
// controls. It hands the keyboard focus from one text field to the next.
#pragma once
#include "view.h"

class winPanel : public View {
public:
    // The window's inside below the title bar, 4 pixels in from the frame.
    explicit winPanel(View* parent);

    int receivesChar() override { return 1; }
    int receivesTextBoxClic() override { return 1; }
    int receivesTextBoxCtr() override { return 1; }
    void move(Point) override {}
    // Given the window's new size, keeps the margins and the title band.
    void resize(int newWidth, int newHeight) override;
    // A confirmed field goes to the head of the list, so the keys move on.
    void handleTextBoxCtr(const textBoxCtrEvent& k) override;
    // A clicked field is rotated to the tail, so it takes the keys.
    void handleTextBoxClic(const textBoxClicEvent& k) override;
};
