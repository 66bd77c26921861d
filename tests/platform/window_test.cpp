// The real window under Xvfb: what it shows is the framebuffer scaled, the
// cursor is drawn over the picture and not into it, and synthetic X input
// reaches the program as keys and mouse readings.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform_fixture.h"

namespace {

// An X window dump in ZPixmap format, decoded into 0xRRGGBB pixels.
struct Xwd {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;

    bool load(const std::string& path)
    {
        std::string b = slurp(path);
        if (b.size() < 100)
            return false;
        auto be = [&](size_t field) {
            size_t o = 4 * field;
            return static_cast<unsigned>(static_cast<unsigned char>(b[o])) << 24 |
                   static_cast<unsigned>(static_cast<unsigned char>(b[o + 1])) << 16 |
                   static_cast<unsigned>(static_cast<unsigned char>(b[o + 2])) << 8 |
                   static_cast<unsigned char>(b[o + 3]);
        };
        unsigned headerSize = be(0), format = be(2), w = be(4), h = be(5), byteOrder = be(7),
                 bpp = be(11), stride = be(12), ncolors = be(19);
        if (format != 2 || bpp != 32)
            return false;
        size_t data = headerSize + 12 * ncolors;
        if (b.size() < data + static_cast<size_t>(stride) * h)
            return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        pixels.resize(static_cast<size_t>(w) * h);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const unsigned char* p =
                    reinterpret_cast<const unsigned char*>(&b[data + y * stride + 4 * x]);
                unsigned v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24)
                                            : (p[3] | p[2] << 8 | p[1] << 16 | p[0] << 24);
                pixels[y * w + x] = v & 0xFFFFFF;
            }
        return true;
    }
};

bool have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class RealWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!have("xvfb-run") || !have("xdotool") || !have("xwd"))
            return;
        scratch.reset(new ScratchDir);
        if (scratch->path().empty())
            return;
        out = scratch->path();
        // CTest starts the cases of this suite side by side, each with its
        // own X server; xvfb-run -a alone can hand two of them the same
        // display number, so each starts its search at a number of its own.
        std::string cmd = "timeout 120 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                          " -s '-screen 0 1400x1100x24' " + std::string(KX_WINDOW_SESSION) + " " +
                          KX_WINDOW_PROBE + " " + out + " >" + out + "/session.out 2>&1";
        ran = std::system(cmd.c_str()) == 0;
        int w = 0, h = 0;
        frame.resize(640 * 480);
        loaded = platform_read_png((out + "/frame.png").c_str(), frame.data(), frame.size(), &w, &h,
                                   palette);
    }
    static void TearDownTestSuite()
    {
        if (scratch && std::getenv("KX_KEEP_WINDOW_OUTPUT"))
            scratch->keep();
        scratch.reset();
    }
    void SetUp() override
    {
        // The test command installs the X tools, so in CI their absence is
        // a fault of the set-up, not a reason to skip.
        if (out.empty() && std::getenv("CI"))
            FAIL() << "xvfb-run, xdotool or xwd is missing";
        if (out.empty())
            GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing";
        ASSERT_TRUE(ran) << slurp(out + "/session.out");
        ASSERT_TRUE(loaded);
    }

    // Compares a capture with the framebuffer at the window's integer
    // scale, centred; returns the number of differing window pixels and
    // leaves them in *where.
    static int differences(const Xwd& x, std::vector<std::pair<int, int>>* where)
    {
        int s = std::min(x.width / 640, x.height / 480);
        int ox = (x.width - 640 * s) / 2, oy = (x.height - 480 * s) / 2;
        int n = 0;
        for (int y = 0; y < x.height; ++y)
            for (int xx = 0; xx < x.width; ++xx) {
                int fx = (xx - ox) / s, fy = (y - oy) / s;
                bool in = xx >= ox && y >= oy && fx < 640 && fy < 480;
                unsigned want = in ? palette[frame[fy * 640 + fx]] : 0;
                if (x.pixels[y * x.width + xx] != want) {
                    ++n;
                    if (where)
                        where->push_back({fx, fy});
                }
            }
        return n;
    }

    static std::unique_ptr<ScratchDir> scratch; // the session's output, for the whole suite
    static std::string out;
    static bool ran, loaded;
    static std::vector<unsigned char> frame;
    static unsigned palette[16];
};

std::unique_ptr<ScratchDir> RealWindow::scratch;
std::string RealWindow::out;
bool RealWindow::ran = false, RealWindow::loaded = false;
std::vector<unsigned char> RealWindow::frame;
unsigned RealWindow::palette[16];

TEST_F(RealWindow, ShowsTheFramebufferScaledExactly)
{
    Xwd x;
    ASSERT_TRUE(x.load(out + "/hidden.xwd"));
    EXPECT_EQ(x.width, 1280);
    EXPECT_EQ(x.height, 960);
    EXPECT_EQ(differences(x, nullptr), 0);
}

TEST_F(RealWindow, DrawsTheCursorOverThePictureOnly)
{
    Xwd x;
    ASSERT_TRUE(x.load(out + "/cursor.xwd"));
    std::vector<std::pair<int, int>> where;
    EXPECT_GT(differences(x, &where), 20) << "the cursor shows in the window";
    for (auto& p : where) {
        EXPECT_GE(p.first, 150);
        EXPECT_LT(p.first, 150 + 12);
        EXPECT_GE(p.second, 120);
        EXPECT_LT(p.second, 120 + 18);
    }
    std::vector<unsigned char> exitFrame(640 * 480);
    int w, h;
    ASSERT_TRUE(platform_read_png((out + "/exit.png").c_str(), exitFrame.data(), exitFrame.size(),
                                  &w, &h, nullptr));
    EXPECT_EQ(exitFrame, frame) << "the framebuffer never holds the cursor";
}

TEST_F(RealWindow, SyntheticInputArrivesAsKeysAndReadings)
{
    std::vector<std::string> want = {
        "mouse 320 240 0", "mouse 100 50 0", "mouse 100 50 1",  "mouse 100 50 0", "mouse 100 50 2",
        "mouse 100 50 0",  "key 65 0",       "key 98 0",        "key 49 0",       "key 0 72",
        "key 0 71",        "key 0 71",       "key 13 0",        "key 8 0",        "key 9 0",
        "key 0 15",        "key 83 0",       "mouse 150 120 0", "key 87 0",       "mouse 300 200 0",
        "key 27 0",
    };
    std::istringstream log(slurp(out + "/input.log"));
    std::vector<std::string> got;
    for (std::string line; std::getline(log, line);)
        got.push_back(line);
    EXPECT_EQ(got, want);
}

// The recording of the live session, replayed headless, gives the program
// the same readings in the same order.
TEST_F(RealWindow, RecordedSessionReplaysHeadless)
{
    std::string replay = out + "/replay";
    ASSERT_EQ(std::system(("mkdir -p '" + replay + "'").c_str()), 0);
    std::string cmd = std::string(KX_WINDOW_PROBE) + " " + replay + " --headless --script " + out +
                      "/session.rec >" + replay + "/probe.out 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(replay + "/probe.out");
    EXPECT_EQ(slurp(replay + "/input.log"), slurp(out + "/input.log"))
        << slurp(out + "/session.rec");
}

TEST_F(RealWindow, MovingThePointerWarpsTheSystemPointer)
{
    int wx = 0, wy = 0, px = 0, py = 0;
    std::istringstream(slurp(out + "/geometry")) >> wx >> wy;
    std::string p = slurp(out + "/pointer");
    ASSERT_EQ(std::sscanf(p.c_str(), "X=%d Y=%d", &px, &py), 2) << p;
    EXPECT_EQ((px - wx) / 2, 300);
    EXPECT_EQ((py - wy) / 2, 200);
    EXPECT_EQ(slurp(out + "/status"), "0\n");
}

} // namespace
