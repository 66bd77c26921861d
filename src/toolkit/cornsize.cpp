#include "cornsize.h"

#include "misc.h"
#include "platform/graphics.h"
#include "shift.h"

namespace {

// A window is never dragged smaller than this.
const int MIN_TRACK_WIDTH = 100;
const int MIN_TRACK_HEIGHT = 30;

} // namespace

CornerSizer::CornerSizer(View* parent) : View(parent), stage(0)
{
    panelColor = 8;
    textColor = 15;
    activeStyle = CORNER_SIZER_A;
    nonActiveStyle = CORNER_SIZER_N;
    area = Rect(0, 0, 24, 24);
    Interactor::move(Point(parent->width() - 24, parent->height() - 24));
    active = 1;
}

void CornerSizer::handleEvent(const Event& action)
{
    if (action.getType() == KBD_EVENT)
        handleKey(static_cast<const KbdEvent&>(action));
    else if (action.getType() == MOUSE_EVENT)
        handleMouse(static_cast<const MouseEvent&>(action));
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

void CornerSizer::deactivate()
{
    if (stage == 1) {
        stage = 0;
        takeOutlineAway(outline());
    }
    View::deactivate();
}

// From the window's corner to the pointer.
Rect CornerSizer::outline() const
{
    return Rect(org.x, org.y, last.x, last.y);
}

// The outline is white like the move outline, whatever was drawn last.
void CornerSizer::handleMouse(const MouseEvent& action)
{
    if (activeStyle == NONE)
        return;
    t = action.getPosition();
    mouseScreenCord(&t);
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    setcolor(15);
    if (stage == 0 && action.getButtonState() == CLICKED)
        press();
    if (stage == 1 && action.getButtonState() == IDLE)
        drag();
    if (stage == 1 && action.getButtonState() == RELEASED)
        release();
}

void CornerSizer::press()
{
    stage = 1;
    p1 = t;
    org = parentView->origin();
    theMouse.hide();
    last = t;
    saveOutlineStrips(outline(), 0);
    theMouse.show();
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
    theMouse.hide();
    restoreOutlineStrips(outline());
    last = t;
    saveOutlineStrips(outline(), 1);
    theMouse.show();
}

// The release may come from farther in than the last drag, when the pointer
// moved and the button went up between two readings; the same minimum
// holds, so a window never becomes too small to be seen and grabbed.
void CornerSizer::release()
{
    stage = 0;
    takeOutlineAway(outline());
    keepMinimumSize();
    p1 = t;
    p2 = p1 - parentView->origin();
    parentView->resize(p2.x, p2.y);
}
