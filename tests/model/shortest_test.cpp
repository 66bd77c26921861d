// The shortest number text made without to_chars (the browser build's) is
// to_chars's, character for character: random doubles and floats over the
// whole range of exponents, and the cases where the two notations or the
// digits are close calls.
#include "model/shortest.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The expected text: without a format or precision, to_chars gives the fewest digits that read
// back as the same T, in the shorter of fixed and scientific notation.
template <class T>
std::string reference(T v)
{
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero, so the end of the text comes from r.ptr.
    return std::string(buffer, r.ptr);
}

template <class T>
std::string portable(T v)
{
    char buffer[64];
    int n = shortest_text_portable(buffer, sizeof buffer, v);
    // The returned length leaves out the terminating zero, which strlen needs to find here.
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

template <class T>
std::vector<T> edgeCases()
{
    using L = std::numeric_limits<T>;
    // 100000 is shorter as 1e+05 (5 characters against 6), while 100001 is shorter in fixed
    // notation. -T(0) keeps its sign, so its text is -0.
    return {T(0),
            -T(0),
            T(1),
            T(-1),
            T(0.1),
            T(100000),
            T(1e5) + 1,
            T(123456789),
            T(1e15),
            T(1e16),
            T(1e17),
            T(1e21),
            T(1e22),
            T(1e23),
            T(0.0001),
            T(0.00001),
            T(1.5e-7),
            T(2.5),
            T(1) / T(3),
            T(2) / T(3),
            L::max(),
            L::lowest(),
            L::min(),
            L::denorm_min(),
            L::epsilon(),
            L::infinity(),
            -L::infinity(),
            T(9007199254740993.0),
            T(-19041945938802808.0),
            T(3842387051811328.5)};
}

} // namespace

TEST(ShortestText, DoublesAreWrittenAsToCharsWritesThem)
{
    std::vector<double> values = edgeCases<double>();
    // A fixed seed repeats the same values on each run. It must not be 0, as the shifts and xors
    // below would then stay at 0.
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 50000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double v;
        // Copying the bits, not converting the number, spreads the values over the exponents;
        // patterns that are NaN or infinite are dropped next.
        std::memcpy(&v, &state, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        // Numbers of a lab's size too, where fixed notation often wins.
        values.push_back(static_cast<double>(state % 2000000) / 1024.0 - 900.0);
    }
    int wrong = 0;
    // Each mismatch is counted, but only the first ten are printed.
    for (double v : values)
        if (portable(v) != reference(v) && ++wrong <= 10)
            ADD_FAILURE() << "to_chars writes " << reference(v) << ", the portable text is "
                          << portable(v);
    EXPECT_EQ(wrong, 0);
}

TEST(ShortestText, FloatsAreWrittenAsToCharsWritesThem)
{
    std::vector<float> values = edgeCases<float>();
    // The state is 32 bits wide here, so each one fills exactly one float.
    uint32_t state = 0x9E3779B9u;
    for (int i = 0; i < 100000; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float v;
        std::memcpy(&v, &state, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
    }
    int wrong = 0;
    for (float v : values)
        if (portable(v) != reference(v) && ++wrong <= 10)
            ADD_FAILURE() << "to_chars writes " << reference(v) << ", the portable text is "
                          << portable(v);
    EXPECT_EQ(wrong, 0);
}

TEST(ShortestText, ATextIsCutToTheRoomGiven)
{
    char small[8];
    // Eight bytes hold seven characters and the zero; the result is the cut length, not that of
    // the whole text.
    int n = shortest_text_portable(small, sizeof small, 1.0 / 3.0);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(small, "0.33333");
}
