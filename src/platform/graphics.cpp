// The framebuffer behind the graphics calls. All state is plain data with
// constant initialisers, so global constructors of other units may draw
// before main without depending on the order of dynamic initialisation.
#include "platform/graphics.h"

#include <cstring>
#include <vector>

#include "platform/textfont.h"

namespace {

// The standard EGA/VGA colours, 0xRRGGBB.
const unsigned DEFAULT_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The picture itself, zero (black) before initgraph runs.
unsigned char pixels[SCREEN_WIDTH * SCREEN_HEIGHT];

struct GraphState {
    unsigned palette[16];
    int paletteSet; // 0 until the palette holds the defaults
    viewporttype view;
    int result;
    int color, bkcolor, fillPattern, fillColor;
    int curX, curY; // current position, viewport-relative
    unsigned long generation;
};

GraphState g = {
    {0}, 0, {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1}, grOk, 15, 0, SOLID_FILL, 15, 0, 0, 1};

void ensurePalette()
{
    if (!g.paletteSet) {
        std::memcpy(g.palette, DEFAULT_PALETTE, sizeof g.palette);
        g.paletteSet = 1;
    }
}

// The rectangle drawing may touch, in screen pixels: the viewport while
// clipping is on, else the whole screen.
struct Clip {
    int x0, y0, x1, y1;
};

Clip clipArea()
{
    if (g.view.clip)
        return {g.view.left, g.view.top, g.view.right, g.view.bottom};
    return {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

int onScreen(long long x, long long y)
{
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
}

// Sets one pixel given in screen coordinates, already clipped.
void setScreenPixel(int x, int y, int color)
{
    unsigned char c = static_cast<unsigned char>(color & 15);
    unsigned char& p = pixels[y * SCREEN_WIDTH + x];
    if (p != c) {
        p = c;
        ++g.generation;
    }
}

// Sets a pixel given relative to the viewport, if it lies inside the clip.
void plot(long long x, long long y, int color)
{
    Clip c = clipArea();
    long long sx = x + g.view.left, sy = y + g.view.top;
    if (sx < c.x0 || sx > c.x1 || sy < c.y0 || sy > c.y1)
        return;
    setScreenPixel(static_cast<int>(sx), static_cast<int>(sy), color);
}

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

long long ceilDiv(long long a, long long b)
{
    return -floorDiv(-a, b);
}

// Draws the pixels of a line whose major axis is the first coordinate:
// step i (0..len) lies at major = a0 + i and minor = b0 + round(i * db / len),
// halves rounded away from b0. Only steps whose major coordinate falls in
// [lo, hi] are visited, so far-away end points cost nothing.
template <typename Put>
void majorLine(long long a0, long long b0, long long len, long long db, long long lo, long long hi,
               Put put)
{
    long long first = lo - a0 > 0 ? lo - a0 : 0;
    long long last = hi - a0 < len ? hi - a0 : len;
    long long step = db < 0 ? -1 : 1, adb = db < 0 ? -db : db;
    for (long long i = first; i <= last; ++i) {
        long long minor = len == 0 ? 0 : (2 * i * adb + len) / (2 * len);
        put(a0 + i, b0 + step * minor);
    }
}

// The pixels of a line, handed to put(x, y) in drawing order; only those
// whose major coordinate lies within the x range [x0, x1] or the y range
// [y0, y1] are visited. The end points are put in a fixed order first, so
// both directions give the same pixels.
template <typename Put>
void walkLine(long long x1, long long y1, long long x2, long long y2, Clip c, Put put)
{
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        long long tx = x1, ty = y1;
        x1 = x2;
        y1 = y2;
        x2 = tx;
        y2 = ty;
    }
    long long dx = x2 - x1, dy = y2 - y1, ady = dy < 0 ? -dy : dy;
    if (dx >= ady) {
        majorLine(x1, y1, dx, dy, c.x0, c.x1, put);
    } else if (dy > 0) {
        majorLine(y1, x1, dy, dx, c.y0, c.y1, [&put](long long y, long long x) { put(x, y); });
    } else {
        majorLine(y2, x2, -dy, -dx, c.y0, c.y1, [&put](long long y, long long x) { put(x, y); });
    }
}

// A line in viewport coordinates.
void drawLine(long long x1, long long y1, long long x2, long long y2, int color)
{
    Clip c = clipArea();
    Clip v = {c.x0 - g.view.left, c.y0 - g.view.top, c.x1 - g.view.left, c.y1 - g.view.top};
    walkLine(x1, y1, x2, y2, v, [color](long long x, long long y) { plot(x, y, color); });
}

// One row of a fill, straight into the framebuffer: fills are most of
// what painting does.
void fillSpan(long long y, long long xa, long long xb, int color)
{
    Clip c = clipArea();
    long long sy = y + g.view.top, lo = xa + g.view.left, hi = xb + g.view.left;
    if (sy < c.y0 || sy > c.y1)
        return;
    lo = lo < c.x0 ? c.x0 : lo;
    hi = hi > c.x1 ? c.x1 : hi;
    unsigned char v = static_cast<unsigned char>(color & 15);
    unsigned char* row = pixels + sy * SCREEN_WIDTH;
    int changed = 0;
    for (long long x = lo; x <= hi; ++x)
        if (row[x] != v) {
            row[x] = v;
            changed = 1;
        }
    g.generation += changed;
}

// Fills the pixels whose centres lie inside the polygon on one scan line,
// with the even-odd rule. Edges count on the half-open range [ymin, ymax),
// so a vertex shared by two edges is counted once.
// num and den hold room for n crossings.
void fillScanLine(int n, const int* p, long long y, int color, long long* num, long long* den)
{
    int k = 0;
    for (int i = 0; i < n; ++i) {
        long long xa = p[2 * i], ya = p[2 * i + 1];
        long long xb = p[2 * ((i + 1) % n)], yb = p[2 * ((i + 1) % n) + 1];
        if (ya == yb || y < (ya < yb ? ya : yb) || y >= (ya < yb ? yb : ya))
            continue;
        // Crossing at x = xa + (y - ya) * (xb - xa) / (yb - ya), kept exact.
        long long d = yb - ya, nm = xa * d + (y - ya) * (xb - xa);
        if (d < 0) {
            d = -d;
            nm = -nm;
        }
        int j = k++;
        while (j > 0 && num[j - 1] * d > nm * den[j - 1]) {
            num[j] = num[j - 1];
            den[j] = den[j - 1];
            --j;
        }
        num[j] = nm;
        den[j] = d;
    }
    for (int i = 0; i + 1 < k; i += 2)
        fillSpan(y, ceilDiv(num[i], den[i]), floorDiv(num[i + 1], den[i + 1]), color);
}

void blitGlyph(int x, int y, unsigned char ch)
{
    const unsigned char* rows = textfont_glyph(ch);
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
            if (rows[v] & (0x80 >> u))
                plot(x + u, y + v, g.color);
}

} // namespace

int registerbgidriver(void (*)(void))
{
    return 0;
}
void EGAVGA_driver(void) {}

void initgraph(int* graphdriver, int* graphmode, const char*)
{
    std::memset(pixels, 0, sizeof pixels);
    g.paletteSet = 0;
    ensurePalette();
    g.view = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1};
    g.result = grOk;
    g.color = 15;
    g.bkcolor = 0;
    g.fillPattern = SOLID_FILL;
    g.fillColor = 15;
    g.curX = g.curY = 0;
    ++g.generation;
    if (graphdriver)
        *graphdriver = 9; // the VGA driver's number
    if (graphmode)
        *graphmode = 2; // its 640 x 480 x 16 mode
}

void graphics_reset(void)
{
    initgraph(nullptr, nullptr, "");
}

int graphresult(void)
{
    int r = g.result;
    g.result = grOk;
    return r;
}

void restorecrtmode(void) {}
void closegraph(void) {}

void setrgbpalette(int colornum, int red, int green, int blue)
{
    if (colornum < 0 || colornum > 15)
        return;
    ensurePalette();
    auto scale = [](int v) { return static_cast<unsigned>(((v & 63) * 255 + 31) / 63); };
    g.palette[colornum] = scale(red) << 16 | scale(green) << 8 | scale(blue);
    ++g.generation;
}

int getmaxx(void)
{
    return SCREEN_WIDTH - 1;
}
int getmaxy(void)
{
    return SCREEN_HEIGHT - 1;
}

int textwidth(const char* text)
{
    return text ? static_cast<int>(8 * std::strlen(text)) : 0;
}

int textheight(const char*)
{
    return 8;
}

void setviewport(int left, int top, int right, int bottom, int clip)
{
    if (left < 0 || left > right || right > SCREEN_WIDTH - 1 || top < 0 || top > bottom ||
        bottom > SCREEN_HEIGHT - 1) {
        g.result = grError;
        return;
    }
    g.view = {left, top, right, bottom, clip};
    g.curX = g.curY = 0;
}

void getviewsettings(viewporttype* vp)
{
    if (vp)
        *vp = g.view;
}

void setcolor(int color)
{
    g.color = color & 15;
}
int getcolor(void)
{
    return g.color;
}
void setbkcolor(int color)
{
    g.bkcolor = color & 15;
}

void setfillstyle(int pattern, int color)
{
    g.fillPattern = pattern;
    g.fillColor = color & 15;
}

void moveto(int x, int y)
{
    g.curX = x;
    g.curY = y;
}

int getx(void)
{
    return g.curX;
}
int gety(void)
{
    return g.curY;
}

void line(int x1, int y1, int x2, int y2)
{
    drawLine(x1, y1, x2, y2, g.color);
}

void line_pixels(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                 void (*put)(int x, int y, void* data), void* data)
{
    if (!put)
        return;
    Clip c = {left, top, right, bottom};
    walkLine(x1, y1, x2, y2, c, [&](long long x, long long y) {
        if (x >= left && x <= right && y >= top && y <= bottom)
            put(static_cast<int>(x), static_cast<int>(y), data);
    });
}

void rectangle(int left, int top, int right, int bottom)
{
    drawLine(left, top, right, top, g.color);
    drawLine(right, top, right, bottom, g.color);
    drawLine(right, bottom, left, bottom, g.color);
    drawLine(left, bottom, left, top, g.color);
}

void fillpoly(int numpoints, const int* polypoints)
{
    if (numpoints < 1 || !polypoints)
        return;
    int fill = g.fillPattern == EMPTY_FILL ? g.bkcolor : g.fillColor;
    long long ymin = polypoints[1], ymax = polypoints[1];
    for (int i = 1; i < numpoints; ++i) {
        long long y = polypoints[2 * i + 1];
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
    }
    Clip c = clipArea();
    long long lo = c.y0 - g.view.top, hi = c.y1 - g.view.top;
    const int SMALL = 16;
    long long numSmall[SMALL], denSmall[SMALL];
    std::vector<long long> numBig, denBig;
    long long *num = numSmall, *den = denSmall;
    if (numpoints > SMALL) {
        numBig.resize(numpoints);
        denBig.resize(numpoints);
        num = numBig.data();
        den = denBig.data();
    }
    for (long long y = ymin < lo ? lo : ymin; y <= ymax && y <= hi; ++y)
        fillScanLine(numpoints, polypoints, y, fill, num, den);
    for (int i = 0; i < numpoints; ++i) {
        int j = (i + 1) % numpoints;
        drawLine(polypoints[2 * i], polypoints[2 * i + 1], polypoints[2 * j], polypoints[2 * j + 1],
                 g.color);
    }
}

void putpixel(int x, int y, int color)
{
    plot(x, y, color);
}

unsigned getpixel(int x, int y)
{
    long long sx = static_cast<long long>(x) + g.view.left;
    long long sy = static_cast<long long>(y) + g.view.top;
    return onScreen(sx, sy) ? pixels[sy * SCREEN_WIDTH + sx] : 0;
}

void outtextxy(int x, int y, const char* text)
{
    if (!text)
        return;
    for (int i = 0; text[i]; ++i)
        blitGlyph(x + 8 * i, y, static_cast<unsigned char>(text[i]));
}

// An image is a 4-byte header (width and height, 16 bits each, low byte
// first) followed by the pixels row by row, one byte each.
unsigned imagesize(int left, int top, int right, int bottom)
{
    long long w = static_cast<long long>(right) - left, h = static_cast<long long>(bottom) - top;
    w = (w < 0 ? -w : w) + 1;
    h = (h < 0 ? -h : h) + 1;
    if (w > 0xFFFF || h > 0xFFFF)
        return 0;
    return static_cast<unsigned>(4 + w * h);
}

void getimage(int left, int top, int right, int bottom, void* bitmap)
{
    if (!bitmap || imagesize(left, top, right, bottom) == 0)
        return;
    int x0 = left < right ? left : right, x1 = left < right ? right : left;
    int y0 = top < bottom ? top : bottom, y1 = top < bottom ? bottom : top;
    unsigned w = static_cast<unsigned>(x1 - x0 + 1), h = static_cast<unsigned>(y1 - y0 + 1);
    unsigned char* out = static_cast<unsigned char*>(bitmap);
    out[0] = w & 0xFF;
    out[1] = w >> 8;
    out[2] = h & 0xFF;
    out[3] = h >> 8;
    out += 4;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            *out++ = static_cast<unsigned char>(getpixel(x, y));
}

void putimage(int left, int top, const void* bitmap, int op)
{
    if (!bitmap || op != COPY_PUT)
        return;
    const unsigned char* in = static_cast<const unsigned char*>(bitmap);
    int w = in[0] | in[1] << 8, h = in[2] | in[3] << 8;
    in += 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            plot(static_cast<long long>(left) + x, static_cast<long long>(top) + y, *in++);
}

const unsigned char* graphics_framebuffer(void)
{
    return pixels;
}

const unsigned* graphics_palette(void)
{
    ensurePalette();
    return g.palette;
}

unsigned long graphics_generation(void)
{
    return g.generation;
}
