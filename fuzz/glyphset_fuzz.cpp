// Fuzzer of the glyph-set reader (readGlyphSet, what the screen reads
// pix.rsc with). The input is the file. Every input gives a set, since a
// number that cannot be read repeats the last one; what must hold:
// - the set is 256 glyphs, codes 0 to 255 in order, and nothing more;
// - written out again in the file's own layout (each glyph column by
//   column, each column top to bottom) and read back, it is the same set,
//   pixel for pixel;
// - where the input is plain decimal numbers between white space, each
//   pixel is the low 8 bits of its number in the file's order, and a short
//   file repeats its last number (0 when it has none).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plain_numbers.h"
#include "toolkit/misc.h"

namespace {

const int GLYPHS = 256;
const int NUMBERS = GLYPHS * 64;

charPix* read_text(const std::string& text)
{
    // fmemopen refuses an empty buffer; white space alone reads the same.
    const std::string file = text.empty() ? std::string(" ") : text;
    std::FILE* f = fmemopen(const_cast<char*>(file.data()), file.size(), "r");
    if (!f)
        std::abort();
    charPix* set = readGlyphSet(f);
    std::fclose(f);
    return set;
}

void check_shape(const charPix* set)
{
    int code = 0;
    for (const charPix* g = set; g; g = g->next, ++code)
        if (code >= GLYPHS || g->grama != code)
            __builtin_trap();
    if (code != GLYPHS)
        __builtin_trap();
}

std::string write_out(const charPix* set)
{
    std::string text;
    for (const charPix* g = set; g; g = g->next)
        for (int u = 0; u < 8; u++) {
            for (int v = 0; v < 8; v++)
                text += std::to_string(g->pix[u][v]) + (v < 7 ? " " : "\n");
        }
    return text;
}

bool same(const charPix* a, const charPix* b)
{
    for (; a && b; a = a->next, b = b->next)
        if (a->grama != b->grama || std::memcmp(a->pix, b->pix, sizeof a->pix) != 0)
            return false;
    return !a && !b;
}

void check_numbers(const charPix* set, const std::vector<int>& numbers)
{
    int k = 0, last = 0;
    for (const charPix* g = set; g; g = g->next)
        for (int u = 0; u < 8; u++)
            for (int v = 0; v < 8; v++, k++) {
                if (k < static_cast<int>(numbers.size()))
                    last = numbers[k];
                if (g->pix[u][v] != static_cast<unsigned char>(last)) {
                    std::fprintf(stderr, "glyph %d column %d row %d: %d, the file says %d\n",
                                 k / 64, u, v, g->pix[u][v], last & 255);
                    __builtin_trap();
                }
            }
    if (k != NUMBERS)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    charPix* set = read_text(text);
    check_shape(set);
    charPix* again = read_text(write_out(set));
    if (!same(set, again)) {
        std::fprintf(stderr, "the set written out reads back different\n");
        __builtin_trap();
    }
    std::vector<int> numbers;
    if (plain_numbers(text, &numbers))
        check_numbers(set, numbers);
    deleteGlyphSet(again);
    deleteGlyphSet(set);
    return 0;
}
