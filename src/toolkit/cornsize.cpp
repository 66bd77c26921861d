#include "cornsize.h"

#include "misc.h"

namespace {

// A window is never dragged smaller than this.
const int MIN_TRACK_WIDTH = 100;
const int MIN_TRACK_HEIGHT = 30;

} // namespace

CornerSizer::CornerSizer(View* parent) : Tracker(parent)
{
    panelColor = 8;
    textColor = 15;
    activeStyle = CORNER_SIZER_A;
    nonActiveStyle = CORNER_SIZER_N;
    area = Rect(0, 0, 24, 24);
    Interactor::move(Point(parent->width() - 24, parent->height() - 24));
    active = 1;
}

// The corner follows the window's bottom-right corner.
void CornerSizer::resize(int w, int h)
{
    Interactor::move(Point(w - 24, h - 24));
}

void CornerSizer::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
}

// From the window's corner to the pointer.
Rect CornerSizer::outline() const
{
    return Rect(org.x, org.y, last.x, last.y);
}

void CornerSizer::handleMouse(const MouseEvent& action)
{
    if (activeStyle != NONE)
        Tracker::handleMouse(action);
}

void CornerSizer::press()
{
    startTracking();
    last = t;
    startOutline(outline());
}

void CornerSizer::keepMinimumSize()
{
    if (t.x - org.x < MIN_TRACK_WIDTH)
        t.x = org.x + MIN_TRACK_WIDTH;
    if (t.y - org.y < MIN_TRACK_HEIGHT)
        t.y = org.y + MIN_TRACK_HEIGHT;
}

void CornerSizer::drag()
{
    keepMinimumSize();
    theMouse.move(t);
    followPointer();
}

// The release may come from farther in than the last drag, when the pointer
// moved and the button went up between two readings; the same minimum
// holds, so a window never becomes too small to be seen and grabbed.
void CornerSizer::release()
{
    endTracking();
    keepMinimumSize();
    p1 = t;
    p2 = p1 - parentView->origin();
    parentView->resize(p2.x, p2.y);
}
