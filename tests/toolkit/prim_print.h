// How the tests print the geometry of toolkit/prim.h, so that EXPECT_EQ on a
// Rect or a Point says what it got: "(left, top, right, bottom)", "(x, y)".
#pragma once
#include <ostream>
#include <string>

#include "toolkit/prim.h"

inline std::string show(Rect r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

inline std::string show(Point p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// GoogleTest finds these beside the classes (argument-dependent lookup).
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << show(r);
}

inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << show(p);
}
