// Fuzzer of the picture file reader (Bmp: width, height, one colour number
// per pixel, column by column). The input is the file, written to a private
// temporary directory and read and painted by a Bmp. What must hold:
// - the picture is empty or within the screen's size, with colours 0 to 15;
// - written out again in the file's layout and read back, it is the same
//   picture;
// - where the input is plain decimal numbers between white space, the size
//   is the first two when they are usable (else the picture is empty) and
//   every pixel the low four bits of its number, black where the file ends
//   early.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plain_numbers.h"
#include "platform/platform.h"
#include "toolkit/bmp.h"
#include "toolkit/view.h"

namespace {

std::string directory;

class Holder : public View {
public:
    explicit Holder(Rect r)
    {
        area = r;
        activeStyle = nonActiveStyle = NONE;
    }
};

struct Picture {
    int w = 0, h = 0;
    std::vector<int> pixels; // column by column
    bool operator==(const Picture& o) const { return w == o.w && h == o.h && pixels == o.pixels; }
};

// Reads and paints the file's text as a picture.
Picture read_picture(const std::string& text)
{
    const std::string path = directory + "/picture.BMP";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    Holder parent(Rect(0, 0, 639, 479));
    Bmp* b = new Bmp(&parent, path.c_str());
    parent.addView(b);
    Picture p;
    p.w = b->pictureWidth();
    p.h = b->pictureHeight();
    if (p.w < 0 || p.h < 0 || p.w > 640 || p.h > 640 || (p.w == 0) != (p.h == 0))
        __builtin_trap();
    for (int i = 0; i < p.w; i++)
        for (int j = 0; j < p.h; j++) {
            if (b->pixelAt(i, j) < 0 || b->pixelAt(i, j) > 15)
                __builtin_trap();
            p.pixels.push_back(b->pixelAt(i, j));
        }
    b->paintJob();
    return p;
}

std::string write_out(const Picture& p)
{
    std::string text = std::to_string(p.w) + " " + std::to_string(p.h) + "\n";
    for (int c : p.pixels)
        text += std::to_string(c) + " ";
    return text;
}

Picture expected(const std::vector<int>& n)
{
    Picture p;
    if (n.size() < 2 || n[0] <= 0 || n[1] <= 0 || n[0] > 640 || n[1] > 640)
        return p;
    p.w = n[0];
    p.h = n[1];
    for (size_t k = 0; k < static_cast<size_t>(p.w) * p.h; k++)
        p.pixels.push_back(k + 2 < n.size() ? n[k + 2] & 15 : 0);
    return p;
}

void remove_directory()
{
    std::remove((directory + "/picture.BMP").c_str());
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (directory.empty())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Picture p = read_picture(text);
    if (!(read_picture(write_out(p)) == p)) {
        std::fprintf(stderr, "the picture written out reads back different\n");
        __builtin_trap();
    }
    std::vector<int> numbers;
    if (plain_numbers(text, &numbers) && !(expected(numbers) == p)) {
        std::fprintf(stderr, "the picture is not what its numbers say\n");
        __builtin_trap();
    }
    return 0;
}
