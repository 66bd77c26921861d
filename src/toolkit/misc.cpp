#include "misc.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "event.h"
#include "platform/graphics.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"

namespace {

// The custom cursor draws in screen pixels: it switches to the full-screen
// viewport for as long as this object lives and then puts back the one that
// was in force.
class FullScreen {
public:
    FullScreen()
    {
        getviewsettings(&saved);
        theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    }
    ~FullScreen() { setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip); }

private:
    viewporttype saved;
};

} // namespace

Screen::Screen(GlyphNeed need)
    : maxX(0), maxY(0), charWidthInPixels(0), charHeightInPixels(0), Head(nullptr), glyphsRead(0)
{
    registerbgidriver(EGAVGA_driver);
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    setrgbpalette(5, 20, 20, 0);
    maxX = getmaxx();
    maxY = getmaxy();
    charWidthInPixels = textwidth("W");
    charHeightInPixels = textheight("W");
    setfillstyle(SOLID_FILL, 0);
    Gsetviewport(Rect(0, 0, maxX, maxY));
    if (need == GLYPHS_AT_ONCE)
        requireGlyphs();
}

Screen::~Screen()
{
    deleteGlyphSet(Head);
}

namespace {

const int GLYPH_NUMBERS = 256 * 64;

// What a glyph file gave: how many of its numbers could be read, and
// whether any glyph has ink (only 1 is ink).
struct GlyphsRead {
    int numbers = 0;
    int inked = 0;
};

// A number that cannot be read leaves the last one read in place, so a
// short or damaged file repeats it.
int readNumber(std::FILE* f, int* number)
{
    return std::fscanf(f, "%d", number) == 1;
}

// One glyph: 8 columns of 8 numbers, each column top to bottom, each number
// kept in its low 8 bits.
charPix* readGlyph(std::FILE* f, int code, int* number, GlyphsRead* got)
{
    charPix* glyph = new charPix;
    glyph->grama = static_cast<unsigned char>(code);
    glyph->next = nullptr;
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++) {
            got->numbers += readNumber(f, number);
            glyph->pix[u][v] = static_cast<unsigned char>(*number);
            got->inked |= glyph->pix[u][v] == 1;
        }
    return glyph;
}

// The 256 glyphs in code order, appended one after the other.
charPix* readGlyphs(std::FILE* f, GlyphsRead* got)
{
    charPix* head = nullptr;
    charPix** tail = &head;
    int number = 0;
    for (int g = 0; g < 256; g++) {
        *tail = readGlyph(f, g, &number, got);
        tail = &(*tail)->next;
    }
    return head;
}

// Why a glyph file cannot give the screen its texts; null when it can.
const char* refusal(const GlyphsRead& got)
{
    if (got.numbers == 0)
        return "it holds no number (empty, or no glyph set)";
    if (!got.inked)
        return "none of its glyphs has ink, so no text would show";
    return nullptr;
}

} // namespace

charPix* readGlyphSet(std::FILE* f)
{
    GlyphsRead got;
    return readGlyphs(f, &got);
}

void deleteGlyphSet(charPix* head)
{
    while (head) {
        charPix* next = head->next;
        delete head;
        head = next;
    }
}

// A glyph file that could show no text at all (an empty or garbage
// pix.rsc left in the current directory) is passed over for the next
// place; standard error says which file was refused and why, and which was
// taken instead or taken although it is short.
int Screen::loadGlyphs()
{
    int refused = 0;
    for (int place = 0; place < RESOURCE_PLACES; ++place) {
        std::string where;
        std::FILE* f = platform_open_resource_in("pix.rsc", place, &where);
        if (!f)
            continue;
        GlyphsRead got;
        charPix* set = readGlyphs(f, &got);
        std::fclose(f);
        if (const char* why = refusal(got)) {
            std::fprintf(stderr, "kinemax: glyph set %s refused: %s\n", where.c_str(), why);
            deleteGlyphSet(set);
            refused = 1;
            continue;
        }
        if (got.numbers < GLYPH_NUMBERS)
            std::fprintf(stderr,
                         "kinemax: glyph set %s used although short: %d of its %d numbers, "
                         "the rest repeat the last one\n",
                         where.c_str(), got.numbers, GLYPH_NUMBERS);
        else if (refused)
            std::fprintf(stderr, "kinemax: glyph set %s used instead\n", where.c_str());
        Head = set;
        return 1;
    }
    return 0;
}

void Screen::requireGlyphs()
{
    if (glyphsRead)
        return;
    if (!loadGlyphs()) {
        std::fputs("Unable to read file pix.rsc", stdout);
        platform_exit(1);
    }
    glyphsRead = 1;
}

int Screen::Gsetviewport(Rect A)
{
    setviewport(A.left, A.top, A.right, A.bottom, 1);
    return graphresult();
}

void Screen::Gsetcolor(int col)
{
    setcolor(col);
}

void Screen::Gsetfillstyle(int pat, int col)
{
    setfillstyle(pat, col);
}

void Screen::Gsetbkcolor(int col)
{
    setbkcolor(col);
}

void Screen::Gmoveto(int x1, int y1)
{
    moveto(x1, y1);
}

void Screen::Gline(int x1, int y1, int x2, int y2)
{
    line(x1, y1, x2, y2);
}

void Screen::paintLine(Point A, Point B)
{
    line(A.x, A.y, B.x, B.y);
}

void Screen::paintLine(Point A, Point B, int color)
{
    int remembered = getcolor();
    setcolor(color);
    line(A.x, A.y, B.x, B.y);
    setcolor(remembered);
}

// Points far off the screen are dropped here rather than handed to the
// library.
void Screen::paintPixel(Point A, int color)
{
    if (A.x < -2 * maxX || A.x > 2 * maxX || A.y < -2 * maxY || A.y > 2 * maxY)
        return;
    putpixel(A.x, A.y, color);
}

void Screen::paintRectangle(Rect A)
{
    rectangle(A.left, A.top, A.right, A.bottom);
}

// The whole rectangle, border pixels included. Fill style and drawing colour
// stay set to color.
void Screen::paintFill(Rect area, int color)
{
    int corners[8] = {area.left,  area.top,    area.right, area.top,
                      area.right, area.bottom, area.left,  area.bottom};
    setfillstyle(SOLID_FILL, color);
    setcolor(color);
    fillpoly(4, corners);
}

void Screen::Gfillpoly(int nump, int* polyp, int color)
{
    setfillstyle(SOLID_FILL, color);
    setcolor(color);
    fillpoly(nump, polyp);
}

void Screen::Goutcharxy(Point loc, const char* str, int color)
{
    char first[2] = {str[0], 0};
    setcolor(color);
    outtextxy(loc.x, loc.y, first);
}

// Only ink pixels are set, so the text shows on any background. Upright
// (orient nonzero) loc is the glyph's top-left corner; turned (orient 0) the
// glyph's column 0 becomes the cell's bottom row.
void Screen::Goutcharxynew(Point loc, const char* str, int color, int orient)
{
    requireGlyphs();
    unsigned char code = static_cast<unsigned char>(str[0]);
    for (charPix* glyph = Head; glyph; glyph = glyph->next) {
        if (glyph->grama != code)
            continue;
        for (int u = 0; u < 8; u++)
            for (int v = 0; v < 8; v++) {
                if (glyph->pix[u][v] != 1)
                    continue;
                if (orient)
                    putpixel(loc.x + u, loc.y + v, color);
                else
                    putpixel(loc.x + v, loc.y + 7 - u, color);
            }
    }
}

void Screen::closeGraphics()
{
    restorecrtmode();
    closegraph();
}

Mouse::Mouse() : exists(0), custom(0), customVisible(0), previousPixelColor(0), previousPoint(0, 0)
{
    if (reset()) {
        exists = 1;
        custom = 0;
        customVisible = 0;
        show();
    }
}

Mouse::~Mouse()
{
    hide();
}

int Mouse::reset()
{
    return mousedrv_reset();
}

int Mouse::show()
{
    if (!exists)
        return 0;
    if (!custom) {
        mousedrv_show();
        return 1;
    }
    if (!customVisible) {
        customVisible = 1;
        Point p;
        int buttons;
        readDriver(&p, &buttons);
        takePixel(p);
    }
    return 1;
}

int Mouse::hide()
{
    if (!exists)
        return 0;
    if (!custom) {
        mousedrv_hide();
        return 1;
    }
    if (!customVisible)
        return 0;
    customVisible = 0;
    giveBackPixel();
    return 1;
}

// In custom mode the white pixel follows the pointer on every read.
int Mouse::read(MouseStatus* status)
{
    if (!exists)
        return 0;
    readDriver(&status->position, &status->button);
    if (custom && customVisible) {
        giveBackPixel();
        takePixel(status->position);
        FullScreen whole;
        putpixel(previousPoint.x, previousPoint.y, 15);
    }
    return 1;
}

int Mouse::move(Point position)
{
    if (!exists)
        return 0;
    mousedrv_move(position.x, position.y);
    return 1;
}

void Mouse::setCustom()
{
    if (!exists || custom)
        return;
    hide();
    custom = 1;
    if (!customVisible) {
        Point p;
        int buttons;
        readDriver(&p, &buttons);
        takePixel(p);
        customVisible = 1;
    }
}

void Mouse::endCustom()
{
    if (!exists || !custom)
        return;
    custom = 0;
    if (customVisible) {
        customVisible = 0;
        giveBackPixel();
    }
    show();
}

void Mouse::readDriver(Point* p, int* buttons)
{
    mousedrv_read(&p->x, &p->y, buttons);
}

// Remembers the pixel under the custom cursor at p.
void Mouse::takePixel(Point p)
{
    FullScreen whole;
    previousPixelColor = static_cast<int>(getpixel(p.x, p.y));
    previousPoint = p;
}

void Mouse::giveBackPixel()
{
    FullScreen whole;
    putpixel(previousPoint.x, previousPoint.y, previousPixelColor);
}
