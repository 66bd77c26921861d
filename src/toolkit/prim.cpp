/*
 * Integer arithmetic for points and edge-inclusive rectangles; the compound operators change the
 * object but return a copy, so a chained second change would miss the original.
 */
#include "prim.h"

#include <algorithm>

Point Point::operator+=(Point p)
{
    x += p.x;
    y += p.y;
    return *this;
}

Point Point::operator-=(Point p)
{
    x -= p.x;
    y -= p.y;
    return *this;
}

int Rect::isEmpty() const
{
    // Strict comparisons, since equal edges still cover one pixel: 5..5 is not empty.
    return right < left || bottom < top;
}

int Rect::Contains(Point p) const
{
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

int Rect::operator==(const Rect& r) const
{
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
}

Rect Rect::operator+(Point p) const
{
    return Rect(left + p.x, top + p.y, right + p.x, bottom + p.y);
}

Rect Rect::operator-(Point p) const
{
    return Rect(left - p.x, top - p.y, right - p.x, bottom - p.y);
}

Rect Rect::operator+=(Point p)
{
    return *this = *this + p;
}

Rect Rect::operator-=(Point p)
{
    return *this = *this - p;
}

Rect Rect::operator&(const Rect& r) const
{
    // Disjoint inputs come out inverted: columns 0..4 and 6..9 give 6..4, which isEmpty reports.
    return Rect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom));
}

Rect Rect::operator&=(const Rect& r)
{
    return *this = *this & r;
}

Rect Rect::operator|(const Rect& r) const
{
    // An empty operand is not skipped; its edges still count.
    return Rect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom));
}

Rect Rect::operator|=(const Rect& r)
{
    return *this = *this | r;
}

void Rect::collapse()
{
    // Width and height each drop by 2, so 5..5 becomes 6..4, which is empty.
    left++;
    top++;
    right--;
    bottom--;
}
