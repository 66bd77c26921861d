// Integer pixel geometry: points and rectangles that include all four edges.
#pragma once

// A pixel position or a displacement.
class Point {
public:
    int x;
    int y;

    Point() : x(0), y(0) {}
    Point(int x, int y) : x(x), y(y) {}

    int operator==(Point p) const { return x == p.x && y == p.y; }
    int operator!=(Point p) const { return !(*this == p); }
    Point operator+(Point p) const { return Point(x + p.x, y + p.y); }
    Point operator-(Point p) const { return Point(x - p.x, y - p.y); }
    Point operator+=(Point p);
    Point operator-=(Point p);
};

// A rectangle covering left <= x <= right and top <= y <= bottom. It is never
// normalised: right < left or bottom < top simply makes it empty.
class Rect {
public:
    int left;
    int top;
    int right;
    int bottom;

    Rect() : left(0), top(0), right(0), bottom(0) {}
    Rect(int left, int top, int right, int bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {}
    Rect(Point topLeft, Point bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {}

    // One less than the number of pixel columns (rows) covered.
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    int isEmpty() const;
    int Contains(Point p) const;

    int operator==(const Rect& r) const;
    int operator!=(const Rect& r) const { return !(*this == r); }
    Rect operator+(Point p) const;
    Rect operator-(Point p) const;
    Rect operator+=(Point p);
    Rect operator-=(Point p);
    // Intersection; the result may be empty.
    Rect operator&(const Rect& r) const;
    Rect operator&=(const Rect& r);
    // Bounding rectangle of both.
    Rect operator|(const Rect& r) const;
    Rect operator|=(const Rect& r);
    // Shrinks by one pixel on every side.
    void collapse();
};
