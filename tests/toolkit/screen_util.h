// Helpers shared by the toolkit tests: reading and clearing the framebuffer,
// showing rectangles and points (prim_print.h), finding glyphs, mouse input,
// and emptying the event queues.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "prim_print.h"
#include "toolkit/event.h"
#include "toolkit/misc.h"
#include "toolkit/prim.h"
#include "toolkit/view.h"
#include "toolkit/winmgr.h"

inline Rect fullScreen()
{
    return Rect(0, 0, theScreen.maxX, theScreen.maxY);
}

// Colour number of a screen pixel, whatever the viewport.
inline int screenPixel(int x, int y)
{
    return graphics_framebuffer()[y * (theScreen.maxX + 1) + x];
}

// A copy of the whole framebuffer.
inline std::vector<unsigned char> snapshot()
{
    const unsigned char* f = graphics_framebuffer();
    return std::vector<unsigned char>(f, f + (theScreen.maxX + 1) * (theScreen.maxY + 1));
}

// Paints the whole screen in one colour without the window manager, so that
// whatever is painted afterwards stands out.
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

// Number of pixels of r, its edges included; none for an empty rectangle.
inline int area(Rect r)
{
    return r.isEmpty() ? 0 : (r.width() + 1) * (r.height() + 1);
}

// The screen's glyph for a character code; null if it has none.
inline charPix* glyphFor(unsigned char code)
{
    theScreen.requireGlyphs();
    for (charPix* g = theScreen.Head; g; g = g->next)
        if (g->grama == code)
            return g;
    return nullptr;
}

// A press and a release at p, relative to the view's corner, as its parent's
// routing hands them over.
inline void clickAt(View& v, Point p)
{
    v.handleEvent(MouseEvent(p, 1, CLICKED));
    v.handleEvent(MouseEvent(p, 0, RELEASED));
}

// Screen-coordinate mouse input through the window manager; the left button
// is held except on the release.
inline void mouse(Point p, ButtonState s)
{
    theWinMgr.handleEvent(MouseEvent(p, s == RELEASED ? 0 : 1, s));
}

inline void drainClientQueue()
{
    while (Event* e = theEventGenerator.getNextClientEvent())
        delete e;
}

inline void drainQueues()
{
    while (!theEventGenerator.isGUIQueueEmpty())
        delete theEventGenerator.getNextGUIEvent();
    drainClientQueue();
}
