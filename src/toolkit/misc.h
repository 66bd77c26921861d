// The screen and mouse layer: Screen starts the graphics, holds the glyph set
// and wraps the drawing calls; Mouse wraps the mouse driver.
#pragma once
#include <cstdio>

#include "prim.h"

struct MouseStatus;

// One 8 x 8 glyph of the glyph set; pix[u][v] is column u, row v, 1 = ink.
struct charPix {
    unsigned char grama;
    unsigned char pix[8][8];
    charPix* next;
};

// Reads a glyph set, 256 glyphs of 64 numbers, from f; a number that cannot
// be read repeats the one read last (0 at first). The caller owns the list.
charPix* readGlyphSet(std::FILE* f);
void deleteGlyphSet(charPix* head);

// When a screen reads its glyph set: at once (ending the program when
// there is none), or when it must first draw a glyph or the program says
// that it will draw. The program's own screen waits, so that a run that
// draws nothing (a batch run, --help) neither reads nor needs a glyph set.
enum GlyphNeed { GLYPHS_AT_ONCE, GLYPHS_WHEN_DRAWN };

// Coordinates are those of the current viewport unless said otherwise.
class Screen {
public:
    explicit Screen(GlyphNeed need = GLYPHS_AT_ONCE);
    // Frees the glyph set. The global screen is never destroyed: the display
    // keeps its last picture at exit.
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // 0 when the viewport was set; nonzero, viewport unchanged, when A is not
    // a valid screen rectangle.
    int Gsetviewport(Rect A);
    void Gsetcolor(int col);
    void Gsetfillstyle(int pat, int col);
    void Gsetbkcolor(int col);
    void Gmoveto(int x1, int y1);
    void Gline(int x1, int y1, int x2, int y2);
    void paintLine(Point A, Point B);
    void paintLine(Point A, Point B, int color);
    void paintPixel(Point A, int color);
    void paintRectangle(Rect A);
    void paintFill(Rect area, int color);
    void Gfillpoly(int nump, int* polyp, int color);
    void Goutcharxy(Point loc, const char* str, int color);
    // One glyph, the first character of str; orient 0 turns it a quarter
    // turn counter-clockwise.
    void Goutcharxynew(Point loc, const char* str, int color, int orient);
    void closeGraphics();

    int maxX;
    int maxY;
    int charWidthInPixels;
    int charHeightInPixels;
    charPix* Head; // the glyph set, codes 0 to 255 in order; owned

    // Reads the glyph set if it is not read yet; ends the program with
    // "Unable to read file pix.rsc" and status 1 when there is none.
    void requireGlyphs();

private:
    int glyphsRead;
    int loadGlyphs();
};

// Every operation returns at once, with result 0, while no driver answered.
class Mouse {
public:
    Mouse();
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    int reset();
    int show();
    int hide();
    // Position and buttons into status; the transition is left alone.
    int read(MouseStatus* status);
    int move(Point position);
    // The one-pixel cursor that the program draws itself.
    void setCustom();
    void endCustom();

private:
    int exists;
    int custom;
    int customVisible;
    int previousPixelColor;
    Point previousPoint;

    void readDriver(Point* p, int* buttons);
    void takePixel(Point p);
    void giveBackPixel();
};

extern Screen& theScreen;
extern Mouse& theMouse;
