/*
 * Turns a float or double into the shortest decimal text that reads back unchanged. The
 * shortest_text pair uses floating-point to_chars where the library has it and otherwise falls
 * back on the routine behind the portable pair. That routine finds the fewest digits by printing
 * and reading back, then keeps the shorter of two layouts.
 */
#include "model/shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The unused second argument picks the overload, so a float is read back by strtof at its own
// precision, where fewer digits suffice.
double readBack(const char* text, double)
{
    return std::strtod(text, nullptr);
}

float readBack(const char* text, float)
{
    return std::strtof(text, nullptr);
}

// The fewest significant digits that read back as the same number, in
// fixed or scientific notation, whichever is shorter (fixed when both are
// as long); a whole number in fixed notation is written exactly, being as
// long as its digits padded with zeros and closer.
template <class T>
int portable(char* out, size_t size, T value)
{
    // With this many digits an IEEE float or double survives the round trip, so the last count
    // needs no test.
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    const double v = static_cast<double>(value);
    char sci[64];
    int digits = 1;
    for (; digits < most; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        if (readBack(sci, value) == value)
            break;
    }
    // If the loop ran out, sci still holds one digit too few; NaN also ends here, since it equals
    // nothing.
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    std::string text;
    if (!std::isfinite(v)) {
        text = sci;
    } else {
        std::string s(sci);
        size_t e = s.find('e');
        int exponent = std::atoi(s.c_str() + e + 1);
        std::string mantissa = s.substr(0, e), sign;
        if (mantissa[0] == '-') {
            sign = "-";
            mantissa.erase(0, 1);
        }
        std::string d = mantissa.substr(0, 1) + (mantissa.size() > 2 ? mantissa.substr(2) : "");
        int n = static_cast<int>(d.size());
        std::string fixed;
        if (exponent >= n - 1) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
            fixed = whole;
        } else if (exponent >= 0) {
            fixed = d.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    d.substr(static_cast<size_t>(exponent + 1));
        } else {
            // For 0.00015 the digits are 15 and the exponent -4, so three zeros go in; both
            // layouts take seven characters and fixed wins.
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        std::string scientific = d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + tail;
        text = sign + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<int>(length);
}

template <class T>
int shortest(char* out, size_t size, T value)
{
#if __cpp_lib_to_chars >= 201611L
    // The last byte is held back for the NUL, which to_chars does not write.
    std::to_chars_result r = std::to_chars(out, out + size - 1, value);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - out);
#else
    return portable(out, size, value);
#endif
}

} // namespace

int shortest_text(char* out, size_t size, double value)
{
    return shortest(out, size, value);
}

int shortest_text(char* out, size_t size, float value)
{
    return shortest(out, size, value);
}

int shortest_text_portable(char* out, size_t size, double value)
{
    return portable(out, size, value);
}

int shortest_text_portable(char* out, size_t size, float value)
{
    return portable(out, size, value);
}
