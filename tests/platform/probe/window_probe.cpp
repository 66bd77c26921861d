// A small program with the application's loop shape: it draws a known
// picture, then reads the keyboard and the mouse once per pass and logs
// what it read. The window test and tools/idle-cpu.sh run it under Xvfb.
//
// usage: window_probe OUTDIR [platform options]
//   OUTDIR/frame.png  the framebuffer, written once the picture is drawn
//   OUTDIR/ready      appears after the first passes (the window shows)
//   OUTDIR/input.log  "key A S" and "mouse X Y B" lines as they are read
//   OUTDIR/exit.png   the framebuffer again when Escape arrives
// Keys: S shows the cursor, H hides it, W puts the pointer at (300, 200),
// Escape ends the program.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"

namespace {

void drawPicture()
{
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setrgbpalette(5, 20, 20, 0);
    for (int c = 0; c < 16; ++c) {
        int pts[] = {c * 40, 0, c * 40 + 39, 0, c * 40 + 39, 59, c * 40, 59};
        setfillstyle(SOLID_FILL, c);
        setcolor(c);
        fillpoly(4, pts);
    }
    setcolor(15);
    for (int i = 0; i < 40; ++i)
        line(i * 16, 70, 639 - i * 16, 479);
    setcolor(14);
    rectangle(200, 200, 439, 329);
    outtextxy(210, 210, "KINEMAX window probe");
    for (int x = 0; x < 640; x += 2)
        putpixel(x, 479, 12);
}

void logLine(std::FILE* log, const std::string& s)
{
    std::fprintf(log, "%s\n", s.c_str());
    std::fflush(log);
}

void onKey(std::FILE* log, int a, int s)
{
    logLine(log, "key " + std::to_string(a) + " " + std::to_string(s));
    if (a == 'S')
        mousedrv_show();
    if (a == 'H')
        mousedrv_hide();
    if (a == 'W')
        mousedrv_move(300, 200);
}

} // namespace

int main(int argc, char** argv)
{
    if (!platform_configure(&argc, argv) || argc < 2)
        return 2;
    std::string out = argv[1];
    drawPicture();
    mousedrv_reset();
    platform_screenshot((out + "/frame.png").c_str());
    std::FILE* log = std::fopen((out + "/input.log").c_str(), "w");
    if (!log)
        return 2;
    int lx = -1, ly = -1, lb = -1;
    for (unsigned long pass = 1;; ++pass) {
        if (pass == 20)
            std::fclose(std::fopen((out + "/ready").c_str(), "w"));
        if (kbhit()) {
            int a = getch(), s = a == 0 ? getch() : 0;
            onKey(log, a, s);
            if (a == 27)
                return platform_screenshot((out + "/exit.png").c_str()) ? 0 : 3;
        } else {
            int x, y, b;
            mousedrv_read(&x, &y, &b);
            if (x != lx || y != ly || b != lb)
                logLine(log, "mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
                                 std::to_string(b));
            lx = x;
            ly = y;
            lb = b;
        }
        platform_pass();
    }
}
