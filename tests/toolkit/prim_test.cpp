// Integer geometry: inclusive rectangles that are never normalised.
#include <gtest/gtest.h>

#include "prim_print.h"
#include "toolkit/prim.h"

// Width is right minus left with both edges inside, so a single pixel has width 0 and isEmpty
// holds only when an extent is negative.
TEST(Rect, EmptinessWidthAndContainment)
{
    struct Case {
        Rect r;
        int empty, width, height;
    } cases[] = {
        {Rect(5, 5, 5, 5), 0, 0, 0}, // one pixel
        {Rect(0, 0, 10, 10), 0, 10, 10}, {Rect(20, 20, 10, 10), 1, -10, -10},
        {Rect(1, 1, 0, 5), 1, -1, 4}, // only the width is inverted
        {Rect(1, 1, 5, 0), 1, 4, -1}, // only the height is inverted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.isEmpty(), c.empty) << show(c.r);
        EXPECT_EQ(c.r.width(), c.width) << show(c.r);
        EXPECT_EQ(c.r.height(), c.height) << show(c.r);
    }
    Rect one(5, 5, 5, 5);
    EXPECT_TRUE(one.Contains(Point(5, 5)));
    EXPECT_FALSE(one.Contains(Point(6, 5)));
    Rect box(0, 0, 10, 10);
    for (Point p : {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)})
        EXPECT_TRUE(box.Contains(p)) << show(p);
    // Each point lies one pixel beyond a different side, so each of the four limits is tested on
    // its own.
    for (Point p : {Point(-1, 0), Point(11, 5), Point(5, -1), Point(5, 11)})
        EXPECT_FALSE(box.Contains(p)) << show(p);
}

TEST(Rect, IntersectionAndBoundsKeepInvertedValues)
{
    // The intersection takes the larger left and top and the smaller right and bottom: max(0, 20)
    // = 20 and min(10, 30) = 10. Rectangles that do not meet therefore give inverted edges, which
    // isEmpty recognises.
    EXPECT_EQ(Rect(0, 0, 10, 10) & Rect(20, 20, 30, 30), Rect(20, 20, 10, 10));
    EXPECT_TRUE((Rect(0, 0, 10, 10) & Rect(20, 20, 30, 30)).isEmpty());
    EXPECT_EQ(Rect(0, 0, 10, 10) & Rect(5, -3, 20, 4), Rect(5, 0, 10, 4));
    // The bounds take the smaller left and top and the larger right and bottom, so the gap is
    // covered too.
    EXPECT_EQ(Rect(0, 0, 10, 10) | Rect(5, -3, 20, 4), Rect(0, -3, 20, 10));

    Rect r(0, 0, 10, 10);
    EXPECT_EQ(r &= Rect(5, 5, 15, 15), Rect(5, 5, 10, 10));
    EXPECT_EQ(r, Rect(5, 5, 10, 10));
    EXPECT_EQ(r |= Rect(0, 0, 1, 1), Rect(0, 0, 10, 10));
    EXPECT_EQ(r, Rect(0, 0, 10, 10));
}

TEST(Rect, MovingAndCollapsing)
{
    Rect r(1, 2, 3, 4);
    EXPECT_EQ(r + Point(10, 20), Rect(11, 22, 13, 24));
    EXPECT_EQ(r - Point(1, 2), Rect(0, 0, 2, 2));
    EXPECT_EQ(r += Point(1, 1), Rect(2, 3, 4, 5));
    EXPECT_EQ(r -= Point(2, 3), Rect(0, 0, 2, 2));
    EXPECT_EQ(r, Rect(0, 0, 2, 2));

    Rect small(0, 0, 1, 1);
    // After the collapse the width is 0 - 1 = -1, so the rectangle is empty, whereas a default
    // Rect() still holds the pixel at the origin.
    small.collapse();
    EXPECT_EQ(small, Rect(1, 1, 0, 0));
    EXPECT_TRUE(small.isEmpty());
    EXPECT_EQ(Rect(Point(1, 2), Point(3, 4)), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

TEST(Point, Arithmetic)
{
    Point p(3, 4);
    EXPECT_EQ(p + Point(1, 2), Point(4, 6));
    EXPECT_EQ(p - Point(5, 5), Point(-2, -1));
    EXPECT_FALSE(p == Point(3, 5));
    // q takes the operator's result and p is checked after it, so both the returned value and the
    // change in place are covered.
    Point q = (p += Point(1, 1));
    EXPECT_EQ(q, Point(4, 5));
    EXPECT_EQ(p, Point(4, 5));
    EXPECT_EQ(Point(), Point(0, 0));
}
