// Costs of the graphics stand-in's calls that painting leans on: a full
// screen fill (window repaints), lines (the 3-D view), single pixels (every
// glyph), the four-strip save and restore of a window drag, and a
// screenshot.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Each benchmark does its setup before the loop, so only the loop body is timed. All draw through
// one shared graphics state (colours, fill style, viewport), so each starts with graphics_reset.
// The fill helper serves both the full-screen timing and the screenshot's backdrop.
void fill(int l, int t, int r, int b, int c)
{
    int pts[] = {l, t, r, t, r, b, l, b};
    setfillstyle(SOLID_FILL, c);
    // fillpoly outlines in the drawing colour, so without this the border would keep an earlier
    // one.
    setcolor(c);
    fillpoly(4, pts);
}

void BM_FullScreenFill(benchmark::State& state)
{
    graphics_reset();
    int c = 0;
    for (auto _ : state)
        fill(0, 0, 639, 479, ++c & 15);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FullScreenFill);

void BM_Line(benchmark::State& state)
{
    graphics_reset();
    int i = 0;
    for (auto _ : state) {
        setcolor(++i & 15);
        line(0, i % 480, 639, 479 - i % 480);
    }
}
BENCHMARK(BM_Line);

void BM_FarClippedLine(benchmark::State& state)
{
    graphics_reset();
    // The line below follows y = x + 1000, so it misses this 100 by 100 viewport entirely.
    setviewport(100, 100, 199, 199, 1);
    for (auto _ : state)
        line(-30000, -29000, 30000, 31000);
}
BENCHMARK(BM_FarClippedLine);

void BM_GlyphOfPixels(benchmark::State& state)
{
    graphics_reset();
    for (auto _ : state)
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v)
                putpixel(100 + u, 100 + v, (u + v) & 15);
}
BENCHMARK(BM_GlyphOfPixels);

void BM_DragStrips(benchmark::State& state)
{
    graphics_reset();
    const int L = 50, T = 40, R = 450, B = 340;
    // Top and bottom run from x 51 to 449, leaving the corners to the sides, so no pixel is saved
    // twice.
    const int strips[4][4] = {
        {L + 1, T, R - 1, T}, {L + 1, B, R - 1, B}, {L, T, L, B}, {R, T, R, B}};
    std::vector<unsigned char> saved[4];
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            const int* s = strips[i];
            saved[i].resize(imagesize(s[0], s[1], s[2], s[3]));
            // Must come before line, which overwrites these pixels.
            getimage(s[0], s[1], s[2], s[3], saved[i].data());
            line(s[0], s[1], s[2], s[3]);
        }
        for (int i = 0; i < 4; ++i)
            putimage(strips[i][0], strips[i][1], saved[i].data(), COPY_PUT);
    }
}
BENCHMARK(BM_DragStrips);

void BM_Screenshot(benchmark::State& state)
{
    graphics_reset();
    // Forty bars of 16 columns cover the width: the last spans 624 to 639.
    for (int i = 0; i < 40; ++i)
        fill(i * 16, 0, i * 16 + 15, 479, i & 15);
    for (auto _ : state)
        platform_screenshot("/tmp/kx_bench_shot.png");
}
BENCHMARK(BM_Screenshot);

} // namespace

BENCHMARK_MAIN();
