// Move and resize tracking: the outline that follows the pointer over saved
// screen strips, its limits at the screen edges and at the smallest size,
// and the one move or resize on the release.
#include "toolkit/shift.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mousedrv.h"
#include "toolkit/cornsize.h"
#include "toolkit/monitor.h"
#include "win_fixture.h"

namespace {

using namespace winfix;

Point pointer()
{
    int x, y, b;
    mousedrv_read(&x, &y, &b);
    return Point(x, y);
}

// Every changed pixel lies on the outline of r and is white; every pixel of
// the outline that changed is counted.
void expectOnlyOutline(const std::vector<unsigned char>& before, Rect r)
{
    for (Point p : changes(before)) {
        const bool onEdge = (p.x == r.left || p.x == r.right) && p.y >= r.top && p.y <= r.bottom;
        const bool onTopOrBottom =
            (p.y == r.top || p.y == r.bottom) && p.x >= r.left && p.x <= r.right;
        ASSERT_TRUE(onEdge || onTopOrBottom)
            << "changed pixel " << p.x << ", " << p.y << " off " << show(r);
    }
    EXPECT_EQ(screenPixel(r.left + 20, r.top), 15);
    EXPECT_EQ(screenPixel(r.right, r.top + 20), 15);
    EXPECT_EQ(screenPixel(r.left, r.bottom - 20), 15);
    EXPECT_EQ(screenPixel(r.right - 20, r.bottom), 15);
}

// A window at (100, 100), 200 x 150, over another one; the strip spans
// screen (104, 104) to (296, 124) and the corner (276, 226) to (300, 250).
class TrackingTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        open(Point(50, 60), 300, 300, 0);
        win = open(Point(100, 100), 200, 150);
        theWinMgr.repaint(fullScreen());
    }
    GrphWin* win = nullptr;
};

TEST_F(TrackingTest, PressAndReleaseInPlaceChangesNothing)
{
    const auto before = snapshot();
    mouse(Point(150, 110), CLICKED);
    mouse(Point(150, 110), RELEASED);
    EXPECT_TRUE(changes(before).empty());
    EXPECT_EQ(show(win->getArea()), show(Rect(100, 100, 300, 250)));
}

// While dragging only the outline is drawn, over saved strips that go back
// exactly when it moves on; nothing underneath is repainted.
TEST_F(TrackingTest, OutlineFollowsThePointerOverSavedScreen)
{
    const auto before = snapshot();
    mouse(Point(150, 110), CLICKED);
    EXPECT_TRUE(changes(before).empty()); // nothing drawn at the press
    mouse(Point(200, 130), IDLE);
    expectOnlyOutline(before, Rect(150, 120, 350, 270));
    mouse(Point(210, 140), IDLE);
    expectOnlyOutline(before, Rect(160, 130, 360, 280));
    EXPECT_EQ(show(win->getArea()), show(Rect(100, 100, 300, 250)));
    mouse(Point(200, 130), RELEASED);
    EXPECT_EQ(show(win->getArea()), show(Rect(150, 120, 350, 270)));
}

TEST_F(TrackingTest, ReleaseMovesByThePointersTravel)
{
    mouse(Point(150, 110), CLICKED);
    mouse(Point(180, 120), IDLE);
    mouse(Point(200, 130), RELEASED);
    EXPECT_EQ(show(win->getArea()), show(Rect(150, 120, 350, 270)));
    EXPECT_EQ(p2, Point(150, 120));
}

// Against the left edge the outline stops at x = 0 and the pointer is held
// where it keeps its grip on the window; the release lands the window there.
TEST_F(TrackingTest, OutlineStopsAtTheScreenEdge)
{
    const auto before = snapshot();
    mouse(Point(150, 110), CLICKED);
    mouse(Point(20, 110), IDLE);
    expectOnlyOutline(before, Rect(0, 100, 200, 250));
    EXPECT_EQ(pointer(), Point(50, 110));
    mouse(Point(20, 110), RELEASED);
    EXPECT_EQ(show(win->getArea()), show(Rect(0, 100, 200, 250)));
}

// The window lands on the screen however far the pointer went.
TEST_F(TrackingTest, WindowLandsClippedToTheScreen)
{
    const struct {
        Point release;
        Rect area;
    } cases[] = {
        {Point(639, 479), Rect(439, 329, 639, 479)},
        {Point(0, 0), Rect(0, 0, 200, 150)},
        {Point(639, 110), Rect(439, 100, 639, 250)},
    };
    for (const auto& c : cases) {
        win->move(Point(100, 100));
        mouse(Point(150, 110), CLICKED);
        mouse(c.release, IDLE);
        mouse(c.release, RELEASED);
        EXPECT_EQ(show(win->getArea()), show(c.area)) << c.release.x << ", " << c.release.y;
    }
}

TEST_F(TrackingTest, CornerResizesToThePointer)
{
    const auto before = snapshot();
    mouse(Point(290, 240), CLICKED);
    mouse(Point(340, 290), IDLE);
    expectOnlyOutline(before, Rect(100, 100, 340, 290));
    mouse(Point(340, 290), RELEASED);
    EXPECT_EQ(show(win->getArea()), show(Rect(100, 100, 340, 290)));
}

TEST_F(TrackingTest, CornerStopsAtTheSmallestSize)
{
    const auto before = snapshot();
    mouse(Point(290, 240), CLICKED);
    mouse(Point(120, 110), IDLE);
    expectOnlyOutline(before, Rect(100, 100, 200, 130));
    EXPECT_EQ(pointer(), Point(200, 130));
    mouse(Point(200, 130), RELEASED);
    EXPECT_EQ(win->width(), 100);
    EXPECT_EQ(win->height(), 30);
}

// A release that arrives farther in than the last drag, as when the pointer
// moves and the button goes up between two readings, is held to the same
// smallest size: the window never shrinks out of reach.
TEST_F(TrackingTest, CornerReleaseIsHeldToTheSmallestSize)
{
    mouse(Point(290, 240), CLICKED);
    mouse(Point(90, 95), RELEASED);
    EXPECT_EQ(win->width(), 100);
    EXPECT_EQ(win->height(), 30);
}

TEST_F(TrackingTest, CornerOfAMaximisedOrMinimisedWindowDoesNotReact)
{
    for (Button* b : {static_cast<Button*>(win->getLeft2Button()),
                      static_cast<Button*>(win->getLeft1Button())}) {
        pressButton(win, b);
        drainGUIKeys();
        const Rect r = win->getArea();
        CornerSizer* c = win->getCornerSizer();
        const Point corner = c->origin() + win->origin() + Point(20, 20);
        c->handleEvent(MouseEvent(Point(20, 20), 1, CLICKED));
        mouse(corner - Point(50, 50), IDLE);
        mouse(corner - Point(50, 50), RELEASED);
        EXPECT_EQ(c->getStage(), 0);
        EXPECT_EQ(show(win->getArea()), show(r));
        pressButton(win, win->getLeft2Button());
    }
}

// A black view that keeps the dots it was given and draws each at once on
// whatever part of it shows, as the world view does while a model runs.
class Canvas : public View {
public:
    Canvas(View* parent, Rect r) : View(parent)
    {
        area = r;
        active = 1;
    }
    void paintJob() override
    {
        paintFill(area, 0);
        for (const auto& d : dots)
            paintPixel(Point(area.left, area.top) + d.first, d.second);
    }
    // A dot at screen point p.
    void dot(Point p, int colour)
    {
        Rect mine = area;
        areaS(&mine);
        Point at = p - Point(mine.left, mine.top);
        dots.push_back({at, colour});
        drawVisible(Rect(p, p), [&](Point offset) { paintPixel(at + offset, colour); });
    }

private:
    std::vector<std::pair<Point, int>> dots;
};

// Views below go on drawing while the outline is over them (a running
// model's world view, its monitors). Where they draw under a strip the
// saved screen is out of date: when the outline moves on, those pixels
// show what the views drew, not what lay there at the press. Here a dot
// is drawn under the outline's right strip, a dot under its bottom strip is
// erased, and a monitor plots a point under the right strip.
TEST_F(WindowTest, WhatViewsBelowDrawUnderTheOutlineStaysWhenItMovesOn)
{
    GrphWin* below = open(Point(50, 60), 400, 400, 0);
    Canvas* canvas = new Canvas(below, Rect(10, 10, 380, 250)); // screen (60, 70) to (430, 310)
    below->addView(canvas);
    monitor* m = new monitor(below, below, Point(200, 260), 180, 130, "plot", 1);
    below->addView(m);
    GrphWin* top = open(Point(100, 100), 200, 150);
    theWinMgr.repaint(fullScreen());
    canvas->dot(Point(200, 290), 14);
    mouse(Point(290, 240), CLICKED);
    mouse(Point(340, 290), IDLE); // the outline (100, 100) to (340, 290)
    ASSERT_EQ(screenPixel(340, 200), 15);
    ASSERT_EQ(screenPixel(200, 290), 15);
    canvas->dot(Point(340, 200), 12);
    canvas->dot(Point(200, 290), 0);
    mouse(Point(340, 400), IDLE); // the outline (100, 100) to (340, 400)
    Point plotted(static_cast<int>(50 * m->getxppu() + 28),
                  static_cast<int>((m->height() - 28) - 100 * m->getyppu()));
    m->mouseScreenCord(&plotted);
    ASSERT_EQ(plotted.x, 340);
    m->setMonitorPoint(50, 100, 13);
    mouse(Point(420, 420), IDLE);
    EXPECT_EQ(screenPixel(340, 200), 12) << "drawn under the right strip";
    EXPECT_EQ(screenPixel(200, 290), 0) << "erased under the bottom strip";
    EXPECT_EQ(screenPixel(plotted.x, plotted.y), 13) << "plotted under the right strip";
    mouse(Point(420, 420), RELEASED);
    const auto shown = snapshot();
    theWinMgr.repaint(fullScreen());
    EXPECT_TRUE(changes(shown).empty()) << changes(shown).size() << " pixels differ";
    theWinMgr.deleteWindow(top);
    theWinMgr.deleteWindow(below);
    opened.clear();
}

// A window that loses the top during a drag hears no more of the mouse: the
// drag ends there, the outline goes, and later movements draw nothing.
TEST_F(TrackingTest, LosingTheTopEndsADragOrResize)
{
    const Point presses[] = {Point(150, 110), Point(290, 240)};
    for (Point at : presses) {
        const auto before = snapshot();
        mouse(at, CLICKED);
        mouse(at + Point(40, 30), IDLE);
        EXPECT_FALSE(changes(before).empty());
        win->deactivate();
        EXPECT_TRUE(changes(before).empty()) << "pressed at " << at.x << ", " << at.y;
        win->activate();
        mouse(at + Point(60, 40), IDLE);
        mouse(at + Point(60, 40), RELEASED);
        EXPECT_TRUE(changes(before).empty()) << "pressed at " << at.x << ", " << at.y;
        EXPECT_EQ(show(win->getArea()), show(Rect(100, 100, 300, 250)));
    }
}

// The ways a window can be "activated" again while it is on top: the tab
// key with no other window to bring up, and a request to raise it.
void stayOnTop(const char* how, GrphWin* w)
{
    if (std::string(how) == "tab")
        theWinMgr.handleEvent(KbdEvent(TAB, 0));
    else
        theWinMgr.handleEvent(WinActEvent(w));
}

// A press at from, a move to via, the window kept on top, a move to and the
// release there.
void dragThroughStayingOnTop(const char* how, GrphWin* w, Point from, Point via, Point to)
{
    mouse(from, CLICKED);
    mouse(via, IDLE);
    stayOnTop(how, w);
    mouse(to, IDLE);
    mouse(to, RELEASED);
}

// A window that stays on top keeps its drag or resize through them.
TEST_F(WindowTest, StayingOnTopKeepsADragOrResize)
{
    for (const char* how : {"tab", "raise"}) {
        GrphWin* alone = open(Point(100, 100), 200, 150);
        theWinMgr.repaint(fullScreen());
        dragThroughStayingOnTop(how, alone, Point(150, 110), Point(170, 120), Point(200, 130));
        EXPECT_EQ(show(alone->getArea()), show(Rect(150, 120, 350, 270))) << how;
        dragThroughStayingOnTop(how, alone, Point(340, 260), Point(350, 270), Point(360, 290));
        EXPECT_EQ(show(alone->getArea()), show(Rect(150, 120, 360, 290))) << how;
        theWinMgr.deleteWindow(alone);
        opened.clear();
        drainGUIKeys();
    }
}

// The strip is the title bar: white line on light blue while active.
TEST_F(TrackingTest, StripFollowsTheWindowsWidth)
{
    win->resize(300, 200);
    win->initialiseList();
    shift* strip = nullptr;
    while (View* v = win->getNext())
        if (auto* s = dynamic_cast<shift*>(v))
            strip = s;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(show(strip->getArea()), show(Rect(4, 4, 296, 24)));
    EXPECT_EQ(screenPixel(104, 104), 15);
    EXPECT_EQ(screenPixel(140, 110), 9);
}

} // namespace
