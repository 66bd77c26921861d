// The formula functions' results on many arguments, written as raw doubles
// so that the desktop build and the browser build (run under Node) can be
// compared bit for bit (tools/web-maths.sh). The arguments come from a
// fixed generator of this file's own, the same in both builds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

uint64_t state = 0x9E3779B97F4A7C15ull;

// A double uniform in [lo, hi), from 53 random bits (xorshift64*).
double uniform(double lo, double hi)
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    uint64_t bits = (state * 0x2545F4914F6CDD1Dull) >> 11;
    return lo + (hi - lo) * (static_cast<double>(bits) / 9007199254740992.0);
}

// Positive arguments from 2^-40 to 2^40, made exactly (no library
// function of their own); one draw after the other, as the order in which
// a call's arguments are evaluated differs between the compilers.
double positive()
{
    double m = uniform(1, 2);
    int e = static_cast<int>(uniform(-40, 40));
    return std::ldexp(m, e);
}

const int COUNT = 200000;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: web-maths OUT\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    auto put = [&](double v) { std::fwrite(&v, sizeof v, 1, out); };
    // One block of COUNT results per line of tools/web-maths.sh's table.
    for (int i = 0; i < COUNT; ++i)
        put(std::sin(uniform(-10, 10)));
    for (int i = 0; i < COUNT; ++i)
        put(std::cos(uniform(-10, 10)));
    for (int i = 0; i < COUNT; ++i)
        put(std::tan(uniform(-10, 10)));
    for (int i = 0; i < COUNT; ++i)
        put(std::exp(uniform(-50, 50)));
    for (int i = 0; i < COUNT; ++i)
        put(std::log(positive()));
    for (int i = 0; i < COUNT; ++i)
        put(std::log10(positive()));
    for (int i = 0; i < COUNT; ++i)
        put(std::fabs(uniform(-1e6, 1e6)));
    for (int i = 0; i < COUNT; ++i)
        put(std::sqrt(uniform(0, 1e6)));
    const double exponents[] = {2, 3, 0.5, 1.5, -1.5, -0.25};
    for (double k : exponents)
        for (int i = 0; i < COUNT; ++i)
            put(std::pow(uniform(0, 1e4), k));
    for (int i = 0; i < COUNT; ++i) {
        double b = uniform(0, 100);
        double k = uniform(-4, 4);
        put(std::pow(b, k));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
