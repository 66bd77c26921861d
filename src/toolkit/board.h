// Board: a raised panel in a colour of its own, optionally carrying a picture.
#pragma once
#include "view.h"

class Board : public View {
public:
    Board(View* vp, Point location, int wid, int len, int color);
    // The same with the picture of file n on it.
    Board(View* vp, Point location, int wid, int len, int color, const char* n);

    void resize(int, int) override {}
    void paintJob() override { paintFrame(BUTTON_1, area); }
};
