#include "scrlbar.h"

namespace {

// Glyph codes of the arrow buttons.
constexpr int LEFT_ARROW_GLYPH = 17;
constexpr int RIGHT_ARROW_GLYPH = 16;
constexpr int UP_ARROW_GLYPH = 30;
constexpr int DOWN_ARROW_GLYPH = 31;

} // namespace

ButtonScroll::ButtonScroll(View* vp, Handler* next, Point location, int wid, int len,
                           const char* lexi)
    : Button(vp, next, location, wid, len, lexi), last(), skip(0)
{}

scrollBar* ButtonScroll::bar()
{
    return static_cast<scrollBar*>(parentView);
}

// The thumb's place along its bar: x for a horizontal bar, y for a vertical one.
int ButtonScroll::offset() const
{
    const scrollBar* b = static_cast<const scrollBar*>(parentView);
    return b->getOrientation() ? area.top : area.left;
}

void ButtonScroll::placeAt(int along)
{
    if (bar()->getOrientation())
        move(Point(area.left, along));
    else
        move(Point(along, area.top));
}

// The bar repaints the thumb's rectangle while the thumb draws nothing, so
// the track and arrows reappear where the thumb was.
void ButtonScroll::erase()
{
    Rect r = area;
    areaS(&r);
    skip = 1;
    bar()->paint(r);
    skip = 0;
}

void ButtonScroll::report()
{
    postEvent(nextHandler, new ButtonEvent(this));
}

// Offset = f + s + distance * t / scale, in wide integers so that no
// distance the bar accepts can overflow.
void ButtonScroll::moveTo()
{
    scrollBar* b = bar();
    int f = b->frame();
    int s = b->buttonSize();
    long long t = b->travel();
    long long scale = b->getScale();
    long long along = scale > 0 ? b->getDistance() * t / scale : 0;
    erase();
    placeAt(f + s + static_cast<int>(along));
    paintAllArea();
    report();
}

// The thumb follows the pointer along the bar, stopping where it touches an
// arrow's place.
void ButtonScroll::drag(Point p)
{
    scrollBar* b = bar();
    int f = b->frame();
    int s = b->buttonSize();
    int lo = f + s;
    int hi = b->length() - f - 2 * s;
    int delta = b->getOrientation() ? p.y - last.y : p.x - last.x;
    int n = offset() + delta;
    erase();
    placeAt(n <= lo ? lo : n >= hi ? hi : n);
    paintAllArea();
    last = p;
}

// Distance = d * scale / t, d being the thumb's place in its travel when the
// event that ends the drag arrived.
void ButtonScroll::endDrag(int travelled)
{
    scrollBar* b = bar();
    long long t = b->travel();
    stage = 0;
    paintAllArea();
    b->setDistance(t > 0 ? static_cast<long>(travelled * b->getScale() / t) : 0);
    report();
}

void ButtonScroll::handleMouse(const MouseEvent& action)
{
    Point p = action.getPosition() + origin();
    int travelled = offset() - bar()->frame() - bar()->buttonSize();
    if (action.getButtonState() == CLICKED) {
        stage = 1;
        paintAllArea();
        last = p;
        return;
    }
    if (stage != 1)
        return;
    if (action.getButtonState() != RELEASED)
        drag(p);
    if (!withinBounds(p) || action.getButtonState() == RELEASED)
        endDrag(travelled);
}

void ButtonScroll::paintJob()
{
    if (!skip)
        paintFrameFor(stage == 1 ? activePressedStyle : activeStyle, nonActiveStyle);
}

scrollBar::scrollBar(View* parent, Handler* next, Point loc, int wdth, int hght, int orien,
                     int resiz, int rdb, int sidebut)
    : View(parent), first_p(nullptr), second_p(nullptr), third_p(nullptr)
{
    nextHandler = next;
    startJobs(loc, wdth, hght, orien, resiz, rdb, sidebut);
}

scrollBar::scrollBar(View* parent, Point loc, int wdth, int hght, int orien, int resiz, int rdb,
                     int sidebut)
    : scrollBar(parent, nullptr, loc, wdth, hght, orien, resiz, rdb, sidebut)
{}

void scrollBar::startJobs(Point loc, int wdth, int hght, int orien, int resiz, int rdb, int sidebut)
{
    distance = 0;
    scale = 100;
    step = 1;
    sideButtons = sidebut;
    panelColor = 0;
    textColor = 15;
    activeStyle = TEXT_FRAME_2;
    nonActiveStyle = TEXT_FRAME_1;
    orientation = orien;
    resizable = resiz;
    rdbut = rdb;
    int W = parentView != nullptr ? parentView->width() : 0;
    int H = parentView != nullptr ? parentView->height() : 0;
    area = resiz ? dockedArea(W, H, orien ? wdth : hght)
                 : Rect(loc.x, loc.y, loc.x + wdth, loc.y + hght);
    if (sidebut)
        makeArrows(orien ? hght : wdth, W, H);
    makeThumb();
    active = 1;
}

// The thumb starts touching the start arrow's place, arrows or not.
void scrollBar::makeThumb()
{
    int f = frameThikness;
    int s = buttonSize();
    Point at = orientation ? Point(f, f + s) : Point(f + s, f);
    third_p = new ButtonScroll(this, this, at, s, s, "");
    addView(third_p);
}

// A docked bar lies along the parent's bottom or right edge, short of the
// corner by its own thickness when rdbut asks for room for a second bar.
Rect scrollBar::dockedArea(int W, int H, int thickness) const
{
    int g = rdbut ? thickness : 0;
    if (orientation)
        return Rect(W - thickness, 0, W, H - g);
    return Rect(0, H - thickness, W - g, H);
}

Point scrollBar::secondPlace(int L, int W, int H) const
{
    int f = frameThikness;
    int s = buttonSize();
    int thickness = orientation ? width() : height();
    int g = rdbut ? thickness : 0;
    if (orientation)
        return Point(f, resizable ? H - f - s - g : L - f - s);
    return Point(resizable ? W - f - s - g : L - f - s, f);
}

void scrollBar::makeArrows(int L, int W, int H)
{
    int f = frameThikness;
    first_p = makeArrow(Point(f, f), orientation ? UP_ARROW_GLYPH : LEFT_ARROW_GLYPH);
    second_p = makeArrow(secondPlace(L, W, H), orientation ? DOWN_ARROW_GLYPH : RIGHT_ARROW_GLYPH);
}

Button* scrollBar::makeArrow(Point at, int glyph)
{
    char text[2] = {static_cast<char>(glyph), '\0'};
    int s = buttonSize();
    Button* b = new Button(this, this, at, s, s, text);
    b->setButtonTextColor(9);
    addView(b);
    return b;
}

int scrollBar::buttonSize() const
{
    int thickness = orientation ? width() : height();
    return thickness - 2 * frameThikness;
}

int scrollBar::length() const
{
    return orientation ? height() : width();
}

int scrollBar::travel() const
{
    return length() - 2 * frameThikness - 3 * buttonSize();
}

void scrollBar::ScrollTo(long dis)
{
    if (!active || dis < 0 || dis > scale)
        return;
    distance = dis;
    third_p->moveTo();
}

void scrollBar::generateEvent()
{
    postEvent(nextHandler, new ScrollEvent(static_cast<int>(distance), this));
}

// One arrow click; at the end of the range the thumb still reports the
// unchanged distance.
void scrollBar::stepBack()
{
    distance = distance - step < 0 ? 0 : distance - step;
    third_p->moveTo();
}

void scrollBar::stepForward()
{
    distance = distance + step > scale ? scale : distance + step;
    third_p->moveTo();
}

void scrollBar::handleEvent(const Event& action)
{
    if (action.getType() == MOUSE_EVENT) {
        handleMouse(static_cast<const MouseEvent&>(action));
        return;
    }
    if (action.getType() != BUTTON_EVENT)
        return;
    View* source = static_cast<const ButtonEvent&>(action).getSource();
    if (first_p != nullptr && source == first_p)
        stepBack();
    else if (second_p != nullptr && source == second_p)
        stepForward();
    else if (source == third_p)
        generateEvent();
}

void scrollBar::handleMouse(const MouseEvent& action)
{
    View::handleMouse(action);
}

// Only a docked bar with arrows follows its parent: it takes its place
// along the new edge and moves the end arrow; the thumb stays until the next
// moveTo.
void scrollBar::resize(int newWidth, int newHeight)
{
    if (!resizable || !sideButtons)
        return;
    area = dockedArea(newWidth, newHeight, orientation ? width() : height());
    second_p->move(secondPlace(0, newWidth, newHeight));
}

void scrollBar::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
}
