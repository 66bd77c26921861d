// Screenshots, resource lookup and the glyph sets in data/.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform/files.h"
#include "platform/mousedrv.h"
#include "platform_fixture.h"

namespace {

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next call reads it.
void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs each test in a fresh temporary directory.
class InTempDir : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home = here;
        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // Tests point the data directory into the scratch tree, and the setting would otherwise
        // outlast that tree.
        platform_set_data_dir(nullptr);
        // EXPECT rather than ASSERT, so that the base class's TearDown still runs when the move
        // back fails.
        EXPECT_EQ(chdir(home.c_str()), 0);
        PlatformTest::TearDown();
    }
    ScratchDir scratch;
    std::string home, dir; // dir: the scratch directory, current during the test
};

using Screenshot = InTempDir;
using Resource = InTempDir;

// Sixteen bars of 40 columns, one for each colour, fill the width of 640: bar 15 covers columns
// 600 to 639. The changed palette entry keeps a file written with the start-up colours from
// passing.
void drawScene()
{
    setrgbpalette(5, 20, 20, 0);
    for (int c = 0; c < 16; ++c) {
        int pts[] = {c * 40, 100, c * 40 + 39, 100, c * 40 + 39, 300, c * 40, 300};
        setfillstyle(SOLID_FILL, c);
        setcolor(c);
        fillpoly(4, pts);
    }
    setcolor(15);
    line(0, 0, 639, 479);
    outtextxy(10, 10, "screenshot");
}

TEST_F(Screenshot, IsAFourBitIndexedPngOfTheFramebuffer)
{
    drawScene();
    ASSERT_TRUE(platform_screenshot("shot.png"));
    std::string bytes = slurp("shot.png");
    // The signature's 8 bytes and the header chunk's 25 make 33. The chunk's data starts at 16,
    // after its length and type, and width and height take 8 bytes, so the bit depth is at 24 and
    // the colour type at 25.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes[24], 4) << "bit depth";
    EXPECT_EQ(bytes[25], 3) << "palette colour type";
    std::vector<unsigned char> back(640 * 480);
    unsigned pal[16];
    int w = 0, h = 0;
    ASSERT_TRUE(platform_read_png("shot.png", back.data(), back.size(), &w, &h, pal));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(back, snapshot());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pal[i], graphics_palette()[i]) << i;
}

TEST_F(Screenshot, ScriptScreenshotsAreByteIdenticalAcrossRuns)
{
    std::string shots[2];
    for (std::string& shot : shots) {
        // Both runs must start from the same screen and the same platform state for their files to
        // be comparable.
        graphics_reset();
        platform_reset();
        drawScene();
        ASSERT_TRUE(platform_load_script("move 3 3\nscreenshot same.png\n", "t"));
        // The script is played as the loop passes, so five rounds are given for its two commands.
        for (int i = 0; i < 5; ++i) {
            int x, y, b;
            mousedrv_read(&x, &y, &b);
            platform_pass();
        }
        shot = slurp("same.png");
        // Otherwise a second run that wrote nothing would have the first run's file compared with
        // itself.
        std::remove("same.png");
    }
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
}

TEST_F(Screenshot, UnwritablePathFailsAndUnreadableFilesAreRefused)
{
    EXPECT_FALSE(platform_screenshot("no/such/dir/x.png"));
    spit("not.png", "plain text");
    unsigned char buf[16];
    int w, h;
    EXPECT_FALSE(platform_read_png("not.png", buf, sizeof buf, &w, &h, nullptr));
    EXPECT_FALSE(platform_read_png("missing.png", buf, sizeof buf, &w, &h, nullptr));
    // The file is valid, so the refusal has to come from its 307200 pixels against a buffer of 16.
    ASSERT_TRUE(platform_screenshot("big.png"));
    EXPECT_FALSE(platform_read_png("big.png", buf, sizeof buf, &w, &h, nullptr))
        << "a picture larger than the buffer is refused";
}

// A directory set for screenshots takes the relative names, held open:
// renamed meanwhile, or of a name that holds a line end, it still takes
// them. Absolute names go where they say; no directory, the current one.
TEST_F(Screenshot, RelativeNamesGoToTheDirectoryHeldOpen)
{
    // The second line of the name reads like a script command, so a name pasted into script text
    // would be split there.
    std::string shots = dir + "/x\nwait 9";
    ASSERT_EQ(mkdir(shots.c_str(), 0755), 0);
    ASSERT_TRUE(platform_set_screenshot_dir(shots.c_str()));
    // The old path now leads nowhere; 1.png can reach moved/ through the held directory alone.
    ASSERT_EQ(rename(shots.c_str(), (dir + "/moved").c_str()), 0);
    EXPECT_TRUE(platform_screenshot("1.png"));
    EXPECT_TRUE(platform_screenshot((dir + "/absolute.png").c_str()));
    // A failed set also lets go of the former directory: 2.png is expected in the current one, not
    // in moved/.
    EXPECT_FALSE(platform_set_screenshot_dir((dir + "/none").c_str()));
    EXPECT_TRUE(platform_screenshot("2.png"));
    ASSERT_TRUE(platform_set_screenshot_dir(nullptr));
    EXPECT_TRUE(platform_screenshot("3.png"));
    for (const char* made : {"moved/1.png", "absolute.png", "2.png", "3.png"})
        EXPECT_EQ(access((dir + "/" + made).c_str(), F_OK), 0) << made;
}

TEST_F(Resource, CurrentDirectoryFirstThenTheDataDirectory)
{
    ASSERT_EQ(system("mkdir data"), 0);
    spit("data/both.txt", "data");
    spit("data/only.txt", "only");
    // Asked for below as MIXED.bmp: the lookup in the data directory ignores case.
    spit("data/Mixed.BMP", "mixed");
    // both.txt exists in two places with different text, so what is read tells which was opened.
    spit("both.txt", "here");
    platform_set_data_dir((dir + "/data").c_str());
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"both.txt", "here"},
        {"only.txt", "only"},
        {"MIXED.bmp", "mixed"},
        {"none.txt", nullptr},
    };
    for (const Case& c : cases) {
        std::FILE* f = platform_open_resource(c.name, "r");
        if (!c.want) {
            EXPECT_EQ(f, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.name;
        char buf[16] = {0};
        EXPECT_GT(std::fread(buf, 1, sizeof buf - 1, f), 0u);
        std::fclose(f);
        EXPECT_STREQ(buf, c.want) << c.name;
    }
}

// Only regular files are resources: a FIFO would hang the open for ever and
// a directory read as empty. Either counts as no file there, so the lookup
// goes on to the data directory.
TEST_F(Resource, WhatIsNotARegularFileIsPassedOver)
{
    // pix.rsc is a FIFO here with a regular file behind it in data/. The others have no regular
    // file to fall back on, and gone.txt is a FIFO in data/ itself.
    ASSERT_EQ(system("mkdir data here.rsc && mkfifo pix.rsc pipe.BMP && mkfifo data/gone.txt"), 0);
    spit("data/pix.rsc", "glyphs");
    platform_set_data_dir((dir + "/data").c_str());
    alarm(20); // a hanging open ends the test instead of the suite's time
    std::FILE* f = platform_open_resource("pix.rsc", "r");
    ASSERT_NE(f, nullptr);
    char buf[16] = {0};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf - 1, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(buf, "glyphs");
    for (const char* name : {"pipe.BMP", "here.rsc", "gone.txt", "./pipe.BMP"})
        EXPECT_EQ(platform_open_resource(name, "r"), nullptr) << name;
    // A pending alarm would kill the process during a later test.
    alarm(0);
}

// A file to be written over: made when missing, emptied when it is a
// regular file, and anything else refused at once and left as it was.
TEST_F(Resource, OnlyARegularFileIsCreatedOrWrittenOver)
{
    ASSERT_EQ(system("mkdir sub && mkfifo pipe"), 0);
    // Longer than the new text, so a file not emptied first would show the old tail.
    spit("old.txt", "a longer old text");
    for (const char* name : {"new.txt", "old.txt"}) {
        std::FILE* f = file_create_regular(name);
        ASSERT_NE(f, nullptr) << name;
        std::fputs("new", f);
        std::fclose(f);
        EXPECT_EQ(slurp(name), "new") << name;
    }
    alarm(20); // a hanging open ends the test instead of the suite's time
    // Cleared so that the value checked cannot be left from earlier. ENXIO is what a non-blocking
    // open for writing gives on a FIFO nobody reads; a blocking one would wait for a reader.
    errno = 0;
    EXPECT_EQ(file_create_regular("pipe"), nullptr);
    EXPECT_EQ(errno, ENXIO); // no reader
    alarm(0);
    EXPECT_EQ(file_create_regular("sub"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(file_create_regular("/dev/null"), nullptr);
    EXPECT_EQ(file_create_regular("none/x.txt"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Resource, WritingAndPathsStayWhereTheyAreGiven)
{
    ASSERT_EQ(system("mkdir data"), 0);
    spit("data/kinema.srt", "old");
    platform_set_data_dir((dir + "/data").c_str());
    // Opening for writing does not search: the file is made in the current directory though data/
    // has that name.
    std::FILE* f = platform_open_resource("kinema.srt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(slurp("kinema.srt"), "new");
    EXPECT_EQ(slurp("data/kinema.srt"), "old");
    EXPECT_EQ(platform_open_resource("sub/only.txt", "r"), nullptr);
}

TEST_F(Resource, TheBuiltInDataDirectoryHasTheGlyphSet)
{
    // No data directory is set and the scratch directory is empty, so the file must come from the
    // default one.
    std::FILE* f = platform_open_resource("pix.rsc", "r");
    ASSERT_NE(f, nullptr) << "looked in " << platform_data_dir();
    std::fclose(f);
}

// The glyph sets, read as the screen reads them: 256 glyphs of 8 columns
// of 8 numbers.
struct GlyphSet {
    unsigned char pix[256][8][8];
    int numbers = 0, nonBinary = 0;

    explicit GlyphSet(const std::string& path)
    {
        std::ifstream in(path);
        for (int v; in >> v; ++numbers) {
            // Numbers past the array are counted but not stored. Number 1000, for example, goes to
            // pix[15][5][0], as 15 * 64 + 5 * 8 = 1000.
            if (numbers < 16384)
                pix[numbers / 64][numbers / 8 % 8][numbers % 8] = static_cast<unsigned char>(v);
            // Tests the int as read: 256 would be stored as 0, yet counts as non-binary.
            nonBinary += v != 0 && v != 1;
        }
    }
    int ink(int g) const
    {
        int n = 0;
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v)
                n += pix[g][u][v] == 1;
        return n;
    }
    bool same(int g, const GlyphSet& o, int h) const
    {
        return std::memcmp(pix[g], o.pix[h], 64) == 0;
    }
};

const std::string DATA = std::string(KX_SOURCE_DIR) + "/data/";

TEST(Glyphs, BothSetsHoldExactly16384Ones)
{
    for (const char* name : {"pix.rsc", "pix-greek.rsc"}) {
        GlyphSet s(DATA + name);
        // 16384 is 256 * 8 * 8; a file that cannot be opened gives 0 and fails here.
        EXPECT_EQ(s.numbers, 16384) << name;
        EXPECT_EQ(s.nonBinary, 0) << name;
    }
}

TEST(Glyphs, LatinSetCarriesTextAndTheWindowSymbols)
{
    GlyphSet s(DATA + "pix.rsc");
    for (int g = 33; g < 127; ++g)
        EXPECT_GT(s.ink(g), 0) << "code " << g;
    EXPECT_EQ(s.ink(' '), 0);
    const int symbols[] = {7, 8, 9, 16, 17, 30, 31};
    for (int a : symbols) {
        EXPECT_GT(s.ink(a), 4) << "symbol " << a;
        for (int b : symbols)
            if (a != b) {
                EXPECT_FALSE(s.same(a, s, b)) << a << " and " << b;
            }
    }
    // The right and left triangles point their own ways: the right one's
    // widest column is on the left.
    EXPECT_GT(s.pix[16][0][3] + s.pix[16][1][3], s.pix[16][6][1] + s.pix[16][6][5]);
    EXPECT_EQ(s.pix[30][3][0] + s.pix[30][4][0] > 0, s.pix[31][3][7] + s.pix[31][4][7] > 0);
}

TEST(Glyphs, GreekSetChangesOnlyTheMappedCapitals)
{
    GlyphSet latin(DATA + "pix.rsc"), greek(DATA + "pix-greek.rsc");
    const std::string mapped = "ABGDEZHUIKLMNJOPRSTYFXCV";
    for (int g = 0; g < 256; ++g)
        if (mapped.find(static_cast<char>(g)) == std::string::npos) {
            EXPECT_TRUE(latin.same(g, greek, g)) << "code " << g;
        }
    // These ten must differ from the Latin glyph; the other 14 mapped capitals are not held to
    // that, since some, like A, look the same.
    for (char c : std::string("GDULJPSFCV"))
        EXPECT_FALSE(latin.same(c, greek, c)) << c << " should carry its own Greek shape";
    EXPECT_TRUE(greek.same('R', latin, 'P')) << "Rho looks like a Latin P";
    EXPECT_TRUE(greek.same('A', latin, 'A')) << "Alpha looks like a Latin A";
}

} // namespace
