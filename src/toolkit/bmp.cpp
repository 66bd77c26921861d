#include "bmp.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

// No picture of the program is larger than the screen; a larger size can
// only come from a damaged file and is not allocated.
const int MAX_PICTURE_SIDE = 640;

} // namespace

Bmp::Bmp(View* parent, const char* n) : View(parent), wdth(0), hght(0), bmp_pointer(nullptr)
{
    load(n);
    area = Rect(0, 0, parent ? parent->width() : 0, parent ? parent->height() : 0);
}

Bmp::~Bmp()
{
    delete[] bmp_pointer;
}

// A damaged file (a bad size, a missing or non-numeric pixel) leaves the
// picture as far as it was read; colour numbers are kept within the 16 the
// screen has.
void Bmp::load(const char* n)
{
    FILE* f = platform_open_resource(n, "r");
    if (!f) {
        // The name says which picture is missing, and the line ends, so
        // that the next message does not run on after it.
        std::printf("Resource for bmp not found: %s\n", n ? n : "");
        std::fflush(stdout);
        return;
    }
    int w = 0, h = 0;
    if (std::fscanf(f, "%d %d", &w, &h) == 2 && w > 0 && h > 0 && w <= MAX_PICTURE_SIDE &&
        h <= MAX_PICTURE_SIDE) {
        wdth = w;
        hght = h;
        bmp_pointer = new int[w * h]();
        for (int i = 0; i < w * h && std::fscanf(f, "%d", &bmp_pointer[i]) == 1; i++)
            bmp_pointer[i] &= 15;
    }
    std::fclose(f);
}

void Bmp::paintJob()
{
    if (!parentView)
        return;
    const int xoff = (parentView->width() - wdth) / 2;
    const int yoff = (parentView->height() - hght) / 2;
    for (int i = 0; i < wdth; i++)
        for (int j = 0; j < hght; j++)
            paintPixel(Point(area.left + xoff + i, area.top + yoff + j), pixelAt(i, j));
}
