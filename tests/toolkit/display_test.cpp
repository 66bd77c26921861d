// The world view: where a world point lands (centre, scale, rotations,
// truncation, odd sizes, the fourth component, resizing), that a drawing
// reaches the screen only where the view shows, that far or broken points cannot hang or crash it,
// and that a repaint shows again what was drawn.
#include "toolkit/display.h"

#include <cmath>
#include <limits>
#include <string>

#include "toolkit/labelbox.h"
#include "win_fixture.h"

namespace {

const float PI = 3.14159265358979f;
// The marked() scan recognises drawings by this colour alone, so the view must not paint it by
// itself.
const int MARK = 14;

// A window whose world view is W x H pixels (width() and height() of the
// view), with its corner at screen (104, 4).
struct World {
    GrphWin* window;
    Display* view;
    // The frame takes 104 pixels on the left, 4 on the right and 4 each above and below, hence W +
    // 108 and H + 8. The window is painted at once, so a test starts from a finished screen.
    World(int W, int H)
    {
        window = new GrphWin(nullptr, Point(0, 0), W + 108, H + 8, "", 0, 0, 0, 0, 0);
        view = new Display(window);
        window->addView(view);
        window->paintAllArea();
    }
    ~World() { theWinMgr.deleteWindow(window); }
    // View pixels of colour MARK.
    std::vector<Point> marked() const
    {
        std::vector<Point> out;
        Rect r = view->getArea();
        // Both edges belong to the view, so a width of 100 gives 101 columns, 0 to 100. The scan
        // goes row by row from the top, so the result is ordered by y and then x, whatever the
        // order of drawing.
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (screenPixel(x, y) == MARK)
                    out.push_back(Point(x - r.left, y - r.top));
        return out;
    }
};

// Points are compared as text so that a failed check prints the coordinates. The order counts, so
// both sides must list the points as marked() does.
std::string show(const std::vector<Point>& ps)
{
    std::string s;
    for (Point p : ps)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

using DisplayTest = winfix::WindowTest;

TEST_F(DisplayTest, PixelRules)
{
    // The angles are in radians. With scale 2 in a 100 x 100 view, (10, 5) lands at 50 + 2 * 10 =
    // 70 and 50 - 2 * 5 = 40. The centre is multiplied by the fourth component before the
    // division: x = 10 with w = 2 gives (10 + 50 * 2) / 2 = 55. With w = 0 the centre drops out,
    // so (3, -4) lands at (3, 4).
    struct Case {
        const char* what;
        int W, H;
        float scale, xr, yr, zr;
        float p[4];
        int px, py; // -1: nothing drawn
    } cases[] = {
        {"origin at the centre", 100, 100, 1, 0, 0, 0, {0, 0, 0, 1}, 50, 50},
        {"x to the right", 100, 100, 1, 0, 0, 0, {10, 0, 0, 1}, 60, 50},
        {"y up", 100, 100, 1, 0, 0, 0, {0, 10, 0, 1}, 50, 40},
        {"z has no effect", 100, 100, 1, 0, 0, 0, {0, 0, 10, 1}, 50, 50},
        {"scale doubles", 100, 100, 2, 0, 0, 0, {10, 5, 0, 1}, 70, 40},
        {"z rotation turns clockwise", 100, 100, 1, 0, 0, PI / 2, {10, 0, 0, 1}, 50, 60},
        {"x rotation brings z down", 100, 100, 1, PI / 2, 0, 0, {0, 0, 10, 1}, 50, 60},
        {"y rotation brings z left", 100, 100, 1, 0, PI / 2, 0, {0, 0, 10, 1}, 40, 50},
        {"truncation of 50.9", 100, 100, 1, 0, 0, 0, {0.9f, 0, 0, 1}, 50, 50},
        {"truncation of 49.9", 100, 100, 1, 0, 0, 0, {-0.1f, 0, 0, 1}, 49, 50},
        {"odd sizes halve down", 101, 101, 1, 0, 0, 0, {0, 0, 0, 1}, 50, 50},
        {"w divides", 100, 100, 1, 0, 0, 0, {10, 0, 0, 2}, 55, 50},
        {"w = 0 is not divided", 100, 100, 1, 0, 0, 0, {3, -4, 0, 0}, 3, 4},
        {"outside the view", 100, 100, 1, 0, 0, 0, {60, 0, 0, 1}, -1, -1},
        {"not a number", 100, 100, 1, 0, 0, 0, {std::nanf(""), 0, 0, 1}, -1, -1},
        {"infinite", 100, 100, 1, 0, 0, 0, {INFINITY, 0, 0, 1}, -1, -1},
        {"beyond 16 bits", 100, 100, 1, 0, 0, 0, {1e30f, 0, 0, 1}, -1, -1},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps the marks and rotations of one case out of the next.
        World w(c.W, c.H);
        ASSERT_EQ(w.view->width(), c.W);
        w.view->set_scale(c.scale);
        w.view->setx_rot(c.xr);
        w.view->sety_rot(c.yr);
        w.view->setz_rot(c.zr);
        float p[4] = {c.p[0], c.p[1], c.p[2], c.p[3]};
        w.view->setDisplayPoint(p, MARK);
        std::vector<Point> expected;
        // A px of -1 leaves the list empty, so a single stray pixel fails the case.
        if (c.px >= 0)
            expected.push_back(Point(c.px, c.py));
        EXPECT_EQ(show(w.marked()), show(expected)) << c.what;
        // The y component is the one whose sign is turned for the screen, so a change made in
        // place would show here. Component 0 would not do for this check: in the not-a-number case
        // it never equals itself.
        EXPECT_EQ(p[1], c.p[1]) << c.what << ": the caller's point is left alone";
    }
}

TEST_F(DisplayTest, TheMatrixPutsTheOriginOnTheCentre)
{
    World w(60, 100);
    // The matrix is stored row by row, with half the width and half the height in entries 3 and 7.
    // The row of zeros drops z. The y entry is +1 although y points up on the screen, so the turn
    // of y is not part of this matrix.
    const float expected[16] = {1, 0, 0, 30, 0, 1, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(w.view->matrix()[i], expected[i]) << i;
}

// Sums in float would lose the 1 next to 1e8.
TEST_F(DisplayTest, MultiplySumsInExtendedPrecision)
{
    World w(100, 100);
    // Row 0 of f meets column 0 of s, which is 1, 1, 1, 0: the sum is 1e8 + 1 - 1e8. Neighbouring
    // floats near 1e8 are 8 apart, so a float sum would end at 0.
    float f[16] = {1e8f, 1, -1e8f, 0};
    float s[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    float product[16];
    w.view->multiply(product, f, s);
    EXPECT_EQ(product[0], 1.0f);
}

TEST_F(DisplayTest, ResizeRecentres)
{
    World w(100, 100);
    // Less the frame, the view becomes 228 - 108 = 120 by 148 - 8 = 140, with its centre at (60,
    // 70).
    w.window->resize(228, 148);
    EXPECT_EQ(w.view->width(), 120);
    EXPECT_EQ(w.view->height(), 140);
    float p[4] = {0, 0, 0, 1};
    w.view->setDisplayPoint(p, MARK);
    EXPECT_EQ(show(w.marked()), show({Point(60, 70)}));
}

// A run goes on visibly under another window: what the view draws reaches
// the screen where no window covers it, and the rest shows once the window
// is uncovered.
TEST_F(DisplayTest, AnInactiveViewDrawsWhereNoWindowCoversIt)
{
    World w(100, 100);
    GrphWin* cover = open(Point(154, 0), 100, 120, 0); // over view columns 50 and on
    ASSERT_EQ(w.view->isActive(), 0);
    float a[4] = {-30, 0, 0, 1}, b[4] = {30, 0, 0, 1}, c[4] = {40, 10, 0, 1};
    w.view->setDisplayLine(a, b, MARK);
    w.view->setDisplayPoint(c, MARK);
    std::vector<Point> expected;
    for (int x = 20; x < 50; ++x)
        expected.push_back(Point(x, 50));
    EXPECT_EQ(show(w.marked()), show(expected));
    opened.clear();
    theWinMgr.deleteWindow(cover);
    EXPECT_EQ(w.marked().size(), 62u) << "the whole line and the point";
}

// Drawing stays inside the part of the view that shows: a sibling painted
// over it (a read-out panel) keeps what lies under it, one that paints no
// fill (a corner mark) does not.
TEST_F(DisplayTest, SiblingsPaintedOverTheViewKeepTheirPixels)
{
    GrphWin* window = open(Point(0, 0), 208, 108, 0);
    labelBox* panel = new labelBox(window, Point(90, 40), 40, 20, "", 1);
    panel->setActiveStyle(MONITOR_1);
    panel->setPanelColor(7);
    window->addView(panel);
    View* mark = new View(window);
    mark->setActiveStyle(CORNER_SIZER_A);
    mark->setnonActiveStyle(CORNER_SIZER_N);
    window->addView(mark);
    Display* view = new Display(window);
    window->addView(view);
    mark->Interactor::move(Point(150, 30));
    mark->Interactor::resize(30, 30);
    window->paintAllArea();
    ASSERT_EQ(view->getArea(), Rect(104, 4, 204, 104));
    float a[4] = {-50, 0, 0, 1}, b[4] = {49, 0, 0, 1}; // view row 50, columns 0 to 99
    view->setDisplayLine(a, b, MARK);
    EXPECT_EQ(countColour(Rect(104, 54, 204, 54), MARK), 100 - 27)
        << "columns 0 to 26 lie under the panel";
    EXPECT_EQ(screenPixel(128, 54), 7);
    EXPECT_EQ(screenPixel(131, 54), MARK);
    EXPECT_EQ(screenPixel(160, 54), MARK) << "under the corner mark";
}

TEST_F(DisplayTest, LinesDrawBetweenTheImagesOfTheirEnds)
{
    World w(100, 100);
    float a[4] = {-10, 0, 0, 1}, b[4] = {10, -3, 0, 1};
    w.view->setDisplayLine(a, b, MARK);
    std::vector<Point> got = w.marked();
    // One pixel for each column from 40 to 60. The line falls from y = 50 to y = 53, so in
    // marked() order the left end comes first and the right end last.
    ASSERT_EQ(got.size(), 21u);
    EXPECT_EQ(got.front().x, 40);
    EXPECT_EQ(got.back().x, 60);
    EXPECT_EQ(got.back().y, 53);
}

// Ends far outside the 16-bit range are cut to it first: the part inside
// the view still draws, at once.
TEST_F(DisplayTest, FarAndBrokenSegments)
{
    World w(100, 100);
    float left[4] = {-1e30f, 0, 0, 1}, right[4] = {1e30f, 0, 0, 1};
    w.view->setDisplayLine(left, right, MARK);
    std::vector<Point> row = w.marked();
    // The row fills every column of the view, both edges included.
    ASSERT_EQ(row.size(), 101u);
    for (Point p : row)
        EXPECT_EQ(p.y, 50);
    theWinMgr.repaint(fullScreen());
    // The row must be off the screen before the broken segments are tried, or the check for no
    // marks would find it.
    w.view->clear();
    w.window->paintAllArea();
    // One broken end is enough to drop a whole segment, whether it is the first or the second.
    float nan[4] = {std::nanf(""), 0, 0, 1}, inf[4] = {0, -INFINITY, 0, 1}, o[4] = {0, 0, 0, 1};
    w.view->setDisplayLine(nan, o, MARK);
    w.view->setDisplayLine(o, inf, MARK);
    EXPECT_TRUE(w.marked().empty());
}

TEST_F(DisplayTest, RepaintShowsWhatWasDrawnUntilCleared)
{
    World w(100, 100);
    float a[4] = {5, 5, 0, 1}, b[4] = {-20, 7, 0, 1};
    w.view->setDisplayPoint(a, MARK);
    w.view->setDisplayLine(a, b, 3);
    std::vector<unsigned char> before = snapshot();
    // The drawing runs from screen (159, 49) to (134, 47), wholly under this window, so it can
    // only come back by a repaint.
    GrphWin* cover = new GrphWin(nullptr, Point(120, 20), 120, 120, "COVER", 0, 0, 0, 0, 1);
    cover->paintAllArea();
    theWinMgr.deleteWindow(cover);
    EXPECT_EQ(snapshot(), before);
    // Minimised and back: the picture is kept for the same size.
    w.window->resize(100, 28);
    // This is the starting size again, 100 + 108 by 100 + 8.
    w.window->resize(208, 108);
    w.window->paintAllArea();
    EXPECT_EQ(snapshot(), before);
    w.view->clear();
    w.window->paintAllArea();
    EXPECT_TRUE(w.marked().empty());
    EXPECT_EQ(countColour(w.view->getArea(), 3), 0);
}

// What is drawn while the window is minimised goes into the kept picture,
// where it would have been drawn at the normal size: a trail drawn across
// a minimise has no gap when the window comes back.
TEST_F(DisplayTest, DrawingWhileMinimisedShowsWhenTheWindowComesBack)
{
    World w(100, 100);
    float a[4] = {5, 5, 0, 1}, b[4] = {-20, 7, 0, 1}, c[4] = {30, -10, 0, 1};
    w.view->setDisplayPoint(a, MARK);
    w.window->resize(100, 28);
    std::vector<unsigned char> minimised = snapshot();
    w.view->setDisplayLine(a, b, MARK);
    w.view->setDisplayPoint(c, MARK);
    EXPECT_EQ(snapshot(), minimised) << "drawn on the screen while minimised";
    w.window->resize(208, 108);
    w.window->paintAllArea();
    // Read before clear(), because the same drawing is then made afresh at normal size to serve as
    // the reference.
    std::vector<Point> shown = w.marked();
    w.view->clear();
    w.window->paintAllArea();
    w.view->setDisplayPoint(a, MARK);
    w.view->setDisplayLine(a, b, MARK);
    w.view->setDisplayPoint(c, MARK);
    EXPECT_EQ(show(shown), show(w.marked()));
    // The line from (55, 45) to (30, 43) has 26 pixels, the first point among them, and the point
    // at (80, 60) adds one.
    EXPECT_EQ(shown.size(), 27u);
}

TEST_F(DisplayTest, AZeroProjectionDistanceGivesTheZeroMatrix)
{
    World w(100, 100);
    // Filled with 1 to 16 so that a zero found afterwards must have been written by the call.
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    testing::internal::CaptureStdout();
    w.view->project_pls(0, m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "z component of projection point is zero change it");
    for (float v : m)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(DisplayTest, PerspectiveDrawsNearerPointsLarger)
{
    World w(100, 100);
    // project_pls changes the matrix it is given, here the identity. A point at z = 50 is halfway
    // to the distance of 100, so w becomes 1 - 50 / 100 = 0.5 and x becomes 10 / 0.5 = 20. The
    // result is already divided, which leaves its fourth component at 1.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    w.view->project_pls(100, m);
    float near[4] = {10, 0, 50, 1}, out[4];
    w.view->transform(m, near, out);
    EXPECT_FLOAT_EQ(out[0], 20.0f);
    EXPECT_EQ(out[3], 1.0f);
}

} // namespace
