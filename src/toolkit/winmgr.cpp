#include "winmgr.h"

#include <cstdlib>
#include <vector>

#include "misc.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "shift.h"
#include "view.h"

// The desktop colour, redefined at start-up.
static constexpr int DESKTOP = 5;

// The stack holds Views only; the casts below rely on that.
static View* asView(ListElem* e)
{
    return static_cast<View*>(e);
}

WinMgr::WinMgr() : modalWindows(0), exitGuard(nullptr), exitStatus(1) {}

void WinMgr::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case KBD_EVENT:
        handleKey(static_cast<const KbdEvent&>(action));
        break;
    case MOUSE_EVENT:
        handleMouse(static_cast<const MouseEvent&>(action));
        break;
    case WIN_DEL:
        deleteWindow(static_cast<const ControlEvent&>(action).getSource());
        break;
    case WIN_ACT:
        activateWindow(static_cast<const ControlEvent&>(action).getSource());
        break;
    default:
        handledefault(action);
        break;
    }
}

void WinMgr::handledefault(const Event& action)
{
    if (!winlist.isEmpty())
        getTopWindow()->handleEvent(action);
}

View* WinMgr::getTopWindow() const
{
    return asView(winlist.getTail());
}

int WinMgr::stackPosition(View* aWindow)
{
    return winlist.find(aWindow);
}

// Escape is the program's normal way out, once the exit guard agrees.
// Tab cycles the windows unless a modal dialog blocks it.
void WinMgr::handleKey(const KbdEvent& key)
{
    if (key.val() == ESC) {
        if (!exitGuard || platform_input_ended() || exitGuard->mayExit())
            exitProgram();
        return;
    }
    if (key.val() == TAB && getSwap()) {
        cycle();
        return;
    }
    handledefault(key);
}

// The screen is left showing the desktop colour.
void WinMgr::exitProgram()
{
    theMouse.hide();
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    setfillstyle(SOLID_FILL, DESKTOP);
    setcolor(DESKTOP);
    theScreen.paintFill(Rect(0, 0, theScreen.maxX, theScreen.maxY), DESKTOP);
    platform_exit(exitStatus);
}

// The bottom window goes to the top. A window alone in the stack stays
// where it is: it never loses the top, so a drag or a press in it goes on.
void WinMgr::cycle()
{
    if (winlist.isEmpty() || winlist.getHead() == winlist.getTail())
        return;
    deactivateTop();
    View* bottom = asView(winlist.removeHead());
    winlist.initIterator();
    winlist.addTail(bottom);
    bottom->activate();
    bottom->paintAllArea();
}

void WinMgr::deactivateTop()
{
    View* top = getTopWindow();
    if (!top)
        return;
    top->deactivate();
    top->paintAllArea();
}

void WinMgr::sendTranslated(View* w, const MouseEvent& action)
{
    MouseEvent relative(action.getPosition() - w->origin(), action.getButton(),
                        action.getButtonState());
    w->handleEvent(relative);
}

// Movements and releases always go to the top window, wherever the pointer
// is. A click outside it raises the window under the pointer, which also
// receives the click.
void WinMgr::handleMouse(const MouseEvent& action)
{
    View* top = getTopWindow();
    if (!top)
        return;
    if (top->withinBounds(action.getPosition()) || action.getButtonState() != CLICKED) {
        sendTranslated(top, action);
        return;
    }
    View* hit = windowBelowTopAt(action.getPosition());
    if (!hit || !getSwap())
        return;
    top->deactivate();
    top->paint(top->getArea());
    raise(hit);
    hit->paint(hit->getArea());
    sendTranslated(hit, action);
}

// The first window under p, searching downwards from the one below the top.
View* WinMgr::windowBelowTopAt(Point p)
{
    winlist.initIterator();
    winlist.getPrev();
    while (View* w = asView(winlist.getPrev()))
        if (w->withinBounds(p))
            return w;
    return nullptr;
}

// Moves a window of the stack to the top and activates it; the synthetic
// left-arrow key reaches it on a later pass like a typed key.
int WinMgr::raise(View* aWindow)
{
    if (!winlist.find(aWindow))
        return 0;
    winlist.remove();
    winlist.initIterator();
    winlist.addTail(aWindow);
    aWindow->activate();
    postLeftArrow();
    return 1;
}

void WinMgr::postLeftArrow()
{
    theEventGenerator.storeGUIEvent(new KbdEvent(0, 0x4B));
}

void WinMgr::addWindow(View* newWindow)
{
    deactivateTop();
    winlist.initIterator();
    winlist.addTail(newWindow);
    newWindow->activate();
}

// A request for a window that is no longer open changes nothing, like a
// late close request. The top window is already where it is asked to be:
// it is not deactivated (which would cancel a drag or a press in it) nor
// repainted, and gets only the left-arrow key of an activation.
void WinMgr::activateWindow(View* aWindow)
{
    if (winlist.isEmpty() || !winlist.find(aWindow))
        return;
    if (aWindow == getTopWindow()) {
        postLeftArrow();
        return;
    }
    deactivateTop();
    raise(aWindow);
    aWindow->paintAllArea();
}

// The window is destroyed here, after whoever asked for it has returned; the
// area it covered is repainted from the windows left.
void WinMgr::deleteWindow(View* aWindow)
{
    if (winlist.isEmpty() || !winlist.find(aWindow))
        return;
    winlist.remove();
    Rect covered(aWindow->origin(), aWindow->origin() + Point(aWindow->width(), aWindow->height()));
    delete aWindow;
    View* top = getTopWindow();
    if (top) {
        top->activate();
        top->paintAllArea();
    }
    repaint(covered);
}

void WinMgr::deleteWindow()
{
    deleteWindow(getTopWindow());
}

// The painter's rule: the desktop first, then every window from the bottom
// of the stack to the top, each painting only what lies inside region.
void WinMgr::repaint(Rect region)
{
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    setfillstyle(SOLID_FILL, DESKTOP);
    setcolor(DESKTOP);
    theMouse.hide();
    if (region.isEmpty())
        return;
    outlineDrawnUnder(region);
    theScreen.paintFill(region, DESKTOP);
    theMouse.show();
    for (View* w : bottomToTop())
        w->paint(region);
}

// A copy of the stack, so that a window that asks the manager about the
// stack while it paints (setNonActiveWinPoint) cannot upset the walk.
std::vector<View*> WinMgr::bottomToTop()
{
    std::vector<View*> windows;
    winlist.initIterator();
    while (View* w = asView(winlist.getNext()))
        windows.push_back(w);
    return windows;
}

int WinMgr::setNonActiveWinPoint(View* caller, Point A)
{
    winlist.initIterator();
    while (View* w = asView(winlist.getPrev())) {
        if (w == caller)
            return 1;
        if (w->withinBounds(A))
            return 0;
    }
    return 0;
}

std::vector<Rect> WinMgr::areasAbove(View* window)
{
    std::vector<Rect> above;
    winlist.initIterator();
    while (View* w = asView(winlist.getPrev())) {
        if (w == window)
            return above;
        above.push_back(w->getArea());
    }
    return {};
}

// A count rather than a saved value: a modal window that closes while
// another is still open (a message from the model over a dialog whose
// deletion is already queued) cannot leave switching off for good, and
// an unpaired release cannot take the count below zero.
void WinMgr::setSwap(int s)
{
    if (s == 0)
        ++modalWindows;
    else if (s == 1 && modalWindows > 0)
        --modalWindows;
}
