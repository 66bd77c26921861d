/*
 * Sets up a fixed-size panel, optionally carrying a picture.
 */
#include "board.h"

#include "bmp.h"

Board::Board(View* vp, Point location, int wid, int len, int color) : View(vp)
{
    area = Rect(location, Point(location.x + wid, location.y + len));
    panelColor = color;
}

Board::Board(View* vp, Point location, int wid, int len, int color, const char* n)
    : Board(vp, location, wid, len, color)
{
    // The picture covers its parent, so area must already be set.
    addView(new Bmp(this, n));
}
