// Screenshots in the browser: the same 4-bit indexed PNG as on the desktop,
// written without a compression library (none can be had in the page's
// build), its image data in stored deflate blocks. The page is told of
// each one, with the canvas showing the same picture, so that a test can
// take the canvas as it is at that moment.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/shotdir.h"

void web_draw_now();

namespace {

EM_JS(void, page_shot, (const char* path), { KinemaxPage.shot(UTF8ToString(path)); });

unsigned crcTable(unsigned n)
{
    unsigned c = n;
    for (int k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

unsigned crc32(const std::string& bytes)
{
    static std::vector<unsigned> table;
    if (table.empty())
        for (unsigned n = 0; n < 256; ++n)
            table.push_back(crcTable(n));
    unsigned c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& s, unsigned v)
{
    s += static_cast<char>(v >> 24);
    s += static_cast<char>(v >> 16);
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}

// Length, type and data, then the CRC of type and data.
void chunk(std::string& png, const char* type, const std::string& data)
{
    put32(png, static_cast<unsigned>(data.size()));
    std::string body = std::string(type) + data;
    png += body;
    put32(png, crc32(body));
}

// A zlib stream of stored blocks (at most 65535 bytes each) and the
// Adler-32 of the data.
std::string zlibStored(const std::string& raw)
{
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    unsigned a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    return z;
}

std::string indexedPng()
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string head;
    put32(head, SCREEN_WIDTH);
    put32(head, SCREEN_HEIGHT);
    head += std::string("\x04\x03\x00\x00\x00", 5); // 4 bits, indexed, no interlace
    chunk(png, "IHDR", head);
    std::string palette;
    const unsigned* pal = graphics_palette();
    for (int i = 0; i < 16; ++i) {
        palette += static_cast<char>(pal[i] >> 16);
        palette += static_cast<char>(pal[i] >> 8);
        palette += static_cast<char>(pal[i]);
    }
    chunk(png, "PLTE", palette);
    // Each row: filter type 0, then two pixels per byte, the left one in
    // the high nibble.
    const unsigned char* fb = graphics_framebuffer();
    std::string raw;
    raw.reserve((SCREEN_WIDTH / 2 + 1) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        raw += '\0';
        for (int x = 0; x < SCREEN_WIDTH; x += 2)
            raw += static_cast<char>((fb[y * SCREEN_WIDTH + x] & 15) << 4 |
                                     (fb[y * SCREEN_WIDTH + x + 1] & 15));
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

} // namespace

int platform_screenshot(const char* path)
{
    std::FILE* f = screenshot_file(path);
    if (!f)
        return 0;
    std::string png = indexedPng();
    int ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        web_draw_now();
        page_shot(path);
    }
    return ok;
}
