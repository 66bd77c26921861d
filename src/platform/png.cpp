// Screenshots as 4-bit indexed PNG, so the colour numbers survive exactly,
// and the matching reader for tests.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/shotdir.h"

namespace {

// Two pixels per byte, the left one in the high nibble.
std::vector<unsigned char> packRows()
{
    const unsigned char* fb = graphics_framebuffer();
    std::vector<unsigned char> rows(SCREEN_WIDTH / 2 * SCREEN_HEIGHT);
    // Masking with 15 keeps a stray high bit out of the neighbouring pixel: colours 3 and 12
    // become 0x3C. Stepping by two relies on an even screen width, so that each row starts on a
    // byte of its own.
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i += 2)
        rows[i / 2] = static_cast<unsigned char>((fb[i] & 15) << 4 | (fb[i + 1] & 15));
    return rows;
}

// Errors end the call through its setjmp, without messages of libpng's own.
void quietError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler never returns; the jump lands in the setjmp of
    // whichever function made the failing call.
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

// Leaves f open on success and failure alike; closing it is the caller's job.
bool writePng(std::FILE* f, std::vector<unsigned char>& rows)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when armed; an error in a later libpng call comes back here with 1, so both
    // structs are freed in one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    const unsigned* pal = graphics_palette();
    // The casts keep the low eight bits: 0xAA5500 shifted right by 8 is 0xAA55, stored as green
    // 0x55.
    for (int i = 0; i < 16; ++i)
        colours[i] = {static_cast<png_byte>(pal[i] >> 16), static_cast<png_byte>(pal[i] >> 8),
                      static_cast<png_byte>(pal[i])};
    png_set_PLTE(png, info, colours, 16);
    std::vector<png_bytep> rowPointers(SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        rowPointers[y] = &rows[y * SCREEN_WIDTH / 2];
    png_set_rows(png, info, rowPointers.data());
    // The rows are already packed to the depth of 4 declared in the header, so no transform is
    // asked for.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Frees the libpng structs on every return from the reader, including those made after an error
// jump.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

} // namespace

int platform_screenshot(const char* path)
{
    std::FILE* f = screenshot_file(path);
    if (!f)
        return 0;
    std::vector<unsigned char> rows = packRows();
    bool ok = writePng(f, rows);
    // fclose comes first so that the file is closed even after a failed write; its own result
    // catches buffered data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

int platform_read_png(const char* path, unsigned char* pixels, unsigned long capacity, int* width,
                      int* height, unsigned* palette)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    PngReader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info || setjmp(png_jmpbuf(r.png))) {
        std::fclose(f);
        return 0;
    }
    png_init_io(r.png, f);
    png_read_info(r.png, r.info);
    png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    // Checked before anything is stored in pixels, which receives one byte per pixel.
    if (png_get_color_type(r.png, r.info) != PNG_COLOR_TYPE_PALETTE ||
        static_cast<unsigned long>(w) * h > capacity) {
        std::fclose(f);
        return 0;
    }
    png_set_packing(r.png); // one colour number per byte whatever the depth
    // Must follow png_set_packing and precede the image read, so that the row layout accounts for
    // the unpacking.
    png_read_update_info(r.png, r.info);
    std::vector<png_bytep> rowPointers(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rowPointers[y] = pixels + static_cast<unsigned long>(y) * w;
    png_read_image(r.png, rowPointers.data());
    if (palette) {
        png_colorp colours = nullptr;
        int n = 0;
        png_get_PLTE(r.png, r.info, &colours, &n);
        // Slots beyond the file's palette become 0, and entries past the sixteenth are ignored.
        for (int i = 0; i < 16; ++i)
            palette[i] = i < n ? static_cast<unsigned>(colours[i].red) << 16 |
                                     static_cast<unsigned>(colours[i].green) << 8 | colours[i].blue
                               : 0;
    }
    std::fclose(f);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return 1;
}
