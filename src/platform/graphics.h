// 640 x 480, 16-colour graphics stand-in with the classic BGI call set.
// Drawing goes into an in-memory framebuffer of colour numbers; a presenter
// (window or headless) shows it. Coordinates are relative to the current
// viewport and clipped to it when clipping is on.
#pragma once

// The screen's size in pixels: the framebuffer's, and every presenter's.
const int SCREEN_WIDTH = 640;
const int SCREEN_HEIGHT = 480;

enum graphics_errors { grOk = 0, grError = -11 };
enum fill_patterns { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum putimage_ops { COPY_PUT = 0 };
enum graphics_drivers { DETECT = 0 };

struct viewporttype {
    int left, top, right, bottom;
    int clip;
};

// Kept for the start-up sequence; the framebuffer needs no driver.
int registerbgidriver(void (*driver)(void));
void EGAVGA_driver(void);

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);
void restorecrtmode(void);
void closegraph(void);

void setrgbpalette(int colornum, int red, int green, int blue); // 0..63 each
int getmaxx(void);
int getmaxy(void);
int textwidth(const char* text);
int textheight(const char* text);

void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* vp);

void setcolor(int color);
int getcolor(void);
void setbkcolor(int color); // the colour EMPTY_FILL fills with
void setfillstyle(int pattern, int color);

void moveto(int x, int y);
int getx(void); // the current position, viewport-relative
int gety(void);
void line(int x1, int y1, int x2, int y2);
// The pixels that line would set for the same end points, limited to the
// rectangle (left, top)-(right, bottom) of the same coordinates and handed
// to put in drawing order; nothing is drawn. Views that keep an image of
// what they drew record their lines with it.
void line_pixels(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                 void (*put)(int x, int y, void* data), void* data);
void rectangle(int left, int top, int right, int bottom);
// Fills the inside (pixel centres within the polygon, even-odd rule) with
// the fill colour, then draws the closed outline in the drawing colour.
void fillpoly(int numpoints, const int* polypoints);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y); // not clipped; 0 off the screen
void outtextxy(int x, int y, const char* text);

// Image buffers hold a small header with the size, then one byte per pixel.
// getimage reads the screen whatever the clipping; putimage is clipped.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Direct read access to the framebuffer (presenters, screenshots, tests):
// 640 * 480 colour numbers, row by row, and the current palette as 16
// entries of 0xRRGGBB.
const unsigned char* graphics_framebuffer(void);
const unsigned* graphics_palette(void);
// Counts every change of the framebuffer or palette, so presenters redraw
// only when something changed.
unsigned long graphics_generation(void);

// Back to the state right after initgraph: black picture, standard
// palette, full-screen viewport, colour 15 (tests start from here).
void graphics_reset(void);
