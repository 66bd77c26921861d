// Helpers for tests that look at the framebuffer.
#pragma once
#include "platform/graphics.h"
#include "toolkit/misc.h"
#include "toolkit/prim.h"

inline Rect fullScreen()
{
    return Rect(0, 0, theScreen.maxX, theScreen.maxY);
}

// Colour number of a screen pixel, whatever the viewport.
inline int screenPixel(int x, int y)
{
    return graphics_framebuffer()[y * (theScreen.maxX + 1) + x];
}

inline void clearScreen(int colour)
{
    theScreen.Gsetviewport(fullScreen());
    theScreen.paintFill(fullScreen(), colour);
}

// Number of pixels of r (screen pixels) that have the colour.
inline int countColour(Rect r, int colour)
{
    int n = 0;
    for (int y = r.top; y <= r.bottom; y++)
        for (int x = r.left; x <= r.right; x++)
            n += screenPixel(x, y) == colour;
    return n;
}

inline int area(Rect r)
{
    return (r.width() + 1) * (r.height() + 1);
}
