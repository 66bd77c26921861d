// line_pixels names exactly the pixels line draws, and file_same_as_open
// recognises an open file under another name.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "../scratch_dir.h"
#include "platform/fileid.h"
#include "platform_fixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// data is the Pixels set handed to line_pixels. Being a set, it ignores order and keeps a repeated
// pixel once.
void collect(int x, int y, void* data)
{
    static_cast<Pixels*>(data)->insert({x, y});
}

// Counts whatever is not colour 0, so the screen must have been cleared before the line is drawn.
Pixels inked()
{
    Pixels p;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (graphics_framebuffer()[y * 640 + x] != 0)
                p.insert({x, y});
    return p;
}

using LinePixels = PlatformTest;

TEST_F(LinePixels, AreThoseLineDrawsWithinTheRectangle)
{
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {10, 10, 200, 37},    {200, 37, 10, 10},     {50, 300, 60, 20},
        {60, 20, 50, 300},    {5, 5, 5, 5},          {0, 100, 639, 100},
        {320, 0, 320, 479},   {-500, -40, 900, 700}, {30000, 5, -30000, 400},
        {100, 400, 400, 100},
    };
    // The table has lines drawn from either end, a single point, a level and an upright line, and
    // ends far off the screen.
    for (const Case& c : cases) {
        graphics_reset();
        // Clipping to the full screen matches the rectangle given to line_pixels below.
        setviewport(0, 0, 639, 479, 1);
        setcolor(15);
        line(c.x1, c.y1, c.x2, c.y2);
        Pixels drawn;
        line_pixels(c.x1, c.y1, c.x2, c.y2, 0, 0, 639, 479, collect, &drawn);
        EXPECT_EQ(drawn, inked()) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        Pixels part;
        // A smaller rectangle, its edges included, may leave out pixels but not shift the line:
        // each one named must be among those drawn.
        line_pixels(c.x1, c.y1, c.x2, c.y2, 100, 50, 300, 200, collect, &part);
        for (const auto& p : part) {
            EXPECT_TRUE(drawn.count(p));
            EXPECT_TRUE(p.first >= 100 && p.first <= 300 && p.second >= 50 && p.second <= 200);
        }
    }
}

TEST(FileIdentity, KnowsAnOpenFileUnderAnotherName)
{
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const char* dir = scratch.path().c_str();
    std::string a = scratch.file("a.dat"), link = scratch.file("b.dat");
    FILE* f = std::fopen(a.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
    EXPECT_EQ(file_same_as_open(a.c_str(), f), 1);
    EXPECT_EQ(file_same_as_open(link.c_str(), f), 1);
    EXPECT_EQ(file_same_as_open(scratch.file("./a.dat").c_str(), f), 1);
    // A path with no file, a directory and a null stream each answer 0 rather than fail.
    EXPECT_EQ(file_same_as_open(scratch.file("c.dat").c_str(), f), 0);
    EXPECT_EQ(file_same_as_open(dir, f), 0);
    EXPECT_EQ(file_same_as_open(a.c_str(), nullptr), 0);
    std::fclose(f);
}

} // namespace
