// Pictures and boards: the picture file format, centring on the parent,
// clipping, missing and damaged files, and the program's own pictures.
#include "toolkit/bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../scratch_dir.h"
#include "screen_util.h"
#include "toolkit/board.h"

namespace {

// A top-level view standing in for the button or board that holds a picture.
class Holder : public View {
public:
    explicit Holder(Rect r)
    {
        area = r;
        activeStyle = nonActiveStyle = NONE;
    }
};

class BmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearScreen(0);
        ASSERT_FALSE(scratch.path().empty());
    }

    // Writes a picture file in the test's own directory; returns its path.
    std::string pictureFile(const char* name, const char* numbers)
    {
        std::string path = scratch.file(name);
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(numbers, f);
        std::fclose(f);
        return path;
    }

    ScratchDir scratch;
};

TEST_F(BmpTest, ReadsColumnByColumn)
{
    Holder parent(Rect(200, 200, 210, 210));
    Bmp* b = new Bmp(&parent, pictureFile("cols.BMP", "2 3\n1 2 3\n4 5 6\n").c_str());
    parent.addView(b);
    ASSERT_EQ(b->pictureWidth(), 2);
    ASSERT_EQ(b->pictureHeight(), 3);
    EXPECT_EQ(b->getArea().width(), 10);
    EXPECT_EQ(b->getArea().height(), 10);
    parent.paintAllArea();
    // Centred: (10 - 2) / 2 = 4 across, (10 - 3) / 2 = 3 down.
    const int expected[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(screenPixel(204 + i, 203 + j), expected[i][j])
                << "column " << i << " row " << j;
    EXPECT_EQ(screenPixel(203, 203), 0);
    EXPECT_EQ(screenPixel(206, 203), 0);
}

// With an odd difference the spare pixel goes to the right and bottom.
TEST_F(BmpTest, OddDifferenceLeavesTheSparePixelRightAndBelow)
{
    Holder parent(Rect(200, 200, 211, 211));
    parent.addView(new Bmp(&parent, pictureFile("one.BMP", "1 1 9").c_str()));
    parent.paintAllArea();
    EXPECT_EQ(screenPixel(205, 205), 9); // (11 - 1) / 2 = 5
}

// A picture larger than its parent starts above and left of it and is cut.
TEST_F(BmpTest, LargerPictureIsClippedToTheParent)
{
    Holder parent(Rect(200, 200, 201, 201));
    parent.addView(
        new Bmp(&parent, pictureFile("big.BMP", "4 4 1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4").c_str()));
    parent.paintAllArea();
    // Offsets (1 - 4) / 2 = -1: column 1 lands on the parent's first column.
    EXPECT_EQ(screenPixel(199, 200), 0);
    EXPECT_EQ(screenPixel(200, 200), 2);
    EXPECT_EQ(screenPixel(201, 201), 3);
    EXPECT_EQ(screenPixel(202, 201), 0);
}

TEST_F(BmpTest, MissingFileLeavesAnEmptyPictureAndSaysSo)
{
    Holder parent(Rect(200, 200, 220, 220));
    ::testing::internal::CaptureStdout();
    Bmp* b = new Bmp(&parent, "no-such-picture.BMP");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Resource for bmp not found: no-such-picture.BMP\n");
    parent.addView(b);
    EXPECT_EQ(b->pictureWidth(), 0);
    EXPECT_EQ(b->pictureHeight(), 0);
    parent.paintAllArea();
    for (int y = 200; y <= 220; y++)
        for (int x = 200; x <= 220; x++)
            ASSERT_EQ(screenPixel(x, y), 0);
}

// Damaged files never lead to an overrun or a colour the screen lacks.
TEST_F(BmpTest, DamagedFilesAreReadSafely)
{
    const struct {
        const char* numbers;
        int width, height;
        int first, last; // colours of the first and last pixel
    } cases[] = {
        {"", 0, 0, 0, 0},           {"abc", 0, 0, 0, 0},
        {"-3 2 1 1", 0, 0, 0, 0},   {"100000 100000 1", 0, 0, 0, 0},
        {"2 2 5 6", 2, 2, 5, 0},    // missing pixels stay black
        {"2 1 5 x 7", 2, 1, 5, 0},  // reading stops at the non-number
        {"1 2 17 -1", 1, 2, 1, 15}, // kept within the 16 colours
    };
    Holder parent(Rect(200, 200, 220, 220));
    for (const auto& c : cases) {
        Bmp b(&parent, pictureFile("damaged.BMP", c.numbers).c_str());
        EXPECT_EQ(b.pictureWidth(), c.width) << c.numbers;
        EXPECT_EQ(b.pictureHeight(), c.height) << c.numbers;
        if (c.width > 0) {
            EXPECT_EQ(b.pixelAt(0, 0), c.first) << c.numbers;
            EXPECT_EQ(b.pixelAt(c.width - 1, c.height - 1), c.last) << c.numbers;
        }
    }
}

// The program's own pictures fill the face of their buttons inside the
// bevel, also when drawn pressed, and use only the 16 colours.
TEST_F(BmpTest, ProgramPicturesFitTheirButtons)
{
    const struct {
        const char* name;
        int button; // width of its button; the about button is 100 x 25
    } pictures[] = {
        {"b1.BMP", 16},    {"save.BMP", 16}, {"end.BMP", 16},  {"grid.BMP", 16},  {"text.BMP", 16},
        {"field.BMP", 20}, {"in.BMP", 20},   {"out.BMP", 20},  {"trj.BMP", 20},   {"f.BMP", 20},
        {"V.BMP", 20},     {"step.BMP", 20}, {"next.BMP", 20}, {"ABOT.BMP", 100},
    };
    for (const auto& p : pictures) {
        const int w = p.button, h = p.button == 100 ? 25 : p.button;
        Holder parent(Rect(0, 0, w, h));
        Bmp b(&parent, p.name);
        ASSERT_GT(b.pictureWidth(), 0) << p.name;
        const int left = (w - b.pictureWidth()) / 2, top = (h - b.pictureHeight()) / 2;
        EXPECT_GE(left, 2) << p.name;
        EXPECT_GE(top, 2) << p.name;
        // Shifted by 2 on an inactive pressed toggle, still inside the bevel.
        EXPECT_LE(left + b.pictureWidth() - 1 + 2, w - 2) << p.name;
        EXPECT_LE(top + b.pictureHeight() - 1 + 2, h - 2) << p.name;
        bool drawn = false;
        for (int i = 0; i < b.pictureWidth(); i++)
            for (int j = 0; j < b.pictureHeight(); j++) {
                EXPECT_GE(b.pixelAt(i, j), 0);
                EXPECT_LE(b.pixelAt(i, j), 15);
                drawn = drawn || b.pixelAt(i, j) != 7;
            }
        EXPECT_TRUE(drawn) << p.name << " shows nothing on the button face";
    }
}

TEST_F(BmpTest, PictureFollowsItsOwnOffsetButNotTheParent)
{
    Holder parent(Rect(200, 200, 210, 210));
    Bmp* b = new Bmp(&parent, pictureFile("one.BMP", "1 1 9").c_str());
    parent.addView(b);
    b->move(Point(1, 1));
    b->resize(50, 50);
    EXPECT_EQ(b->origin(), Point(1, 1));
    EXPECT_EQ(b->width(), 10);
    parent.paintAllArea();
    EXPECT_EQ(screenPixel(205, 205), 9); // (10 - 1) / 2 = 4, plus its own offset 1
}

TEST_F(BmpTest, BoardIsARaisedPanelOfItsColour)
{
    Holder parent(Rect(100, 100, 300, 300));
    Board* plain = new Board(&parent, Point(10, 10), 90, 50, 3);
    parent.addView(plain);
    parent.paintAllArea();
    EXPECT_EQ(screenPixel(110, 130), 15); // light left edge
    EXPECT_EQ(screenPixel(200, 130), 8);  // dark right edge
    EXPECT_EQ(screenPixel(150, 130), 3);
    plain->resize(10, 10);
    EXPECT_EQ(plain->width(), 90);
}

TEST_F(BmpTest, BoardCarriesItsPicture)
{
    Holder parent(Rect(100, 100, 300, 300));
    Board* b =
        new Board(&parent, Point(10, 10), 20, 20, 7, pictureFile("one.BMP", "1 1 9").c_str());
    parent.addView(b);
    parent.paintAllArea();
    EXPECT_EQ(screenPixel(119, 119), 9); // (20 - 1) / 2 = 9 in from the corner
}

} // namespace
