#include "grphwin.h"

#include "cornsize.h"
#include "labelbox.h"
#include "misc.h"
#include "shift.h"
#include "winmgr.h"

namespace {

// Captions of the size buttons: the glyphs of what each will do next.
const char MINIMISE_SYMBOL[] = {7, 0};
const char MAXIMISE_SYMBOL[] = {8, 0};
const char RESTORE_SYMBOL[] = {9, 0};

} // namespace

GrphWin::GrphWin(Handler* next, Point loc, int width, int height, const char* title, int delflag,
                 int minmaxflag, int sizerflag, int shiftflag, int titleflag)
    : View(), delflag(delflag), minmaxflag(minmaxflag), sizerflag(sizerflag), shiftflag(shiftflag),
      titleflag(titleflag), cornerSizer_p(nullptr), deleteButton_p(nullptr), left1Button_p(nullptr),
      left2Button_p(nullptr), titleLabel_p(nullptr), sizeState(NORMAL)
{
    nextHandler = next;
    if (width < GRPHWIN_MINWIDTH)
        width = GRPHWIN_MINWIDTH;
    if (height < GRPHWIN_MINHEIGHT)
        height = GRPHWIN_MINHEIGHT;
    area = Rect(loc, Point(loc.x + width, loc.y + height));
    storeArea = area;
    textColor = 15;
    panelColor = 7;
    activeStyle = WINDOW_FRAME_1;
    nonActiveStyle = WINDOW_FRAME_1;
    buildTitleBar(width, title);
    theWinMgr.addWindow(this);
}

// The children in list order: close button, size buttons, title, resize
// corner, drag strip. Clicks go to the first under the pointer, so the
// buttons win over the strip; the title takes no clicks and lets them
// through to the strip beneath it.
void GrphWin::buildTitleBar(int width, const char* title)
{
    if (delflag) {
        deleteButton_p = new DeleteButton(this, this, Point(5, 5), 18, 18, "X");
        deleteButton_p->setActiveStyle(BUTTON_NATIONAL_U);
        addView(deleteButton_p);
    }
    if (minmaxflag) {
        left1Button_p = new Left1Button(this, this, Point(width - 23, 5), 18, 18, MINIMISE_SYMBOL);
        left1Button_p->setActiveStyle(BUTTON_NATIONAL_U);
        addView(left1Button_p);
        left2Button_p = new Left2Button(this, this, Point(width - 42, 5), 18, 18, MAXIMISE_SYMBOL);
        left2Button_p->setActiveStyle(BUTTON_NATIONAL_U);
        addView(left2Button_p);
    }
    if (titleflag) {
        labelBox* label = new labelBox(this, Point(4, 4), width - 8, 20, title, 1);
        label->setJustification(CENTRE);
        label->setresize(1);
        addView(label);
        titleLabel_p = label;
    }
    if (sizerflag) {
        cornerSizer_p = new CornerSizer(this);
        addView(cornerSizer_p);
    }
    if (shiftflag)
        addView(new shift(this));
}

// The title has no background of its own: the strip beneath it is
// repainted with it, through the window, inside the title's frame.
void GrphWin::setTitle(const char* title)
{
    if (!titleLabel_p)
        return;
    titleLabel_p->setString(title);
    Rect r = titleLabel_p->getArea() + origin();
    r.collapse();
    r.collapse();
    paintVisible(r);
}

const char* GrphWin::getTitle() const
{
    return titleLabel_p ? titleLabel_p->getString() : nullptr;
}

void GrphWin::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
}

void GrphWin::handleEvent(const Event& action)
{
    if (action.getType() == BUTTON_EVENT &&
        handleOwnButton(static_cast<const ButtonEvent&>(action).getSource()))
        return;
    View::handleEvent(action);
}

// 1 when the source is one of the title-bar buttons, which are handled here.
int GrphWin::handleOwnButton(View* source)
{
    if (!source)
        return 0;
    if (source == left2Button_p)
        left2Pressed();
    else if (source == left1Button_p)
        left1Pressed();
    else if (source == deleteButton_p)
        deletePressed();
    else
        return 0;
    return 1;
}

void GrphWin::left2Pressed()
{
    if (sizeState == NORMAL) {
        left2Button_p->setString(RESTORE_SYMBOL);
        setSizerStyle(NONE);
        storeArea = area;
        sizeState = EXPANDED;
        maximise();
    } else {
        left2Button_p->setString(MAXIMISE_SYMBOL);
        if (sizeState == MINIMIZED)
            left1Button_p->setString(MINIMISE_SYMBOL);
        setSizerStyle(CORNER_SIZER_A);
        sizeState = NORMAL;
        restore();
    }
}

void GrphWin::left1Pressed()
{
    switch (sizeState) {
    case NORMAL:
        minimiseFromNormal();
        break;
    case MINIMIZED:
        left1Button_p->setString(MINIMISE_SYMBOL);
        sizeState = EXPANDED;
        maximise();
        break;
    case EXPANDED:
        left1Button_p->setString(MAXIMISE_SYMBOL);
        sizeState = MINIMIZED;
        minimise();
        break;
    }
}

// Shrinks to the title bar at the same corner, remembering the place.
void GrphWin::minimiseFromNormal()
{
    left2Button_p->setString(RESTORE_SYMBOL);
    left1Button_p->setString(MAXIMISE_SYMBOL);
    setSizerStyle(NONE);
    storeArea = area;
    sizeState = MINIMIZED;
    resize(-1, -1);
    resize(100, 28);
    postTab();
}

// The window does not close itself: its handler decides and posts the
// close request for the window manager.
void GrphWin::deletePressed()
{
    if (!nextHandler)
        return;
    WinDelEvent* e = new WinDelEvent(this);
    nextHandler->handleEvent(*e);
    delete e;
}

// The first resize of each sequence makes the window manager repaint what
// the old rectangle covered.
void GrphWin::maximise()
{
    resize(0, 0);
    move(Point(0, 0));
    resize(theScreen.maxX, theScreen.maxY);
}

void GrphWin::restore()
{
    resize(0, 0);
    move(Point(storeArea.left, storeArea.top));
    resize(storeArea.width(), storeArea.height());
}

// From maximised: back to the corner of the last normal place, as a title
// bar, letting the next window come to the top.
void GrphWin::minimise()
{
    resize(0, 0);
    move(Point(storeArea.left, storeArea.top));
    resize(100, 28);
    postTab();
}

// Resized to nothing first, so that a window grown at its old place never
// reaches past the screen on its way.
void GrphWin::placeNormal(Point loc, int width, int height)
{
    if (sizeState != NORMAL) {
        if (left1Button_p)
            left1Button_p->setString(MINIMISE_SYMBOL);
        if (left2Button_p)
            left2Button_p->setString(MAXIMISE_SYMBOL);
        setSizerStyle(CORNER_SIZER_A);
        sizeState = NORMAL;
    }
    resize(0, 0);
    move(loc);
    resize(width, height);
}

// The tab key makes the window manager bring the next window to the top;
// while a modal dialog blocks that, it reaches the top window as a key.
void GrphWin::postTab()
{
    theEventGenerator.storeGUIEvent(new KbdEvent(9, 0));
}

void GrphWin::setSizerStyle(STYLE s)
{
    if (cornerSizer_p)
        cornerSizer_p->setActiveStyle(s);
}

void GrphWin::move(Point newLoc)
{
    Rect O = area;
    View::move(newLoc);
    Rect N = area;
    repaintUncovered(O, N);
    paintVisible(N);
}

// Repaints the parts of O that N no longer covers, chosen by which corner of
// N lies inside O.
void GrphWin::repaintUncovered(Rect O, Rect N)
{
    Rect a, b;
    if (O.Contains(Point(N.left, N.top))) {
        a = Rect(O.left, O.top, O.right, N.top - 1);
        b = Rect(O.left, N.top, N.left - 1, O.bottom);
    } else if (O.Contains(Point(N.right, N.top))) {
        a = Rect(O.left, O.top, O.right, N.top - 1);
        b = Rect(N.right + 1, N.top, O.right, O.bottom);
    } else if (O.Contains(Point(N.right, N.bottom))) {
        a = Rect(N.right + 1, O.top, O.right, N.bottom);
        b = Rect(O.left, N.bottom + 1, O.right, O.bottom);
    } else if (O.Contains(Point(N.left, N.bottom))) {
        a = Rect(O.left, O.top, N.left - 1, N.bottom);
        b = Rect(O.left, N.bottom + 1, O.right, O.bottom);
    } else {
        theWinMgr.repaint(O);
        return;
    }
    if (!a.isEmpty())
        theWinMgr.repaint(a);
    if (!b.isEmpty())
        theWinMgr.repaint(b);
}

void GrphWin::resize(int newWidth, int newHeight)
{
    if (newWidth == width() && newHeight == height())
        return;
    Rect O = area;
    View::resize(newWidth, newHeight);
    Rect N = area;
    const Rect uncovered[3] = {Rect(N.right + 1, N.top, O.right, N.bottom),
                               Rect(N.right + 1, N.bottom + 1, O.right, O.bottom),
                               Rect(N.left, N.bottom + 1, N.right, O.bottom)};
    for (const Rect& r : uncovered)
        if (!r.isEmpty())
            theWinMgr.repaint(r);
    paintVisible(N);
}
