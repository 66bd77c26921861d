#include "view.h"

#include <unordered_set>
#include <vector>

#include "misc.h"
#include "platform/graphics.h"
#include "shift.h"
#include "winmgr.h"

View::View() : View(nullptr) {}

View::View(View* parent)
    : Interactor(), parentView(parent), activeStyle(PLAIN), nonActiveStyle(PLAIN), frameThikness(2)
{
    area = Rect(0, 0, 0, 0);
    textColor = 15;
    panelColor = 0;
}

// Children are kept as Views only; the casts below rely on that.
static View* asView(ListElem* e)
{
    return static_cast<View*>(e);
}

void View::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case KBD_EVENT:
        handleKey(static_cast<const KbdEvent&>(action));
        break;
    case MOUSE_EVENT:
        handleMouse(static_cast<const MouseEvent&>(action));
        break;
    case TEXT_BOX_CTR:
        handleTextBoxCtr(static_cast<const textBoxCtrEvent&>(action));
        break;
    case TEXT_BOX_CLIC:
        handleTextBoxClic(static_cast<const textBoxClicEvent&>(action));
        break;
    default:
        passToChildren(action);
        break;
    }
}

namespace {

// A child's handler may repaint an ancestor or add and remove children, which
// moves the list's one iterator. Events meant for every child therefore walk
// a copy of the list, head to tail, and skip a child that has been taken out
// meanwhile; children added on the way get nothing. While the list has not
// changed every child of the copy is still there; after a change one pass
// over the list tells for all of them, so a walk stays linear in the number
// of children however many there are.
class ChildWalk {
public:
    explicit ChildWalk(List& children) : list(children), seen(children.changes())
    {
        list.initIterator();
        while (View* child = asView(list.getNext()))
            copy.push_back(child);
    }

    const std::vector<View*>& children() const { return copy; }

    int stillThere(View* child)
    {
        if (list.changes() == seen)
            return !changed || present.count(child);
        seen = list.changes();
        changed = 1;
        present.clear();
        list.initIterator();
        while (View* c = asView(list.getNext()))
            present.insert(c);
        return present.count(child);
    }

private:
    List& list;
    std::vector<View*> copy;
    unsigned long seen;
    int changed = 0;
    std::unordered_set<View*> present;
};

} // namespace

void View::passToChildren(const Event& action)
{
    ChildWalk walk(viewlist);
    const std::vector<View*>& children = walk.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (walk.stillThere(*it))
            (*it)->handleEvent(action);
}

// A click goes to the first child under the pointer that takes clicks; every
// other mouse event goes to all children, wherever the pointer is, so that a
// child that took a press also sees the movement and the release.
void View::handleMouse(const MouseEvent& action)
{
    if (viewlist.isEmpty())
        return;
    Point p = action.getPosition();
    int clicked = action.getButtonState() == CLICKED;
    ChildWalk walk(viewlist);
    for (View* child : walk.children()) {
        if (!walk.stillThere(child))
            continue;
        if (clicked && !(child->withinBounds(p) && child->receivesClics()))
            continue;
        MouseEvent translated(p - child->origin(), action.getButton(), action.getButtonState());
        child->handleEvent(translated);
        if (clicked)
            return;
    }
}

void View::handleKey(const KbdEvent& key)
{
    passToReceiver(key, &Interactor::receivesChar);
}

void View::handleTextBoxClic(const textBoxClicEvent& k)
{
    passToReceiver(k, &Interactor::receivesTextBoxClic);
}

void View::handleTextBoxCtr(const textBoxCtrEvent& k)
{
    passToReceiver(k, &Interactor::receivesTextBoxCtr);
}

// Keys and text-field reports go to the last child in the list that takes
// them, and to no other.
void View::passToReceiver(const Event& action, int (Interactor::*receives)())
{
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        if ((child->*receives)()) {
            child->handleEvent(action);
            return;
        }
}

// Children get the parent's new corner unchanged; those that must keep their
// place relative to the parent override move.
void View::move(Point newLoc)
{
    Interactor::move(newLoc);
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        child->move(newLoc);
}

// Children get the parent's new size; those that follow it derive their own
// rectangle from it.
void View::resize(int newWidth, int newHeight)
{
    if (newWidth == width() && newHeight == height())
        return;
    Interactor::resize(newWidth, newHeight);
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        child->resize(newWidth, newHeight);
}

void View::activate()
{
    active = 1;
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        child->activate();
}

void View::deactivate()
{
    active = 0;
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        child->deactivate();
}

void View::addView(View* ctr)
{
    viewlist.initIterator();
    viewlist.addTail(ctr);
}

View* View::removeTail()
{
    viewlist.initIterator();
    return asView(viewlist.removeTail());
}

int View::findView(View* v)
{
    viewlist.initIterator();
    return viewlist.find(v);
}

View* View::remove()
{
    return asView(viewlist.remove());
}

void View::initialiseList()
{
    viewlist.initIterator();
}

View* View::getNext()
{
    return asView(viewlist.getNext());
}

void View::paintAllArea()
{
    Rect r = area;
    areaS(&r);
    paint(r);
}

namespace {

// Each rectangle of parts less cut, as up to four rectangles: the bands
// above and below cut, then those left and right of it. Most cuts miss
// (a view draws many times between changes of what covers it), so a miss
// costs no copy.
void cutOut(std::vector<Rect>* parts, Rect cut)
{
    bool hits = false;
    for (const Rect& p : *parts)
        hits = hits || !(p & cut).isEmpty();
    if (!hits)
        return;
    std::vector<Rect> left;
    for (const Rect& p : *parts) {
        Rect c = p & cut;
        if (c.isEmpty()) {
            left.push_back(p);
            continue;
        }
        if (p.top < c.top)
            left.push_back(Rect(p.left, p.top, p.right, c.top - 1));
        if (c.bottom < p.bottom)
            left.push_back(Rect(p.left, c.bottom + 1, p.right, p.bottom));
        if (p.left < c.left)
            left.push_back(Rect(p.left, c.top, c.left - 1, c.bottom));
        if (c.right < p.right)
            left.push_back(Rect(c.right + 1, c.top, p.right, c.bottom));
    }
    parts->swap(left);
}

} // namespace

std::vector<Rect> View::visibleParts(Rect r)
{
    std::vector<Rect> parts;
    Rect shown = area;
    areaS(&shown);
    shown &= r;
    shown &= Rect(0, 0, theScreen.maxX, theScreen.maxY);
    View* top = this;
    for (; top->parentView; top = top->parentView) {
        Rect ancestor = top->parentView->area;
        top->parentView->areaS(&ancestor);
        shown &= ancestor;
    }
    if (shown.isEmpty())
        return parts;
    parts.push_back(shown);
    for (View* v = this; v->parentView && !parts.empty(); v = v->parentView)
        v->parentView->cutCoveringSiblings(v, &parts);
    for (const Rect& above : theWinMgr.areasAbove(top))
        cutOut(&parts, above);
    return parts;
}

// The children before child in the list paint after it, over it.
void View::cutCoveringSiblings(View* child, std::vector<Rect>* parts)
{
    Rect mine = area;
    areaS(&mine);
    Point corner(mine.left, mine.top);
    viewlist.initIterator();
    while (View* sibling = asView(viewlist.getNext())) {
        if (sibling == child)
            return;
        if (sibling->coversBelow())
            cutOut(parts, sibling->area + corner);
    }
}

int View::coversBelow()
{
    return paintsFill(active ? activeStyle : nonActiveStyle);
}

void View::paintVisible(Rect r)
{
    for (const Rect& part : visibleParts(r)) {
        outlineDrawnUnder(part);
        paint(part);
    }
}

void View::drawVisible(Rect r, const std::function<void(Point offset)>& draw)
{
    Rect mine = area;
    areaS(&mine);
    for (const Rect& part : visibleParts(r)) {
        if (theScreen.Gsetviewport(part) != 0)
            continue;
        outlineDrawnUnder(part);
        draw(Point(mine.left - part.left, mine.top - part.top));
    }
}

void View::areaS(Rect* r)
{
    if (!parentView)
        return;
    *r += parentView->origin();
    parentView->areaS(r);
}

void View::mouseScreenCord(Point* sim)
{
    *sim += origin();
    if (parentView)
        parentView->mouseScreenCord(sim);
}

// Climbs the tree, clipping r to every ancestor on the way, and sets the
// viewport to what is left of it inside invalid.
int View::setViewPort(Rect r, Rect invalid)
{
    if (!parentView)
        return theScreen.Gsetviewport(r & invalid);
    Rect inParent = (r + parentView->origin()) & parentView->area;
    return parentView->setViewPort(inParent, invalid);
}

// While paintJob runs, area is the view's rectangle relative to the viewport,
// whose corner is the top-left corner of the visible part. A view with no
// visible part inside invalid is skipped together with its children.
void View::paint(Rect invalid)
{
    if (setViewPort(area, invalid))
        return;
    Rect saved = area;
    area = viewportArea(invalid);
    theMouse.hide();
    paintJob();
    theMouse.show();
    area = saved;
    viewlist.initIterator();
    while (View* child = asView(viewlist.getPrev()))
        child->paint(invalid);
}

// The view's rectangle moved so that the corner of the viewport, its part
// inside its ancestors and invalid, is (0, 0): a child reaching out above or
// left of its parent keeps its place instead of sliding into view.
Rect View::viewportArea(Rect invalid)
{
    Rect onScreen = area;
    areaS(&onScreen);
    Rect visible = onScreen & invalid;
    for (View* v = this; v->parentView; v = v->parentView) {
        Rect ancestor = v->parentView->area;
        v->parentView->areaS(&ancestor);
        visible &= ancestor;
    }
    Point offset(visible.left - onScreen.left, visible.top - onScreen.top);
    return Rect(-offset.x, -offset.y, -offset.x + area.width(), -offset.y + area.height());
}

// One ring: the four edges without their corners, then the four corner
// pixels. The drawing colour is left at the left edge's colour.
void View::paintRectF(Rect frame, int c1, int c2, int c3, int c4, int c5, int c6, int c7, int c8)
{
    int L = frame.left, T = frame.top, R = frame.right, B = frame.bottom;
    setcolor(c1);
    line(L + 1, T, R - 1, T);
    setcolor(c2);
    line(R, T + 1, R, B - 1);
    setcolor(c3);
    line(L + 1, B, R - 1, B);
    setcolor(c4);
    line(L, T + 1, L, B - 1);
    putpixel(L, T, c5);
    putpixel(R, T, c6);
    putpixel(R, B, c7);
    putpixel(L, B, c8);
}

namespace {

// Stand-ins in the style table for the view's own colours, read at the time
// of the call.
constexpr int TXT = -1;
constexpr int PNL = -2;
constexpr int NOFILL = -3;
constexpr int UNCHANGED = -1;

// One ring: edge colours top, right, bottom, left, then corner pixels
// top-left, top-right, bottom-right, bottom-left.
struct RingColours {
    int c[8];
};

constexpr RingColours ALL_TXT = {{TXT, TXT, TXT, TXT, TXT, TXT, TXT, TXT}};
constexpr RingColours ALL_PNL = {{PNL, PNL, PNL, PNL, PNL, PNL, PNL, PNL}};
constexpr RingColours ALL_0 = {{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr RingColours ALL_7 = {{7, 7, 7, 7, 7, 7, 7, 7}};
constexpr RingColours ALL_15 = {{15, 15, 15, 15, 15, 15, 15, 15}};
constexpr RingColours SUNK = {{0, 15, 15, 0, 0, 0, 15, 0}};
constexpr RingColours LIT = {{15, 0, 0, 15, 15, 15, 0, 15}};
constexpr RingColours RAISED = {{15, 8, 8, 15, 15, 8, 8, 8}};
constexpr RingColours LOWERED = {{8, 15, 15, 8, 8, 8, 15, 8}};
constexpr RingColours MONITOR_SUNK = {{8, 15, 15, 8, 8, 15, 15, 15}};

struct FrameLook {
    STYLE style; // the row's own style, so that the order is checked
    int fill;    // a colour, PNL, or NOFILL
    int ringCount;
    RingColours rings[4];
    int thickness; // frameThikness afterwards, or UNCHANGED
};

// Indexed by STYLE. The corner-sizer and scroller styles add a drawing of
// their own (paintExtras).
constexpr FrameLook looks[] = {
    {NONE, NOFILL, 0, {}, 0},
    {PLAIN, PNL, 1, {ALL_TXT}, 1},
    {PANELCOLOR, PNL, 1, {ALL_PNL}, 0},
    {WINDOW_FRAME_1, PNL, 4, {SUNK, ALL_7, ALL_7, LIT}, 4},
    {TEXT_FRAME_1, PNL, 1, {LOWERED}, 1},
    {TEXT_FRAME_2, PNL, 2, {LOWERED, ALL_7}, 2},
    {BUTTON_1, PNL, 2, {RAISED, RAISED}, 2},
    {BUTTON_2, PNL, 2, {RAISED, RAISED}, 2},
    {BUTTON_PRESSED, PNL, 2, {LOWERED, LOWERED}, 2},
    {BUTTON_NATIONAL_U, 7, 3, {ALL_0, RAISED, RAISED}, 3},
    {BUTTON_NATIONAL_D, 8, 3, {ALL_0, SUNK, SUNK}, 3},
    {MONITOR_1, PNL, 2, {MONITOR_SUNK, MONITOR_SUNK}, 2},
    {MONITOR_2, PNL, 2, {RAISED, RAISED}, 2},
    {MONITOR_DISPLAY_BLC, 0, 1, {ALL_15}, 1},
    {CORNER_SIZER_A, NOFILL, 0, {}, UNCHANGED},
    {CORNER_SIZER_N, NOFILL, 0, {}, UNCHANGED},
    {DISPLAY_WIN, 0, 4, {SUNK, ALL_7, ALL_7, LIT}, 4},
    {SCROLLER_NO_SIDES_A, PNL, 1, {ALL_PNL}, UNCHANGED},
};

// One row per STYLE, in the enum's order, so that looks[style] is its row.
constexpr bool looksInStyleOrder()
{
    int n = 0;
    for (const FrameLook& look : looks)
        if (look.style != n++)
            return false;
    return n == SCROLLER_NO_SIDES_A + 1;
}
static_assert(looksInStyleOrder(), "looks must have one row per STYLE, in order");

} // namespace

int View::paintsFill(STYLE style)
{
    return style >= NONE && style <= SCROLLER_NO_SIDES_A && looks[style].fill != NOFILL;
}

int View::lookColour(int c) const
{
    if (c == TXT)
        return textColor;
    if (c == PNL)
        return panelColor;
    return c;
}

// Fill first, then the rings from the outside in, one pixel further in each
// time. Values outside the style table draw nothing.
void View::paintFrame(STYLE style, Rect frame)
{
    if (style < NONE || style > SCROLLER_NO_SIDES_A)
        return;
    const FrameLook& look = looks[style];
    if (look.fill != NOFILL)
        paintFill(frame, lookColour(look.fill));
    Rect ringRect = frame;
    for (int i = 0; i < look.ringCount; i++) {
        const int* c = look.rings[i].c;
        paintRectF(ringRect, lookColour(c[0]), lookColour(c[1]), lookColour(c[2]), lookColour(c[3]),
                   lookColour(c[4]), lookColour(c[5]), lookColour(c[6]), lookColour(c[7]));
        ringRect.collapse();
    }
    paintExtras(style, frame);
    if (look.thickness != UNCHANGED)
        setFrameThikness(look.thickness);
}

void View::paintFrameFor(STYLE activeLook, STYLE inactiveLook)
{
    if (active) {
        paintFrame(activeLook, area);
        return;
    }
    int text = textColor;
    int panel = panelColor;
    textColor = NONACTIVETEXTCOLOR;
    panelColor = NONACTIVEPANELCOLOR;
    paintFrame(inactiveLook, area);
    textColor = text;
    panelColor = panel;
}

// The corner sizer's two black marks are as long as the parent's frame is
// thick; the scroller's inside, 8 pixels in, is black. The inside is filled
// as its four corners give it, so on a scroller narrower or shorter than 17
// pixels the corners cross and the black band spans them.
void View::paintExtras(STYLE style, Rect frame)
{
    if (style == CORNER_SIZER_A && parentView) {
        int t = parentView->getFrameThikness();
        setcolor(0);
        line(frame.right - t + 1, frame.top, frame.right, frame.top);
        line(frame.left, frame.bottom - t + 1, frame.left, frame.bottom);
    }
    if (style == SCROLLER_NO_SIDES_A)
        paintFill(Rect(frame.left + 8, frame.top + 8, frame.right - 8, frame.bottom - 8), 0);
}

void View::paintFill(Rect A, int color)
{
    theScreen.paintFill(A, color);
}

void View::paintPixel(Point A, int color)
{
    theScreen.paintPixel(A, color);
}

void View::paintLine(Point A, Point B)
{
    theScreen.paintLine(A, B);
}

void View::paintLine(Point A, Point B, int color)
{
    theScreen.paintLine(A, B, color);
}

void View::paintChar(Point loc, const char* pchar, int color, int orien)
{
    theScreen.Goutcharxynew(loc, pchar, color, orien);
}
