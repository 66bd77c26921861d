#include "shift.h"

#include <cstdlib>

#include "misc.h"
#include "platform/graphics.h"
#include "winmgr.h"

void* poin1;
void* poin2;
void* poin3;
void* poin4;
unsigned int size;
Point org;
Point last;
int xl, xr;
int yu, yd;
Point p1;
Point p2;
Point t;

namespace {

// The outline's strips in saving order: top and bottom without the corners,
// then left and right with them.
void strips(Rect r, Rect out[4])
{
    out[0] = Rect(r.left + 1, r.top, r.right - 1, r.top);
    out[1] = Rect(r.left + 1, r.bottom, r.right - 1, r.bottom);
    out[2] = Rect(r.left, r.top, r.left, r.bottom);
    out[3] = Rect(r.right, r.top, r.right, r.bottom);
}

void** buffers[4] = {&poin1, &poin2, &poin3, &poin4};

// The strips saved now, and the part of each that views drew over since: a
// strip's copy cannot give back what was drawn after it was taken.
int stripsSaved = 0;
Rect savedStrips[4];
Rect drawnOver[4];

// Where views drew under the strips, the windows show what is there now.
// The repaint leaves its own viewport and colour; the outline's are set
// again for the strips that are drawn next.
void repaintDrawnOver()
{
    const int colour = getcolor();
    int repainted = 0;
    for (Rect& r : drawnOver) {
        if (r.isEmpty())
            continue;
        theWinMgr.repaint(r);
        r = Rect(0, 0, -1, -1);
        repainted = 1;
    }
    if (!repainted)
        return;
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    setcolor(colour);
}

} // namespace

void outlineDrawnUnder(Rect r)
{
    if (!stripsSaved)
        return;
    for (int k = 0; k < 4; k++) {
        Rect hit = savedStrips[k] & r;
        if (hit.isEmpty())
            continue;
        drawnOver[k] = drawnOver[k].isEmpty() ? hit : drawnOver[k] | hit;
    }
}

// A strip whose buffer cannot be had is neither saved nor drawn, so that
// nothing is left on the screen that cannot be taken away again.
void saveOutlineStrips(Rect r, int draw)
{
    Rect s[4];
    strips(r, s);
    stripsSaved = 1;
    for (int k = 0; k < 4; k++) {
        savedStrips[k] = s[k];
        drawnOver[k] = Rect(0, 0, -1, -1);
        size = imagesize(s[k].left, s[k].top, s[k].right, s[k].bottom);
        *buffers[k] = std::malloc(size);
        if (!*buffers[k])
            continue;
        getimage(s[k].left, s[k].top, s[k].right, s[k].bottom, *buffers[k]);
        if (draw)
            line(s[k].left, s[k].top, s[k].right, s[k].bottom);
    }
}

// The strips go back in the reverse order of saving, so that where two of
// them share pixels the one saved first, which holds the real screen, wins.
void restoreOutlineStrips(Rect r)
{
    Rect s[4];
    strips(r, s);
    for (int k = 3; k >= 0; k--) {
        if (!*buffers[k])
            continue;
        putimage(s[k].left, s[k].top, *buffers[k], COPY_PUT);
        std::free(*buffers[k]);
        *buffers[k] = nullptr;
    }
    stripsSaved = 0;
    repaintDrawnOver();
}

void takeOutlineAway(Rect r)
{
    theMouse.hide();
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    restoreOutlineStrips(r);
    theMouse.show();
}

void startOutline(Rect r)
{
    theMouse.hide();
    saveOutlineStrips(r, 0);
    theMouse.show();
}

void moveOutline(Rect from, Rect to)
{
    theMouse.hide();
    restoreOutlineStrips(from);
    saveOutlineStrips(to, 1);
    theMouse.show();
}

Tracker::Tracker(View* parent) : View(parent), stage(0) {}

void Tracker::handleEvent(const Event& action)
{
    if (action.getType() == KBD_EVENT)
        handleKey(static_cast<const KbdEvent&>(action));
    else if (action.getType() == MOUSE_EVENT)
        handleMouse(static_cast<const MouseEvent&>(action));
}

void Tracker::handleMouse(const MouseEvent& action)
{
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

void Tracker::deactivate()
{
    endTracking();
    View::deactivate();
}

void Tracker::startTracking()
{
    stage = 1;
    p1 = t;
    org = parentView->origin();
}

void Tracker::followPointer()
{
    Rect from = outline();
    last = t;
    moveOutline(from, outline());
}

void Tracker::endTracking()
{
    if (stage != 1)
        return;
    stage = 0;
    takeOutlineAway(outline());
}

shift::shift(View* parent) : Tracker(parent)
{
    area = Rect(4, 4, parent->width() - 4, 24);
    textColor = 15;
    panelColor = 9;
    active = 1;
}

// The strip spans the window's width less 4 pixels on each side.
void shift::resize(int w, int /*h*/)
{
    Interactor::resize(w - 8, 20);
}

void shift::paintJob()
{
    paintFrameFor(PLAIN, PLAIN);
}

// The window's rectangle carried along with the pointer.
Rect shift::outline() const
{
    return Rect(last.x - xl, last.y - yu, last.x + xr, last.y + yd);
}

// At the press the strips lie on the window's own border; nothing is drawn.
void shift::press()
{
    startTracking();
    xl = t.x - org.x;
    xr = parentView->width() - xl;
    yu = t.y - org.y;
    yd = parentView->height() - yu;
    last = t;
    startOutline(outline());
}

void shift::drag()
{
    clampToScreen();
    followPointer();
}

// The outline never leaves the screen, and the pointer is held where it
// keeps its grip on the same point of the window.
void shift::clampToScreen()
{
    if (t.x - xl <= 0 || t.x + xr >= theScreen.maxX || t.y - yu <= 0 ||
        t.y + yd >= theScreen.maxY) {
        if (t.x - xl <= 0)
            t.x = xl;
        if (t.x + xr >= theScreen.maxX)
            t.x = theScreen.maxX - xr;
        if (t.y - yu <= 0)
            t.y = yu;
        if (t.y + yd >= theScreen.maxY)
            t.y = theScreen.maxY - yd;
        theMouse.move(t);
    }
}

// The window moves by the pointer's travel, kept on the screen.
void shift::release()
{
    endTracking();
    p2 = t;
    if (p2 == p1)
        return;
    p2 = parentView->origin() + (p2 - p1);
    if (p2.x < 0)
        p2.x = 0;
    if (p2.y < 0)
        p2.y = 0;
    if (p2.x + parentView->width() > theScreen.maxX)
        p2.x = theScreen.maxX - parentView->width();
    if (p2.y + parentView->height() > theScreen.maxY)
        p2.y = theScreen.maxY - parentView->height();
    parentView->move(p2);
}
