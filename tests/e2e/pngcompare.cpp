// pngcompare: compares two PNG images pixel for pixel, whatever their
// encoding. Exit status 0 when they are the same size and every pixel has
// the same colour, 1 when they differ (the first difference and the number
// of differing pixels are printed), 2 when an image cannot be read.
//   pngcompare REFERENCE.png CANDIDATE.png
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Image {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

int readImage(const char* path, Image* out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "pngcompare: %s: %s\n", path, image.message);
        return 0;
    }
    image.format = PNG_FORMAT_RGBA;
    out->width = image.width;
    out->height = image.height;
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "pngcompare: %s: %s\n", path, image.message);
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: pngcompare REFERENCE.png CANDIDATE.png\n", stderr);
        return 2;
    }
    Image a, b;
    if (!readImage(argv[1], &a) || !readImage(argv[2], &b))
        return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("size differs: %ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    long differing = 0;
    for (unsigned y = 0; y < a.height; y++)
        for (unsigned x = 0; x < a.width; x++) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) == 0)
                continue;
            if (differing++ == 0)
                std::printf("first difference at (%u, %u)\n", x, y);
        }
    if (differing) {
        std::printf("%ld pixels differ\n", differing);
        return 1;
    }
    return 0;
}
