/*
 * Draws on the 640 by 480 screen and reads the pixels back to check viewports, lines, fills,
 * images, palette and text. The drawing calls and getpixel count from the viewport's corner, while
 * px and snapshot use screen positions, and inkCount gives the number of pixels that are not 0.
 * Viewport, colours and pixels carry over from one call to the next, so loops that compare whole
 * drawings call graphics_reset before each one.
 */
#include <cstdlib>
#include <vector>

#include "platform_fixture.h"

namespace {

using Graphics = PlatformTest;

TEST_F(Graphics, InvalidViewportsAreRefusedAndLeaveTheViewportAlone)
{
    // The first four miss the screen by a single pixel on one side each, the next two have right
    // or bottom one less than left or top, and the last two lie wholly outside.
    struct Case {
        int l, t, r, b;
    } bad[] = {
        {-1, 0, 100, 100}, {0, -1, 100, 100}, {0, 0, 640, 100}, {0, 0, 100, 480},
        {50, 0, 49, 100},  {0, 50, 100, 49},  {640, 0, 640, 0}, {-5, -5, -1, -1},
    };
    // A viewport unlike the full screen, so that a refused call which fell back to the default
    // would be noticed.
    setviewport(10, 20, 30, 40, 1);
    ASSERT_EQ(graphresult(), grOk);
    for (const Case& c : bad) {
        setviewport(c.l, c.t, c.r, c.b, 1);
        // The order matters: the first read returns the error and clears it, so the second has to
        // find grOk.
        EXPECT_EQ(graphresult(), grError) << c.l << "," << c.t << "," << c.r << "," << c.b;
        EXPECT_EQ(graphresult(), grOk) << "graphresult clears the error once read";
        viewporttype vp;
        getviewsettings(&vp);
        EXPECT_EQ(vp.left, 10);
        EXPECT_EQ(vp.top, 20);
        EXPECT_EQ(vp.right, 30);
        EXPECT_EQ(vp.bottom, 40);
    }
}

TEST_F(Graphics, ValidViewportsIncludeTheScreenAndSinglePixels)
{
    struct Case {
        int l, t, r, b;
    } good[] = {{0, 0, 639, 479}, {639, 479, 639, 479}, {5, 7, 5, 7}};
    for (const Case& c : good) {
        // Moves off the corner first, otherwise a position that was never reset could pass.
        moveto(3, 4);
        setviewport(c.l, c.t, c.r, c.b, 1);
        EXPECT_EQ(graphresult(), grOk);
        EXPECT_EQ(getx(), 0) << "the current position moves to the viewport's corner";
        EXPECT_EQ(gety(), 0);
    }
}

TEST_F(Graphics, PixelsAreViewportRelativeAndClipped)
{
    // The viewport is 100 by 50, so (99, 49) is its last pixel, at (199, 149) on the screen.
    setviewport(100, 100, 199, 149, 1);
    putpixel(0, 0, 1);
    putpixel(99, 49, 2);
    putpixel(-1, 0, 3);
    putpixel(100, 0, 3);
    putpixel(0, 50, 3);
    // Without a bounds check, x 1280 would run on two rows of 640 and land inside the viewport, at
    // (100, 107) on the screen.
    putpixel(1280, 5, 3);
    EXPECT_EQ(px(100, 100), 1u);
    EXPECT_EQ(px(199, 149), 2u);
    EXPECT_EQ(inkCount(), 2);
    EXPECT_EQ(getpixel(0, 0), 1u);
    // This is the screen's corner (0, 0): outside the viewport but still on the screen, and black.
    EXPECT_EQ(getpixel(-100, -100), 0u);
    EXPECT_EQ(getpixel(5000, 0), 0u) << "off the screen reads as 0";
}

TEST_F(Graphics, ClippingOffStillStopsAtTheScreenEdge)
{
    setviewport(100, 100, 199, 149, 0);
    // Lands at (99, 99), outside the viewport but on the screen, so it is drawn. The next one
    // would be at x 700 and is dropped.
    putpixel(-1, -1, 4);
    putpixel(600, 0, 4);
    EXPECT_EQ(px(99, 99), 4u);
    EXPECT_EQ(inkCount(), 1);
}

// Clipping must not change which pixels a line is made of: the clipped
// line is the unclipped one cut to the viewport.
TEST_F(Graphics, ClippedLinesKeepTheirPixels)
{
    // Most ends lie far outside the viewport. The line from (-1000, 20) to (1000, 37) rises 17 in
    // 2000, one step about every 118 pixels; redrawing it from rounded cut ends could shift those
    // steps.
    struct Case {
        int x1, y1, x2, y2;
    } lines[] = {
        {-50, -50, 300, 300}, {-1000, 20, 1000, 37},  {33, -400, 60, 900},
        {150, 10, -20, 90},   {-30000, -1, 30000, 1}, {-100000, 5, 100000, 5},
    };
    for (const Case& c : lines) {
        graphics_reset();
        // The same viewport with clipping off gives the reference; the second drawing differs only
        // in the clip flag.
        setviewport(200, 150, 439, 329, 0);
        setcolor(14);
        line(c.x1, c.y1, c.x2, c.y2);
        std::vector<unsigned char> whole = snapshot();
        graphics_reset();
        setviewport(200, 150, 439, 329, 1);
        setcolor(14);
        line(c.x1, c.y1, c.x2, c.y2);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool inside = x >= 200 && x <= 439 && y >= 150 && y <= 329;
                unsigned want = inside ? whole[y * 640 + x] : 0;
                ASSERT_EQ(px(x, y), want) << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << ","
                                          << c.y2 << " at " << x << "," << y;
            }
    }
}

struct LineCase {
    int x1, y1, x2, y2;
};

// Covers a single point, level, upright and diagonal lines, shallow and steep slopes, and ends
// given in either order.
const LineCase LINES[] = {
    {10, 10, 10, 10}, {10, 10, 50, 10},   {10, 10, 10, 50}, {10, 10, 50, 50},
    {10, 50, 50, 10}, {0, 0, 639, 479},   {3, 7, 100, 12},  {3, 7, 8, 120},
    {100, 12, 3, 30}, {20, 200, 21, 100}, {0, 479, 639, 0}, {5, 5, 9, 6},
};

// The reset clears the screen, so the snapshot holds this line alone. The line also stays on the
// screen, where callers go on to check it with px and inkCount.
std::vector<unsigned char> drawLine(const LineCase& c)
{
    graphics_reset();
    setcolor(15);
    line(c.x1, c.y1, c.x2, c.y2);
    return snapshot();
}

TEST_F(Graphics, LinesAreTheSameEitherWayAndReachBothEnds)
{
    for (const LineCase& c : LINES) {
        std::vector<unsigned char> back = drawLine({c.x2, c.y2, c.x1, c.y1});
        std::vector<unsigned char> fwd = drawLine(c);
        EXPECT_EQ(fwd, back) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        EXPECT_EQ(px(c.x1, c.y1), 15u);
        EXPECT_EQ(px(c.x2, c.y2), 15u);
    }
}

// One pixel per step of the longer axis, each step moving the shorter
// coordinate by at most one: no gaps, no doubled pixels.
TEST_F(Graphics, LinesHaveOnePixelPerStepWithoutGaps)
{
    for (const LineCase& c : LINES) {
        drawLine(c);
        int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
        // From (3, 7) to (100, 12) the longer side is 97, which makes 98 pixels with both ends.
        EXPECT_EQ(inkCount(), (dx > dy ? dx : dy) + 1) << c.x1 << "," << c.y1;
        // Walks along the longer axis; a tie counts as x, which also covers the single point,
        // where lo equals hi.
        bool xMajor = dx >= dy;
        int lo = xMajor ? std::min(c.x1, c.x2) : std::min(c.y1, c.y2);
        int hi = xMajor ? std::max(c.x1, c.x2) : std::max(c.y1, c.y2);
        // Stays -1 until the first step has been seen, so that step is not compared with anything.
        int previous = -1;
        for (int a = lo; a <= hi; ++a) {
            int found = -1, count = 0;
            // Searches the full height or width of the screen, so a stray pixel far from the line
            // is counted too.
            for (int b = 0; b < (xMajor ? 480 : 640); ++b)
                if ((xMajor ? px(a, b) : px(b, a)) != 0) {
                    found = b;
                    ++count;
                }
            ASSERT_EQ(count, 1) << "step " << a << " of " << c.x1 << "," << c.y1;
            if (previous >= 0) {
                EXPECT_LE(std::abs(found - previous), 1);
            }
            previous = found;
        }
    }
}

TEST_F(Graphics, RectangleOutlinesIncludeTheCorners)
{
    setcolor(9);
    rectangle(10, 20, 15, 23);
    // Two rows of 6 and, between them, two columns of 2: 16 pixels, with no corner counted twice.
    EXPECT_EQ(inkCount(), 2 * 6 + 2 * 2);
    EXPECT_EQ(px(10, 20), 9u);
    EXPECT_EQ(px(15, 23), 9u);
    EXPECT_EQ(px(12, 21), 0u);
}

// Fill and outline get the same colour, so the result does not depend on which of them paints the
// border. Both corners are included.
void fillRect(int l, int t, int r, int b, int color)
{
    int pts[] = {l, t, r, t, r, b, l, b};
    setfillstyle(SOLID_FILL, color);
    setcolor(color);
    fillpoly(4, pts);
}

TEST_F(Graphics, FilledRectanglesCoverTheirBorderPixels)
{
    // Includes a single pixel, a single row and a single column, where the polygon has no inside.
    // From (10, 10) to (20, 15) the count is 11 times 6, or 66.
    struct Case {
        int l, t, r, b;
    } rects[] = {
        {10, 10, 10, 10}, {10, 10, 20, 15}, {0, 0, 639, 479}, {300, 5, 301, 5}, {7, 100, 7, 140},
    };
    for (const Case& c : rects) {
        graphics_reset();
        fillRect(c.l, c.t, c.r, c.b, 6);
        EXPECT_EQ(inkCount(), (c.r - c.l + 1) * (c.b - c.t + 1)) << c.l << "," << c.t;
        EXPECT_EQ(px(c.l, c.t), 6u);
        EXPECT_EQ(px(c.r, c.b), 6u);
    }
}

TEST_F(Graphics, FillpolyFillsWithTheFillColourAndOutlinesWithTheDrawingColour)
{
    int pts[] = {10, 10, 20, 10, 20, 20, 10, 20};
    setfillstyle(SOLID_FILL, 2);
    setcolor(4);
    fillpoly(4, pts);
    EXPECT_EQ(px(10, 10), 4u);
    EXPECT_EQ(px(20, 15), 4u);
    EXPECT_EQ(px(15, 15), 2u);
    // The first pixel inside the corner already has the fill colour, so the outline is one pixel
    // thick.
    EXPECT_EQ(px(11, 11), 2u);
    EXPECT_EQ(px(21, 15), 0u);
}

// A concave L: the notch stays empty.
TEST_F(Graphics, ConcavePolygonsFillOnlyTheirInside)
{
    int pts[] = {0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10};
    setfillstyle(SOLID_FILL, 3);
    setcolor(3);
    fillpoly(6, pts);
    // Goes two pixels past the shape, so a fill that runs over its right or lower edge is caught.
    for (int y = 0; y <= 12; ++y)
        for (int x = 0; x <= 12; ++x) {
            bool in = (x <= 10 && y <= 4) || (x <= 4 && y <= 10);
            ASSERT_EQ(px(x, y), in ? 3u : 0u) << x << "," << y;
        }
}

// Every pixel whose centre lies strictly inside the triangle is filled,
// and nothing is filled farther than the outline.
TEST_F(Graphics, TrianglesFillTheirInterior)
{
    const int ax = 50, ay = 20, bx = 200, by = 90, cx = 80, cy = 170;
    int pts[] = {ax, ay, bx, by, cx, cy};
    setfillstyle(SOLID_FILL, 12);
    setcolor(12);
    fillpoly(3, pts);
    // The sign tells on which side of the directed edge the point lies, and 0 means on the edge.
    // Inside, all three signs agree, whichever way round the corners run: (100, 80) gives 5500,
    // 9200 and 5700.
    auto side = [](int x1, int y1, int x2, int y2, int x, int y) {
        return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    };
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x) {
            int s1 = side(ax, ay, bx, by, x, y), s2 = side(bx, by, cx, cy, x, y),
                s3 = side(cx, cy, ax, ay, x, y);
            bool inside = (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
            if (inside) {
                ASSERT_EQ(px(x, y), 12u) << x << "," << y;
            }
            // Stray ink is looked for only outside the triangle's bounding box; pixels between a
            // slanted edge and the box are not judged.
            if (x < 50 || x > 200 || y < 20 || y > 170) {
                ASSERT_EQ(px(x, y), 0u) << x << "," << y;
            }
        }
}

TEST_F(Graphics, FillpolyIsClippedToTheViewport)
{
    setviewport(100, 100, 109, 104, 1);
    fillRect(-50, -50, 50, 50, 7);
    EXPECT_EQ(inkCount(), 10 * 5);
    EXPECT_EQ(px(100, 100), 7u);
    EXPECT_EQ(px(109, 104), 7u);
}

// Neighbouring pixels mostly differ, so a copy shifted by one pixel shows up. It fills the screen
// only while the viewport is the full screen, so it has to run before any setviewport.
void scribble()
{
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            putpixel(x, y, (x * 7 + y * 13 + x * y) % 16);
}

// The move outline: save the four one-pixel strips, draw over them,
// restore them, and the screen is as before.
TEST_F(Graphics, StripsSavedAndRestoredLeaveTheScreenExact)
{
    scribble();
    std::vector<unsigned char> before = snapshot();
    const int L = 37, T = 52, R = 411, B = 300;
    // The level strips stop one pixel short of the corners and the upright ones include them, so
    // no pixel belongs to two strips. A shared corner would be saved a second time after it had
    // been drawn over, and restoring would leave the line's colour there.
    struct Strip {
        int l, t, r, b;
    } strips[] = {{L + 1, T, R - 1, T}, {L + 1, B, R - 1, B}, {L, T, L, B}, {R, T, R, B}};
    std::vector<std::vector<unsigned char>> saved;
    setcolor(15);
    for (const Strip& s : strips) {
        unsigned size = imagesize(s.l, s.t, s.r, s.b);
        // A header of 4 bytes, then one byte per pixel: the top strip runs from x 38 to 410, 373
        // pixels, and needs 377 bytes.
        EXPECT_EQ(size, 4u + static_cast<unsigned>((s.r - s.l + 1) * (s.b - s.t + 1)));
        saved.emplace_back(size);
        getimage(s.l, s.t, s.r, s.b, saved.back().data());
        line(s.l, s.t, s.r, s.b);
    }
    // Proves that the lines changed something; otherwise the final comparison would say nothing
    // about restoring.
    EXPECT_NE(snapshot(), before);
    for (int i = 0; i < 4; ++i)
        putimage(strips[i].l, strips[i].t, saved[i].data(), COPY_PUT);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Graphics, ImagesAreViewportRelativeAndClippedWhenPut)
{
    scribble();
    setviewport(20, 30, 639, 479, 1);
    std::vector<unsigned char> buf(imagesize(0, 0, 9, 4));
    getimage(0, 0, 9, 4, buf.data());
    EXPECT_EQ(buf[4], px(20, 30));
    setviewport(300, 200, 304, 201, 1);
    std::vector<unsigned char> before = snapshot();
    // Puts the image's left edge at screen x 298, so its first two columns are cut off, and the
    // viewport lets through only 5 columns and 2 rows.
    putimage(-2, 0, buf.data(), COPY_PUT);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool hit = x >= 300 && x <= 304 && y >= 200 && y <= 201;
            // Skips the 4 header bytes, then counts rows of 10: screen pixel (300, 200) shows
            // buf[6], the third pixel of the first row.
            unsigned want = hit ? buf[4 + (y - 200) * 10 + (x - 298)] : before[y * 640 + x];
            ASSERT_EQ(px(x, y), want) << x << "," << y;
        }
}

TEST_F(Graphics, PaletteStartsStandardAndTakesSixBitValues)
{
    // The pointer is fetched once and read again after each change, so it has to refer to the live
    // palette and not to a copy.
    const unsigned* pal = graphics_palette();
    EXPECT_EQ(pal[0], 0x000000u);
    EXPECT_EQ(pal[1], 0x0000AAu);
    EXPECT_EQ(pal[6], 0xAA5500u);
    EXPECT_EQ(pal[8], 0x555555u);
    EXPECT_EQ(pal[15], 0xFFFFFFu);
    setrgbpalette(5, 20, 20, 0);
    // Values from 0 to 63 are spread over 0 to 255: 20 becomes 81, or 0x51, where multiplying by 4
    // would give only 80.
    EXPECT_EQ(pal[5], 0x515100u);
    setrgbpalette(2, 63, 0, 42);
    EXPECT_EQ(pal[2], 0xFF00AAu);
}

TEST_F(Graphics, GenerationCountsOnlyRealChanges)
{
    unsigned long g0 = graphics_generation();
    putpixel(5, 5, 0);
    EXPECT_EQ(graphics_generation(), g0) << "black on black changes nothing";
    putpixel(5, 5, 3);
    unsigned long g1 = graphics_generation();
    EXPECT_GT(g1, g0);
    putpixel(5, 5, 3);
    EXPECT_EQ(graphics_generation(), g1);
    // No pixel changes here, but the picture shown does, so a palette change has to count as well.
    setrgbpalette(3, 1, 2, 3);
    EXPECT_GT(graphics_generation(), g1);
}

TEST_F(Graphics, LibraryTextIsEightPixelsPerCharacter)
{
    EXPECT_EQ(textwidth("W"), 8);
    EXPECT_EQ(textheight("W"), 8);
    EXPECT_EQ(textwidth("KINEMAX"), 56);
    setcolor(10);
    outtextxy(100, 100, "Hi");
    int ink = inkCount();
    // Makes sure something was drawn, as the loop below would pass on an empty screen. Two
    // characters of 8 pixels reach from x 100 to 115.
    EXPECT_GT(ink, 10);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (px(x, y)) {
                ASSERT_TRUE(x >= 100 && x < 116 && y >= 100 && y < 108) << x << "," << y;
            }
}

} // namespace

namespace {

// A comb with many teeth crosses each scan line more often than small
// polygons do.
TEST_F(Graphics, PolygonsWithManyEdgesFillEveryTooth)
{
    std::vector<int> pts;
    // Each tooth is 7 pixels wide and the next one starts 10 further on, leaving a gap of 3. A
    // scan line through the teeth crosses 80 upright edges.
    for (int t = 0; t < 40; ++t) {
        int x = 10 + t * 10;
        pts.insert(pts.end(), {x, 100, x, 20, x + 6, 20, x + 6, 100});
    }
    // Closes the comb with a solid bar below the teeth, from y 100 to 110, which the last check
    // samples.
    pts.insert(pts.end(), {410, 100, 410, 110, 10, 110});
    setfillstyle(SOLID_FILL, 13);
    setcolor(13);
    fillpoly(static_cast<int>(pts.size() / 2), pts.data());
    for (int t = 0; t < 40; ++t) {
        // Samples the middle of the tooth, 3 pixels in, and then the middle of the gap, 8 pixels
        // in; a crossing lost or paired wrongly would swap ink and gap from there on.
        EXPECT_EQ(px(10 + t * 10 + 3, 50), 13u) << "tooth " << t;
        EXPECT_EQ(px(10 + t * 10 + 8, 50), 0u) << "gap after tooth " << t;
    }
    EXPECT_EQ(px(200, 105), 13u);
}

} // namespace
