// The scroll bar: thumb geometry, arrow steps, ScrollTo's limits, the drag
// rules, docking, and how the thumb is erased and redrawn.
#include "toolkit/scrlbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen_util.h"

namespace {

// Keeps the distances of scroll events in order of arrival and ignores other events, so the length
// of the list is the number of reports.
class ScrollRecorder : public Handler {
public:
    void handleEvent(const Event& e) override
    {
        if (e.getType() == SCRL_EVENT)
            distances.push_back(static_cast<const ScrollEvent&>(e).getDistance());
    }
    std::vector<int> distances;
};

// A plain parent of a given size for docked bars.
class Panel : public View {
public:
    explicit Panel(Rect r)
    {
        area = r;
        active = 1;
    }
};

// The thumb's place along the bar, in the bar's own coordinates: its top when the orientation is
// non-zero (vertical), else its left.
int along(scrollBar& bar)
{
    Rect r = bar.getThumb()->getArea();
    return bar.getOrientation() ? r.top : r.left;
}

// Sends one event straight to the view, in the view's coordinates, bypassing the window manager
// that the mouse helper of screen_util.h goes through.
void mouse(View& v, int x, int y, int button, ButtonState state)
{
    v.handleEvent(MouseEvent(Point(x, y), button, state));
}

// The result is in the coordinates of v's parent, so the centre of an arrow can be clicked through
// the bar that holds it.
Point centreOf(View* v)
{
    Rect r = v->getArea();
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The thumb sits at start + travel * distance / scale. For the 20 x 150 bar the button size is 20
// - 4 = 16, the start 2 + 16 = 18 and the travel 150 - 2 * 18 - 16 = 98. For the 200 x 14 bar they
// are 10, 12 and 200 - 2 * 12 - 10 = 166.
TEST(ScrollBarGeometry, ThumbPlaceFollowsDistance)
{
    struct Case {
        int orientation, wdth, hght, sidebut;
        long scale, distance;
        int size, travel, offset;
    };
    const Case cases[] = {
        {1, 20, 150, 1, 100, 0, 16, 98, 18},
        {1, 20, 150, 1, 100, 100, 16, 98, 116},
        {1, 20, 150, 1, 10, 5, 16, 98, 18 + 49},
        {1, 20, 150, 1, 3, 1, 16, 98, 18 + 32}, // 98 / 3 truncates
        {0, 200, 14, 1, 7, 7, 10, 166, 12 + 166},
        {0, 200, 14, 1, 7, 3, 10, 166, 12 + 71}, // 498 / 7 truncates
        {1, 20, 150, 0, 100, 0, 16, 98, 18},     // no arrows: same track
    };
    for (const Case& c : cases) {
        scrollBar bar(nullptr, Point(0, 0), c.wdth, c.hght, c.orientation, 0, 0, c.sidebut);
        // ScrollTo checks its value against the scale, so the scale has to be set first.
        bar.setScale(c.scale);
        EXPECT_EQ(bar.buttonSize(), c.size);
        EXPECT_EQ(bar.travel(), c.travel);
        bar.ScrollTo(c.distance);
        EXPECT_EQ(along(bar), c.offset) << c.orientation << " " << c.distance << "/" << c.scale;
    }
}

TEST(ScrollBarGeometry, ArrowsAndThumbAreLaidOutAlongTheBar)
{
    scrollBar v(nullptr, Point(5, 7), 20, 150, 1, 0, 0, 1);
    EXPECT_EQ(v.getArea().left, 5);
    EXPECT_EQ(v.getArea().bottom, 157);
    // The arrows and the thumb are placed relative to the bar, so the bar's own corner at (5, 7)
    // does not show in their origins.
    EXPECT_EQ(v.getFirst()->origin(), Point(2, 2));
    EXPECT_EQ(v.getSecond()->origin(), Point(2, 150 - 2 - 16));
    EXPECT_EQ(v.getThumb()->origin(), Point(2, 18));
    EXPECT_EQ(v.getThumb()->width(), 16);

    scrollBar h(nullptr, Point(0, 0), 150, 20, 0, 0, 0, 1);
    EXPECT_EQ(h.getSecond()->origin(), Point(150 - 2 - 16, 2));
    EXPECT_EQ(h.getThumb()->origin(), Point(18, 2));

    scrollBar bare(nullptr, Point(0, 0), 150, 20, 0, 0, 0, 0);
    // Without arrows both getters return null, yet the thumb still starts at 18, behind the room
    // an arrow would take.
    EXPECT_EQ(bare.getFirst(), nullptr);
    EXPECT_EQ(bare.getSecond(), nullptr);
    EXPECT_EQ(bare.getThumb()->origin(), Point(18, 2));
}

TEST(ScrollBarArrows, StepsStopAtTheEndsAndEveryClickReports)
{
    ScrollRecorder r;
    scrollBar bar(nullptr, &r, Point(0, 0), 20, 150, 1, 0, 0, 1);
    bar.setScale(10);
    bar.setStep(3);
    for (int i = 0; i < 4; i++)
        clickAt(bar, centreOf(bar.getSecond()));
    // The fourth step would reach 12 and is cut to the scale, 10. ScrollTo, in contrast, refuses a
    // value beyond the range.
    EXPECT_EQ(r.distances, (std::vector<int>{3, 6, 9, 10}));
    clickAt(bar, centreOf(bar.getSecond()));
    EXPECT_EQ(r.distances.back(), 10);
    EXPECT_EQ(along(bar), 116);

    r.distances.clear();
    // Setting the distance sends no report. The first click then goes from 2 to -1, held at 0, and
    // the second reports 0 again.
    bar.setDistance(2);
    clickAt(bar, centreOf(bar.getFirst()));
    clickAt(bar, centreOf(bar.getFirst()));
    EXPECT_EQ(r.distances, (std::vector<int>{0, 0}));
    EXPECT_EQ(along(bar), 18);
}

TEST(ScrollBarArrows, ClickOnTheTrackDoesNothing)
{
    ScrollRecorder r;
    scrollBar bar(nullptr, &r, Point(0, 0), 20, 150, 1, 0, 0, 1);
    // At y = 80 the point lies between the thumb, which ends at 34, and the second arrow, which
    // starts at 132; there is no paging by a click there.
    clickAt(bar, Point(10, 80));
    clickAt(bar, Point(0, 0)); // the frame
    EXPECT_TRUE(r.distances.empty());
    EXPECT_EQ(along(bar), 18);
}

TEST(ScrollBarScrollTo, RefusesValuesOutsideTheRangeAndInactiveBars)
{
    ScrollRecorder r;
    scrollBar bar(nullptr, &r, Point(0, 0), 20, 150, 1, 0, 0, 1);
    bar.setScale(10);
    bar.ScrollTo(-1);
    bar.ScrollTo(11);
    EXPECT_TRUE(r.distances.empty());
    EXPECT_EQ(bar.getDistance(), 0);
    bar.ScrollTo(10);
    EXPECT_EQ(r.distances, std::vector<int>{10});
    // The value 4 is within the range, so only the bar's inactive state can be what stops it.
    bar.deactivate();
    bar.ScrollTo(4);
    EXPECT_EQ(bar.getDistance(), 10);
    EXPECT_EQ(r.distances.size(), 1u);
}

TEST(ScrollBarScrollTo, WithoutHandlerReportsThroughTheClientQueue)
{
    // The queue is shared by all tests, and bars without a handler in earlier ones report into it,
    // so it is emptied to make the next event this bar's own.
    while (Event* old = theEventGenerator.getNextClientEvent())
        delete old;
    scrollBar bar(nullptr, Point(0, 0), 20, 150, 1, 0, 0, 1);
    bar.ScrollTo(40);
    Event* e = theEventGenerator.getNextClientEvent();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), SCRL_EVENT);
    EXPECT_EQ(static_cast<ScrollEvent*>(e)->getDistance(), 40);
    EXPECT_EQ(static_cast<ScrollEvent*>(e)->getSource(), &bar);
    delete e;
}

// Vertical bar 20 x 150, scale 10: the thumb starts at 18, travel 98.
class ScrollBarDrag : public ::testing::Test {
protected:
    ScrollBarDrag() : bar(nullptr, &r, Point(0, 0), 20, 150, 1, 0, 0, 1) { bar.setScale(10); }
    // Declared before the bar, which is given its address: members are built in this order and
    // destroyed in reverse, so the recorder outlives the bar.
    ScrollRecorder r;
    scrollBar bar;
};

TEST_F(ScrollBarDrag, ReleaseOnTheThumbReportsItsPlace)
{
    // The press at 20 falls on the thumb, which covers 18 to 34. The thumb then moves by the
    // pointer's travel, 69 - 20 = 49, and nothing is reported until the release.
    mouse(bar, 10, 20, 1, CLICKED);
    EXPECT_EQ(bar.getThumb()->getStage(), 1);
    mouse(bar, 10, 45, 1, IDLE);
    mouse(bar, 10, 69, 1, IDLE);
    EXPECT_EQ(along(bar), 18 + 49);
    EXPECT_TRUE(r.distances.empty());
    mouse(bar, 10, 69, 0, RELEASED);
    EXPECT_EQ(r.distances, std::vector<int>{5}); // 49 * 10 / 98
    EXPECT_EQ(bar.getDistance(), 5);
    EXPECT_EQ(bar.getThumb()->getStage(), 0);
    mouse(bar, 10, 100, 0, IDLE);
    EXPECT_EQ(along(bar), 18 + 49);
}

TEST_F(ScrollBarDrag, LeavingPastTheEndStopsTheThumbAndReportsItsPlaceBeforeTheMove)
{
    mouse(bar, 10, 20, 1, CLICKED);
    mouse(bar, 10, 100, 1, IDLE); // thumb at 98
    mouse(bar, 10, 400, 1, IDLE); // thumb stops at 116, pointer left it
    EXPECT_EQ(along(bar), 116);
    // The report gives the place before the last move, 98, which is 80 past the start: 800 / 98
    // truncates to 8, although the thumb already stands at the end.
    EXPECT_EQ(r.distances, std::vector<int>{80 * 10 / 98});
    mouse(bar, 10, 400, 0, RELEASED);
    EXPECT_EQ(r.distances.size(), 1u);
}

TEST_F(ScrollBarDrag, LeavingSidewaysEndsTheDrag)
{
    mouse(bar, 10, 20, 1, CLICKED);
    mouse(bar, 10, 30, 1, IDLE); // thumb at 28
    // Leaving the thumb sideways reports 100 / 98 = 1 and ends the drag, so the move back to y =
    // 60 has no effect.
    mouse(bar, 60, 30, 1, IDLE); // no movement along, pointer outside
    EXPECT_EQ(along(bar), 28);
    EXPECT_EQ(r.distances, std::vector<int>{10 * 10 / 98});
    mouse(bar, 10, 60, 1, IDLE);
    EXPECT_EQ(along(bar), 28);
}

TEST_F(ScrollBarDrag, ThumbNeverPassesTheStart)
{
    // This puts the thumb at 67 so that the press at 70 hits it; the report it causes is cleared
    // before the drag.
    bar.ScrollTo(5);
    r.distances.clear();
    mouse(bar, 10, 70, 1, CLICKED);
    mouse(bar, 10, 69, 1, IDLE);
    mouse(bar, 10, 60, 1, IDLE);
    // The pointer's travel would put the thumb at 67 - 58 = 9, so it is held at 18, and the
    // pointer at 12 is then off it.
    mouse(bar, 10, 12, 1, IDLE);
    EXPECT_EQ(along(bar), 18);
    // The drag ended when the pointer left the thumb; the release is late.
    mouse(bar, 10, 12, 0, RELEASED);
    EXPECT_EQ(r.distances.size(), 1u);
}

TEST(ScrollBarDocking, DockedBarFollowsItsParent)
{
    Panel p(Rect(0, 0, 100, 80));
    scrollBar* v = new scrollBar(&p, Point(2, 2), 20, 2, 1, 1, 0, 1);
    p.addView(v);
    // The docked bar takes its length and far edge from the panel: left is 100 - 20 and the bottom
    // is the panel's, not the height of 2 passed in.
    EXPECT_EQ(v->getArea().left, 80);
    EXPECT_EQ(v->getArea().bottom, 80);
    EXPECT_EQ(v->getSecond()->origin(), Point(2, 80 - 2 - 16));
    p.resize(120, 90);
    EXPECT_EQ(v->getArea().left, 100);
    EXPECT_EQ(v->getArea().right, 120);
    EXPECT_EQ(v->getArea().bottom, 90);
    EXPECT_EQ(v->getSecond()->origin(), Point(2, 90 - 2 - 16));

    scrollBar* h = new scrollBar(&p, Point(0, 0), 2, 14, 0, 1, 1, 1);
    p.addView(h);
    EXPECT_EQ(h->getArea().top, 90 - 14);
    EXPECT_EQ(h->getArea().right, 120 - 14);
    // This bar stops 14 short of the panel's right edge, at 106, so its second arrow starts at 106
    // - 2 - 10 = 94.
    EXPECT_EQ(h->getSecond()->origin(), Point(120 - 2 - 10 - 14, 2));

    scrollBar* fixed = new scrollBar(&p, Point(3, 4), 20, 50, 1, 0, 0, 1);
    p.addView(fixed);
    p.resize(60, 60);
    // An undocked bar keeps its corner and length when the panel shrinks: 4 + 50 = 54.
    EXPECT_EQ(fixed->getArea().left, 3);
    EXPECT_EQ(fixed->getArea().bottom, 54);
}

TEST(ScrollBarPaint, MovingTheThumbRestoresTheTrackBehindIt)
{
    scrollBar bar(nullptr, Point(300, 100), 20, 150, 1, 0, 0, 1);
    bar.setScale(10);
    bar.paintAllArea();
    EXPECT_EQ(screenPixel(300, 100), 8);  // sunken track frame
    EXPECT_EQ(screenPixel(303, 119), 15); // raised thumb, inner ring's corner
    EXPECT_EQ(screenPixel(310, 126), 7);  // thumb face
    EXPECT_EQ(screenPixel(310, 180), 0);  // black track
    // No full repaint follows, so the pixels below show what ScrollTo itself erases and draws. The
    // thumb's top goes from 100 + 18 = 118 to 100 + 116 = 216 on the screen.
    bar.ScrollTo(10);
    EXPECT_EQ(screenPixel(310, 126), 0);  // the old place shows the track again
    EXPECT_EQ(screenPixel(303, 217), 15); // thumb at 116
    EXPECT_EQ(screenPixel(310, 224), 7);
    EXPECT_EQ(screenPixel(304, 240), 7); // the down arrow is intact
}

TEST(ScrollBarPaint, PressedThumbIsSunkAndInactiveBarIsGrey)
{
    scrollBar bar(nullptr, Point(300, 100), 20, 150, 1, 0, 0, 1);
    bar.paintAllArea();
    mouse(bar, 10, 20, 1, CLICKED);
    EXPECT_EQ(screenPixel(303, 119), 8); // pressed: dark top-left rings
    mouse(bar, 10, 20, 0, RELEASED);
    EXPECT_EQ(screenPixel(303, 119), 15);
    // The bar is painted again before the pixel is read; the track that was black (0) while active
    // is now 7.
    bar.deactivate();
    bar.paintAllArea();
    EXPECT_EQ(screenPixel(310, 180), 7); // light grey track
}

} // namespace
