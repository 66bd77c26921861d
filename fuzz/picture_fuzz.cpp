// Fuzzer of the two resource readers that take numbers from text files: the
// picture file (width, height, one colour number per pixel) and the glyph
// set pix.rsc (256 glyphs of 8 x 8 numbers). The first byte chooses the
// reader, the rest is the file. Each input is written to a private
// temporary directory; the glyph set is found there through the data
// directory, so it is fuzzed only when the current directory has no
// pix.rsc of its own.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "toolkit/bmp.h"
#include "toolkit/misc.h"
#include "toolkit/view.h"

namespace {

std::string directory;
bool glyphs_fuzzed = false;

class Holder : public View {
public:
    explicit Holder(Rect r)
    {
        area = r;
        activeStyle = nonActiveStyle = NONE;
    }
};

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A picture is read and painted; its size stays within the screen and its
// colours within the sixteen the screen has.
void picture(const std::uint8_t* data, std::size_t size)
{
    const std::string path = directory + "/picture.BMP";
    write_file(path, data, size);
    Holder parent(Rect(0, 0, 639, 479));
    Bmp* b = new Bmp(&parent, path.c_str());
    parent.addView(b);
    const int w = b->pictureWidth(), h = b->pictureHeight();
    if (w < 0 || h < 0 || w > 640 || h > 640 || (w == 0) != (h == 0))
        __builtin_trap();
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++)
            if (b->pixelAt(i, j) < 0 || b->pixelAt(i, j) > 15)
                __builtin_trap();
    b->paintJob();
}

// A glyph set is read whole: 256 glyphs, codes 0 to 255 in order.
void glyph_set(const std::uint8_t* data, std::size_t size)
{
    write_file(directory + "/pix.rsc", data, size);
    Screen* s = new Screen;
    int code = 0;
    for (charPix* g = s->Head; g; g = g->next, ++code)
        if (g->grama != code)
            __builtin_trap();
    if (code != 256)
        __builtin_trap();
    delete s;
}

void remove_directory()
{
    std::remove((directory + "/picture.BMP").c_str());
    std::remove((directory + "/pix.rsc").c_str());
    rmdir(directory.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/kinemax-picture-fuzz-XXXXXX";
    if (!mkdtemp(name))
        return 0;
    directory = name;
    std::atexit(remove_directory);
    platform_set_data_dir(directory.c_str());
    FILE* own = platform_open_resource("pix.rsc", "r");
    glyphs_fuzzed = own == nullptr;
    if (own)
        std::fclose(own);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (directory.empty() || size == 0)
        return 0;
    if (data[0] == 'G' && glyphs_fuzzed)
        glyph_set(data + 1, size - 1);
    else
        picture(data + 1, size - 1);
    return 0;
}
