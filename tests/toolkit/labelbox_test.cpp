// Labels: where the text lands for every justification and both
// orientations, the inactive look, the setters that repaint or do not, and
// following the parent's width.
#include "toolkit/labelbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_util.h"

namespace {

const int W = 640;
const char BLOCK = 1; // test glyph: all 64 pixels ink
const char DOT = 2;   // test glyph: only column 0, row 0 ink

// The smallest rectangle holding every pixel of the colour.
Rect inkBounds(int color)
{
    Rect b(W, 480, -1, -1);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < W; x++)
            if (screenPixel(x, y) == color)
                b = Rect(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
                         std::max(b.bottom, y));
    return b;
}

// Gives two glyph codes known shapes for the duration of a test.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(&savedBlock, glyphFor(BLOCK), sizeof savedBlock);
        std::memcpy(&savedDot, glyphFor(DOT), sizeof savedDot);
        std::memset(glyphFor(BLOCK)->pix, 1, 64);
        std::memset(glyphFor(DOT)->pix, 0, 64);
        glyphFor(DOT)->pix[0][0] = 1;
        clearScreen(0);
    }
    void TearDown() override
    {
        std::memcpy(glyphFor(BLOCK)->pix, savedBlock.pix, 64);
        std::memcpy(glyphFor(DOT)->pix, savedDot.pix, 64);
    }
    void paint(labelBox& l) { l.paint(Rect(0, 0, theScreen.maxX, theScreen.maxY)); }

    charPix savedBlock;
    charPix savedDot;
};

struct PlacementCase {
    JUSTIFY justification;
    int orientation;
    int width, height;
    Rect ink; // where two block glyphs land, label at (100, 100)
};

TEST_F(LabelTest, PlacesTextByJustificationAndOrientation)
{
    const PlacementCase cases[] = {
        {LEFT, 1, 100, 20, Rect(104, 106, 119, 113)},
        {RIGHT, 1, 100, 20, Rect(180, 106, 195, 113)},
        {CENTRE, 1, 100, 20, Rect(142, 106, 157, 113)},
        {CENTRE_PRESSED, 1, 100, 20, Rect(144, 108, 159, 115)},
        {MANUAL, 1, 100, 20, Rect(104, 103, 119, 110)},
        {LEFT, 0, 20, 100, Rect(106, 181, 113, 196)},
        {RIGHT, 0, 20, 100, Rect(106, 103, 113, 118)},
        {CENTRE, 0, 20, 100, Rect(106, 142, 113, 157)},
        {CENTRE_PRESSED, 0, 20, 100, Rect(108, 144, 115, 159)},
        {MANUAL, 0, 20, 100, Rect(104, 181, 111, 196)},
    };
    const char text[] = {BLOCK, BLOCK, 0};
    for (const PlacementCase& c : cases) {
        clearScreen(0);
        labelBox l(nullptr, Point(100, 100), c.width, c.height, text, c.orientation);
        l.setJustification(c.justification);
        paint(l);
        EXPECT_EQ(show(inkBounds(15)), show(c.ink))
            << "justification " << c.justification << " orientation " << c.orientation;
    }
}

// Vertical text reads from the bottom up with each glyph turned a quarter
// turn counter-clockwise: glyph column 0 becomes the cell's bottom row.
TEST_F(LabelTest, VerticalTextGrowsUpwardWithTurnedGlyphs)
{
    const char text[] = {DOT, BLOCK, 0};
    labelBox l(nullptr, Point(100, 100), 20, 100, text, 0);
    l.setJustification(LEFT);
    paint(l);
    EXPECT_EQ(screenPixel(106, 196), 15); // the dot: first glyph, bottom cell, bottom-left
    EXPECT_EQ(screenPixel(106, 189), 0);
    EXPECT_EQ(show(inkBounds(15)), show(Rect(106, 181, 113, 196)));
}

TEST_F(LabelTest, HorizontalGlyphsStandUpright)
{
    const char text[] = {DOT, 0};
    labelBox l(nullptr, Point(100, 100), 100, 20, text, 1);
    l.setJustification(LEFT);
    paint(l);
    EXPECT_EQ(show(inkBounds(15)), show(Rect(104, 106, 104, 106)));
}

// A text wider than the label starts left of it and is cut at its edges.
TEST_F(LabelTest, TooLongTextIsClippedToTheLabel)
{
    const char text[] = {BLOCK, BLOCK, BLOCK, 0};
    const struct {
        JUSTIFY justification;
        Rect ink;
    } cases[] = {
        {CENTRE, Rect(100, 106, 110, 113)}, // starts at 93, the middle glyph fills the label
        {RIGHT, Rect(100, 106, 105, 113)},  // starts at 82, only the last glyph's left part shows
    };
    for (const auto& c : cases) {
        clearScreen(0);
        labelBox l(nullptr, Point(100, 100), 10, 20, text, 1);
        l.setJustification(c.justification);
        paint(l);
        EXPECT_EQ(show(inkBounds(15)), show(c.ink)) << "justification " << c.justification;
    }
}

TEST_F(LabelTest, EmptyTextPaintsOnlyTheFrame)
{
    labelBox l(nullptr, Point(100, 100), 50, 20, "", 1);
    l.setActiveStyle(PLAIN);
    l.setPanelColor(4);
    paint(l);
    EXPECT_EQ(show(inkBounds(15)), show(Rect(100, 100, 150, 120)));
    EXPECT_EQ(screenPixel(101, 101), 4);
    EXPECT_EQ(screenPixel(149, 119), 4);
}

TEST_F(LabelTest, InactiveLabelPaintsGreyAndKeepsItsColours)
{
    const char text[] = {BLOCK, 0};
    labelBox l(nullptr, Point(100, 100), 50, 20, text, 1);
    l.setnonActiveStyle(PLAIN);
    l.setPanelColor(4);
    l.deactivate();
    paint(l);
    EXPECT_EQ(screenPixel(100, 100), NONACTIVETEXTCOLOR);  // frame
    EXPECT_EQ(screenPixel(101, 101), NONACTIVEPANELCOLOR); // fill
    EXPECT_EQ(screenPixel(121, 106), NONACTIVETEXTCOLOR);  // text
    EXPECT_EQ(l.getTextColor(), 15);
    EXPECT_EQ(l.getPanelColor(), 4);
}

TEST_F(LabelTest, SetStringWaitsForTheNextPaint)
{
    const char text[] = {BLOCK, 0};
    labelBox l(nullptr, Point(100, 100), 50, 20, "", 1);
    l.setString(text);
    EXPECT_EQ(inkBounds(15).right, -1);
    EXPECT_STREQ(l.getString(), text);
}

// The new text is painted inside the frame; the frame is left alone.
TEST_F(LabelTest, SetShowStringRepaintsTheInsideOnly)
{
    const char text[] = {BLOCK, 0};
    labelBox l(nullptr, Point(100, 100), 50, 20, "", 1);
    l.setActiveStyle(PLAIN);
    paint(l);
    theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
    putpixel(100, 100, 3);
    l.setShowString(text);
    EXPECT_EQ(screenPixel(100, 100), 3);
    EXPECT_EQ(screenPixel(121, 106), 15);
}

// A read-out behind other windows goes on showing what it is given, in the
// inactive colour, so that a run does not look paused.
TEST_F(LabelTest, InactiveLabelShowsSetShowString)
{
    const char text[] = {BLOCK, 0};
    labelBox l(nullptr, Point(100, 100), 50, 20, "old", 1);
    l.deactivate();
    l.setShowString(text);
    EXPECT_STREQ(l.getString(), text);
    EXPECT_EQ(inkBounds(15).right, -1);
    EXPECT_EQ(show(inkBounds(NONACTIVETEXTCOLOR)), show(Rect(121, 106, 128, 113)));
}

TEST_F(LabelTest, SetShowFormatsNumbersInExponentForm)
{
    const struct {
        double number;
        const char* text;
    } cases[] = {{0.5, "5.000000e-01"}, {-1234.5, "-1.234500e+03"}, {0.0, "0.000000e+00"}};
    labelBox l(nullptr, Point(100, 100), 120, 20, "", 1);
    for (const auto& c : cases) {
        l.setShow(c.number);
        EXPECT_STREQ(l.getString(), c.text) << c.number;
    }
}

TEST_F(LabelTest, FollowsTheParentsWidthOnlyWhenAskedTo)
{
    labelBox fixed(nullptr, Point(4, 4), 92, 20, "a", 1);
    labelBox following(nullptr, Point(4, 4), 92, 20, "a", 1);
    following.setresize(1);
    fixed.resize(300, 200);
    following.resize(300, 200);
    EXPECT_EQ(show(fixed.getArea()), show(Rect(4, 4, 96, 24)));
    EXPECT_EQ(show(following.getArea()), show(Rect(4, 4, 296, 24)));
    following.move(Point(50, 50));
    EXPECT_EQ(show(following.getArea()), show(Rect(4, 4, 296, 24)));
}

TEST_F(LabelTest, TakesNoClicks)
{
    labelBox l(nullptr, Point(0, 0), 10, 10, "a", 1);
    EXPECT_EQ(l.receivesClics(), 0);
    EXPECT_EQ(l.receivesChar(), 0);
}

// A copy has its own text and the placement settings, but starts with the
// default frame styles.
TEST_F(LabelTest, CopyTakesTextAndPlacementButNotStyles)
{
    labelBox a(nullptr, Point(3, 4), 50, 20, "first", 0);
    a.setJustification(RIGHT);
    a.setActiveStyle(MONITOR_1);
    a.setPanelColor(4);
    labelBox b(a);
    a.setString("changed");
    EXPECT_STREQ(b.getString(), "first");
    EXPECT_EQ(b.getJustification(), RIGHT);
    EXPECT_EQ(b.getOrientation(), 0);
    EXPECT_EQ(b.getPanelColor(), 4);
    EXPECT_EQ(show(b.getArea()), show(Rect(3, 4, 53, 24)));
    EXPECT_EQ(b.getActiveStyle(), PLAIN);
    const labelBox& itself = b; // b = b, without the warning clang gives it
    b = itself;
    EXPECT_STREQ(b.getString(), "first");
    labelBox c(nullptr, Point(0, 0), 1, 1, "", 1);
    c = a;
    EXPECT_STREQ(c.getString(), "changed");
    char* copy = c.getLabelString();
    EXPECT_NE(copy, c.getString());
    EXPECT_STREQ(copy, "changed");
    delete[] copy;
}

} // namespace
