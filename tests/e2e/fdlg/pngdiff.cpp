// pngdiff REFERENCE SHOT: exits 0 when both PNGs have the same size, palette
// and pixels; otherwise says where they first differ and exits 1.
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    unsigned palette[16] = {};
    // Fixed room for 640 x 480 one-byte pixels; load hands this size to the reader along with the
    // buffer.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(640 * 480);
};

int load(const char* path, Image* im)
{
    if (platform_read_png(path, im->pixels.data(), im->pixels.size(), &im->width, &im->height,
                          im->palette))
        return 1;
    std::printf("cannot read %s\n", path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Image a, b;
    // A wrong argument count or an unreadable image exits with 2, which keeps it apart from a real
    // difference, 1.
    if (argc != 3 || !load(argv[1], &a) || !load(argv[2], &b))
        return 2;
    // Sizes must match before the pixel loop, which uses one index and a's dimensions for both
    // images.
    if (a.width != b.width || a.height != b.height) {
        std::printf("size %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    for (int i = 0; i < 16; i++)
        if (a.palette[i] != b.palette[i]) {
            std::printf("palette entry %d: %06x against %06x\n", i, a.palette[i], b.palette[i]);
            return 1;
        }
    long differing = 0;
    int first = -1;
    // Each mismatch raises the count, but first is set only when the count was still 0.
    for (int i = 0; i < a.width * a.height; i++)
        if (a.pixels[i] != b.pixels[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return 0;
    // Pixels lie row by row: at width 640, index 1283 is (3, 2).
    std::printf("%ld pixels differ, the first at (%d, %d): colour %d against %d\n", differing,
                first % a.width, first / a.width, a.pixels[first], b.pixels[first]);
    return 1;
}
