// The screen layer (viewport, pixels, fills, glyphs) and the mouse (the
// driver's counting rule, the one-pixel custom cursor).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "exit_output.h"
#include "screen_util.h"
#include "toolkit/event.h"
#include "toolkit/misc.h"

namespace {

// Fetches the library's viewport into a local, so a test can compare all four edges in screen
// coordinates.
viewporttype currentViewport()
{
    viewporttype vp;
    getviewsettings(&vp);
    return vp;
}

// Replaces one glyph's shape for the length of a test.
class GlyphOverride {
public:
    // Changes the glyph in the shared set itself: all 64 bytes are saved, then cleared, so a test
    // sets just the ink it wants. Code 2 with nothing added is a blank glyph.
    GlyphOverride(unsigned char code) : glyph(glyphFor(code))
    {
        std::memcpy(saved, glyph->pix, sizeof saved);
        std::memset(glyph->pix, 0, sizeof saved);
    }
    // Runs on an early return from a failed ASSERT too, so a changed shape does not leak into
    // later tests.
    ~GlyphOverride() { std::memcpy(glyph->pix, saved, sizeof saved); }
    // Points into the screen's glyph set and is not owned here; tests write their ink through it.
    charPix* glyph;

private:
    // Has to match the size of the glyph's pix, because both copies and the clearing take their
    // length from this array.
    unsigned char saved[8][8];
};

} // namespace

TEST(Screen, StartsInTheExpectedMode)
{
    EXPECT_EQ(theScreen.maxX, 639);
    EXPECT_EQ(theScreen.maxY, 479);
    EXPECT_EQ(theScreen.charWidthInPixels, 8);
    EXPECT_EQ(theScreen.charHeightInPixels, 8);
    unsigned olive = graphics_palette()[5];
    // The shift has no mask, so equality with the middle byte also demands that nothing is set
    // above the red byte.
    EXPECT_EQ(olive >> 16, (olive >> 8) & 0xFF) << std::hex << olive;
    EXPECT_NEAR(static_cast<int>(olive >> 16), 81, 1);
    EXPECT_EQ(olive & 0xFF, 0u);

    int count = 0;
    // A screen may put off loading its glyphs, so they are asked for before the list is walked
    // from Head. The list must then run through codes 0 to 255 in order.
    theScreen.requireGlyphs();
    for (charPix* g = theScreen.Head; g; g = g->next, count++)
        EXPECT_EQ(g->grama, count);
    EXPECT_EQ(count, 256);
}

TEST(Screen, ViewportRefusesRectanglesOffTheScreen)
{
    // Edges are inclusive: 639 and 479 are accepted, 640 and 480 refused. A single-pixel rectangle
    // is valid, while right or bottom one less than left or top is not.
    struct Case {
        Rect r;
        int ok;
    } cases[] = {
        {Rect(0, 0, 639, 479), 1},  {Rect(10, 20, 10, 20), 1}, {Rect(-1, 0, 100, 100), 0},
        {Rect(0, -1, 100, 100), 0}, {Rect(0, 0, 640, 100), 0}, {Rect(0, 0, 100, 480), 0},
        {Rect(50, 0, 49, 100), 0},  {Rect(0, 50, 100, 49), 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the same known viewport, so a refused rectangle can be seen to
        // leave the old one in force. Gsetviewport returns 0 when it accepts.
        ASSERT_EQ(theScreen.Gsetviewport(Rect(5, 6, 300, 200)), 0);
        int result = theScreen.Gsetviewport(c.r);
        EXPECT_EQ(result == 0, c.ok == 1)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
        viewporttype vp = currentViewport();
        Rect expected = c.ok ? c.r : Rect(5, 6, 300, 200);
        EXPECT_EQ(vp.left, expected.left);
        EXPECT_EQ(vp.top, expected.top);
        EXPECT_EQ(vp.right, expected.right);
        EXPECT_EQ(vp.bottom, expected.bottom);
    }
    theScreen.Gsetviewport(fullScreen());
}

TEST(Screen, FillsLinesAndPixels)
{
    clearScreen(0);
    theScreen.paintFill(Rect(10, 10, 10, 10), 4);
    EXPECT_EQ(countColour(Rect(0, 0, 40, 40), 4), 1);
    EXPECT_EQ(screenPixel(10, 10), 4);
    EXPECT_EQ(getcolor(), 4) << "the fill leaves its colour set";

    theScreen.paintFill(Rect(20, 20, 29, 24), 2);
    // Columns 20 to 29 and rows 20 to 24 give 10 * 5 = 50. The counted area is one pixel larger on
    // every side, so a fill that spills over would raise the count.
    EXPECT_EQ(countColour(Rect(19, 19, 30, 25), 2), 50) << "border pixels included";

    setcolor(9);
    theScreen.paintLine(Point(100, 100), Point(104, 100), 12);
    EXPECT_EQ(getcolor(), 9) << "the colour given for one line is not kept";
    EXPECT_EQ(countColour(Rect(99, 99, 105, 101), 12), 5);

    theScreen.Gsetviewport(Rect(200, 200, 300, 300));
    theScreen.paintPixel(Point(3, 4), 14);
    EXPECT_EQ(screenPixel(203, 204), 14) << "viewport coordinates";
    // The viewport outlives the test, so it is set back to the full screen for those that follow.
    theScreen.Gsetviewport(fullScreen());
}

TEST(Screen, DistantPixelsAreDropped)
{
    clearScreen(0);
    unsigned long before = graphics_generation();
    // The limit is twice the screen's maximum: x = 2 * 639 + 1 = 1279 and y = -2 * 479 - 1 = -959
    // both lie one past it and must leave the generation count unchanged.
    theScreen.paintPixel(Point(2 * theScreen.maxX + 1, 0), 14);
    theScreen.paintPixel(Point(0, -2 * theScreen.maxY - 1), 14);
    EXPECT_EQ(graphics_generation(), before);
    // Exactly on the limit, at (1278, 958), the point is still handed on, so the check here is for
    // missing colour and not for an unchanged generation count.
    theScreen.paintPixel(Point(2 * theScreen.maxX, 2 * theScreen.maxY),
                         14); // clipped by the library
    EXPECT_EQ(countColour(fullScreen(), 14), 0);
}

TEST(Screen, GlyphsUprightAndTurned)
{
    GlyphOverride one(1);
    one.glyph->pix[0][0] = 1; // column 0, row 0
    one.glyph->pix[2][5] = 1; // column 2, row 5
    one.glyph->pix[7][7] = 3; // not ink
    // Upright, glyph column u and row v land at (x + u, y + v); turned, at (x + v, y + 7 - u).
    // Column 2, row 5 drawn at (100, 100) thus moves from (102, 105) to (105, 105).
    struct Case {
        int orient;
        Point ink1, ink2;
    } cases[] = {
        {1, Point(100, 100), Point(102, 105)},
        {0, Point(100, 107), Point(105, 105)},
    };
    for (const Case& c : cases) {
        clearScreen(0);
        const char text[] = {1, 'W', 0};
        theScreen.Goutcharxynew(Point(100, 100), text, 13, c.orient);
        // Two ink pixels also show that the pix value 3 draws nothing.
        EXPECT_EQ(countColour(fullScreen(), 13), 2)
            << "orient " << c.orient << ": the first character only";
        EXPECT_EQ(screenPixel(c.ink1.x, c.ink1.y), 13) << "orient " << c.orient;
        EXPECT_EQ(screenPixel(c.ink2.x, c.ink2.y), 13) << "orient " << c.orient;
    }
}

TEST(Screen, GlyphsDrawOnlyInkOverWhatIsThere)
{
    // A background other than 0 tells a pixel left alone from one painted black.
    clearScreen(6);
    theScreen.Goutcharxynew(Point(50, 60), "W", 15, 1);
    charPix* w = glyphFor('W');
    int ink = 0;
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++) {
            int expected = w->pix[u][v] == 1 ? 15 : 6;
            ink += w->pix[u][v] == 1;
            EXPECT_EQ(screenPixel(50 + u, 60 + v), expected) << u << "," << v;
        }
    EXPECT_GT(ink, 8) << "the glyph set has a readable W";

    GlyphOverride blank(2);
    clearScreen(6);
    theScreen.Goutcharxynew(Point(50, 60), "\x02", 15, 1);
    EXPECT_EQ(countColour(fullScreen(), 6), area(fullScreen()));
}

TEST(Screen, GlyphsAreClippedToTheViewport)
{
    clearScreen(0);
    GlyphOverride one(1);
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++)
            one.glyph->pix[u][v] = 1;
    theScreen.Gsetviewport(Rect(100, 100, 103, 200));
    theScreen.Goutcharxynew(Point(0, 0), "\x01", 10, 1);
    theScreen.Gsetviewport(fullScreen());
    // The viewport is columns 100 to 103 inclusive, so 4 of the glyph's 8 columns remain at full
    // height. Counting over the whole screen would also catch ink outside it.
    EXPECT_EQ(countColour(fullScreen(), 10), 4 * 8);
}

TEST(Mouse, CursorFollowsTheDriversCount)
{
    // Surplus shows do no harm because the count stops at zero; this undoes up to four outstanding
    // hides.
    for (int i = 0; i < 4; i++)
        theMouse.show(); // whatever earlier tests left, the count is now 0
    ASSERT_TRUE(mousedrv_visible());
    EXPECT_EQ(theMouse.hide(), 1);
    theMouse.hide();
    EXPECT_EQ(theMouse.show(), 1);
    EXPECT_FALSE(mousedrv_visible()) << "two hides need two shows";
    theMouse.show();
    EXPECT_TRUE(mousedrv_visible());
    theMouse.show();
    theMouse.show();
    theMouse.hide();
    EXPECT_FALSE(mousedrv_visible()) << "shows never raise the count above zero";
    theMouse.show();
    EXPECT_TRUE(mousedrv_visible());
}

TEST(Mouse, ReadAndMove)
{
    mousedrv_input(33, 44, 5);
    MouseStatus s;
    // A value set beforehand makes it visible if read writes to the transition.
    s.transition = CLICKED;
    EXPECT_EQ(theMouse.read(&s), 1);
    EXPECT_EQ(s.position, Point(33, 44));
    EXPECT_EQ(s.button, 5);
    EXPECT_EQ(s.transition, CLICKED) << "the transition is left alone";

    EXPECT_EQ(theMouse.move(Point(300, 200)), 1);
    theMouse.read(&s);
    EXPECT_EQ(s.position, Point(300, 200));
    mousedrv_input(10, 10, 0);
}

TEST(Mouse, CustomCursorIsOneWhitePixelThatGivesThePictureBack)
{
    clearScreen(0);
    // Both cursor positions get colour 3, so putting back the saved pixel differs from merely
    // blanking it to 0.
    theScreen.paintFill(Rect(200, 200, 201, 200), 3);
    mousedrv_input(200, 200, 0);
    theMouse.setCustom();
    EXPECT_FALSE(mousedrv_visible()) << "the driver's cursor makes way";

    // This viewport leaves out (200, 200), so the cursor can appear there only if read draws in
    // full-screen coordinates.
    theScreen.Gsetviewport(Rect(10, 10, 100, 100));
    MouseStatus s;
    theMouse.read(&s);
    EXPECT_EQ(screenPixel(200, 200), 15);
    mousedrv_input(201, 200, 0);
    // The read after a move does both steps: it gives back the pixel under the old position and
    // draws at the new one.
    theMouse.read(&s);
    EXPECT_EQ(screenPixel(200, 200), 3);
    EXPECT_EQ(screenPixel(201, 200), 15);
    viewporttype vp = currentViewport();
    EXPECT_EQ(vp.left, 10) << "the viewport in force is put back";
    EXPECT_EQ(vp.right, 100);

    theMouse.hide();
    EXPECT_EQ(screenPixel(201, 200), 3);
    EXPECT_EQ(theMouse.hide(), 0) << "already hidden";
    theMouse.show();
    theMouse.read(&s);
    EXPECT_EQ(screenPixel(201, 200), 15);

    theMouse.endCustom();
    EXPECT_EQ(screenPixel(201, 200), 3);
    EXPECT_TRUE(mousedrv_visible());
    theScreen.Gsetviewport(fullScreen());
    mousedrv_input(10, 10, 0);
}

TEST(ScreenDeathTest, AMissingGlyphSetEndsTheProgram)
{
    auto loadFromNowhere = [] {
        platform_set_data_dir("no-such-directory");
        Screen another;
    };
    EXPECT_EQ(outputAtExit("kx_missing_glyphs.out", 1, loadFromNowhere),
              "Unable to read file pix.rsc");
}

// The program's own screen waits for a glyph set until something must
// draw, so that a batch run, which draws nothing, runs without one (it used
// to end before it began with "Unable to read file pix.rsc", status 1).
// Drawing a glyph, or the program saying that it will draw, ends it as a
// missing glyph set always did.
TEST(ScreenDeathTest, AScreenThatWaitsNeedsItsGlyphSetOnlyToDraw)
{
    struct Case {
        const char* what;
        void (*then)(Screen& s);
        int status;
        const char* output;
    } cases[] = {
        {"nothing drawn", [](Screen&) {}, 0, ""},
        {"requireGlyphs", [](Screen& s) { s.requireGlyphs(); }, 1, "Unable to read file pix.rsc"},
        {"a glyph drawn", [](Screen& s) { s.Goutcharxynew(Point(0, 0), "A", 15, 1); }, 1,
         "Unable to read file pix.rsc"},
    };
    for (const Case& c : cases) {
        // The body ends its process whichever way it goes. Status 0 means the action came back
        // without needing glyphs; status 1 means loading them failed first.
        auto body = [&c] {
            platform_set_data_dir("no-such-directory");
            Screen waiting(GLYPHS_WHEN_DRAWN);
            c.then(waiting);
            std::exit(0);
        };
        EXPECT_EQ(outputAtExit("kx_waiting_glyphs.out", c.status, body), c.output) << c.what;
    }
    // With its glyph set the same screen draws at once.
    Screen drawing(GLYPHS_WHEN_DRAWN);
    drawing.requireGlyphs();
    ASSERT_NE(drawing.Head, nullptr);
}

// A FIFO in the place of the glyph set would hang the start for ever, and a
// directory would read as a set of empty glyphs: both are no glyph set.
TEST(ScreenDeathTest, AGlyphSetThatIsNoRegularFileEndsTheProgram)
{
    for (const char* make : {"mkfifo pix.rsc", "mkdir pix.rsc"}) {
        // A fresh directory for each round, since both commands create the same name.
        ScratchDir scratch;
        std::string command = "cd '" + scratch.path() + "' && " + make;
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto loadFromThere = [&] {
            // If opening the FIFO blocks, the alarm kills the body after 20 seconds; the status is
            // then not 1 and the test fails instead of hanging.
            alarm(20);
            if (chdir(scratch.path().c_str()) != 0)
                std::abort();
            // Without a usable data directory there is no good set to fall back on, so the refusal
            // has to end the program.
            platform_set_data_dir("no-such-directory");
            Screen another;
        };
        EXPECT_EQ(outputAtExit("kx_fifo_glyphs.out", 1, loadFromThere),
                  "Unable to read file pix.rsc")
            << make;
    }
}

// An empty or garbage pix.rsc left in the current directory would give a
// screen without any text: it is refused, standard error says which file
// and why, and the next place's glyph set is taken and named. A short file
// that has ink is taken, and said to be short.
TEST(Screen, AGlyphFileThatShowsNoTextIsRefusedAndSaidSo)
{
    struct Case {
        const char* content;
        const char* said; // the first line on standard error
        int refused;
    };
    // A full set is 256 glyphs * 64 = 16384 numbers. Reading stops at the first text that is no
    // number, so the 1s after "garbage" do not count, and "0 0 0 2 255" has no ink because ink is
    // the value 1.
    const Case cases[] = {
        {"", "kinemax: glyph set ./pix.rsc refused: it holds no number (empty, or no glyph set)\n",
         1},
        {"\x7f"
         "ELF\x02\x01 garbage 1 1",
         "kinemax: glyph set ./pix.rsc refused: it holds no number (empty, or no glyph set)\n", 1},
        {"0 0 0 2 255",
         "kinemax: glyph set ./pix.rsc refused: none of its glyphs has ink, so no text would "
         "show\n",
         1},
        {"0 1 0\n1",
         "kinemax: glyph set ./pix.rsc used although short: 4 of its 16384 numbers, the rest "
         "repeat the last one\n",
         0},
    };
    // Kept as an absolute path, because each case moves the whole process into its scratch
    // directory and must come back.
    std::string home = std::filesystem::current_path().string();
    for (const Case& c : cases) {
        ScratchDir scratch;
        std::ofstream(scratch.file("pix.rsc")) << c.content;
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
        ::testing::internal::CaptureStderr();
        Screen* screen = new Screen;
        std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(chdir(home.c_str()), 0);
        std::string used =
            std::string("kinemax: glyph set ") + platform_data_dir() + "/pix.rsc used instead\n";
        EXPECT_EQ(said, c.refused ? c.said + used : c.said) << c.content;
        // Refused: the screen has the data directory's set, glyph for glyph.
        std::FILE* f = std::fopen((std::string(platform_data_dir()) + "/pix.rsc").c_str(), "r");
        ASSERT_NE(f, nullptr);
        charPix* builtIn = readGlyphSet(f);
        std::fclose(f);
        int same = 1;
        for (charPix *g = screen->Head, *b = builtIn; g && b; g = g->next, b = b->next)
            same &= std::memcmp(g->pix, b->pix, sizeof g->pix) == 0;
        // One flag serves both outcomes: a refused file must give the data directory's set
        // exactly, while the accepted short file must give a different one.
        EXPECT_EQ(same, c.refused) << c.content;
        deleteGlyphSet(builtIn);
        delete screen;
    }
}

TEST(Screen, AShortGlyphFileRepeatsItsLastNumber)
{
    ScratchDir scratch;
    {
        // The inner block closes the stream, so the numbers are on disk before the screen reads
        // them.
        std::ofstream out(scratch.file("pix.rsc"));
        out << "0 1 0\n1";
    }
    platform_set_data_dir(scratch.path().c_str());
    Screen* partial = new Screen;
    platform_set_data_dir(nullptr);
    EXPECT_EQ(partial->Head->pix[0][0], 0);
    // The second index runs fastest: 0 1 0 1 fills pix[0][0] to pix[0][3], and the final 1 is
    // repeated through to pix[7][7] of the last glyph.
    EXPECT_EQ(partial->Head->pix[0][1], 1);
    EXPECT_EQ(partial->Head->pix[0][3], 1);
    int last = 0;
    for (charPix* g = partial->Head; g; g = g->next)
        last = g->pix[7][7];
    EXPECT_EQ(last, 1);
    delete partial;
}
