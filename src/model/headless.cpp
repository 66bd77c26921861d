/*
 * Implements graph windows that exist only in memory: each point overwrites the last one and
 * raises a count, and place() returns the geometry given at construction. The maker deletes its
 * windows when it is destroyed, so a graph must not use its display pointer after that.
 */
#include "model/headless.h"

#include "model/modelutil.h"

// A null name is stored as an empty text.
HeadlessGraphDisplay::HeadlessGraphDisplay(const char* text, int left, int top, int w, int h,
                                           const float r[6])
    : name(copy_text(text ? text : "")), x(left), y(top), width(w), height(h), send_text(0),
      points(0), last_x(0), last_y(0), last_color(0), close_requests(0)
{
    for (int i = 0; i < 6; ++i)
        ranges[i] = r[i];
}

HeadlessGraphDisplay::~HeadlessGraphDisplay()
{
    delete[] name;
}

void HeadlessGraphDisplay::setMonitorPoint(float px, float py, int color)
{
    ++points;
    last_x = px;
    last_y = py;
    last_color = color;
}

GraphPlace HeadlessGraphDisplay::place()
{
    GraphPlace p = {x, y, width, height, {}};
    for (int i = 0; i < 6; ++i)
        p.ranges[i] = ranges[i];
    return p;
}

HeadlessDisplayMaker::~HeadlessDisplayMaker()
{
    for (HeadlessGraphDisplay* d : opened)
        delete d;
}

GraphDisplay* HeadlessDisplayMaker::openGraphDisplay(const char* name, int x, int y, int width,
                                                     int height, const float ranges[6])
{
    opened.push_back(new HeadlessGraphDisplay(name, x, y, width, height, ranges));
    return opened.back();
}

// A window asked to close twice still drops out once: three opened, one of them asked twice, gives
// 2.
int HeadlessDisplayMaker::open_count() const
{
    int n = 0;
    for (const HeadlessGraphDisplay* d : opened)
        if (!d->close_requests)
            ++n;
    return n;
}
