// Integer geometry: inclusive rectangles that are never normalised.
#include <gtest/gtest.h>

#include <ostream>

#include "toolkit/prim.h"

static std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

static void expectRect(const Rect& got, int l, int t, int r, int b)
{
    EXPECT_EQ(got.left, l) << got;
    EXPECT_EQ(got.top, t) << got;
    EXPECT_EQ(got.right, r) << got;
    EXPECT_EQ(got.bottom, b) << got;
}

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
        EXPECT_EQ(c.r.isEmpty(), c.empty) << c.r;
        EXPECT_EQ(c.r.width(), c.width) << c.r;
        EXPECT_EQ(c.r.height(), c.height) << c.r;
    }
    Rect one(5, 5, 5, 5);
    EXPECT_TRUE(one.Contains(Point(5, 5)));
    EXPECT_FALSE(one.Contains(Point(6, 5)));
    Rect box(0, 0, 10, 10);
    for (Point p : {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)})
        EXPECT_TRUE(box.Contains(p)) << p.x << "," << p.y;
    for (Point p : {Point(-1, 0), Point(11, 5), Point(5, -1), Point(5, 11)})
        EXPECT_FALSE(box.Contains(p)) << p.x << "," << p.y;
}

TEST(Rect, IntersectionAndBoundsKeepInvertedValues)
{
    expectRect(Rect(0, 0, 10, 10) & Rect(20, 20, 30, 30), 20, 20, 10, 10);
    EXPECT_TRUE((Rect(0, 0, 10, 10) & Rect(20, 20, 30, 30)).isEmpty());
    expectRect(Rect(0, 0, 10, 10) & Rect(5, -3, 20, 4), 5, 0, 10, 4);
    expectRect(Rect(0, 0, 10, 10) | Rect(5, -3, 20, 4), 0, -3, 20, 10);

    Rect r(0, 0, 10, 10);
    expectRect(r &= Rect(5, 5, 15, 15), 5, 5, 10, 10);
    expectRect(r, 5, 5, 10, 10);
    expectRect(r |= Rect(0, 0, 1, 1), 0, 0, 10, 10);
    expectRect(r, 0, 0, 10, 10);
}

TEST(Rect, MovingAndCollapsing)
{
    Rect r(1, 2, 3, 4);
    expectRect(r + Point(10, 20), 11, 22, 13, 24);
    expectRect(r - Point(1, 2), 0, 0, 2, 2);
    expectRect(r += Point(1, 1), 2, 3, 4, 5);
    expectRect(r -= Point(2, 3), 0, 0, 2, 2);
    expectRect(r, 0, 0, 2, 2);

    Rect small(0, 0, 1, 1);
    small.collapse();
    expectRect(small, 1, 1, 0, 0);
    EXPECT_TRUE(small.isEmpty());
    expectRect(Rect(Point(1, 2), Point(3, 4)), 1, 2, 3, 4);
    expectRect(Rect(), 0, 0, 0, 0);
}

TEST(Point, Arithmetic)
{
    Point p(3, 4);
    EXPECT_TRUE(p + Point(1, 2) == Point(4, 6));
    EXPECT_TRUE(p - Point(5, 5) == Point(-2, -1));
    EXPECT_FALSE(p == Point(3, 5));
    Point q = (p += Point(1, 1));
    EXPECT_TRUE(q == Point(4, 5));
    EXPECT_TRUE(p == Point(4, 5));
    EXPECT_TRUE(Point() == Point(0, 0));
}
