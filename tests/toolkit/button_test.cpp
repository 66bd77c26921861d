// Push and toggle buttons: what one press and release yields, what a drag
// off the button cancels, where the report goes, the faces they paint, and
// pictures chosen by the caption.
#include "toolkit/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen_util.h"
#include "toolkit/bmp.h"
#include "toolkit/labelbox.h"

namespace {

class Recorder : public Handler {
public:
    void handleEvent(const Event& e) override
    {
        types.push_back(e.getType());
        if (e.getType() == BUTTON_EVENT)
            sources.push_back(static_cast<const ButtonEvent&>(e).getSource());
    }
    std::vector<int> types;
    std::vector<View*> sources;
};

// A parent at (100, 100) holding the button at (10, 10), 60 x 20: the button
// covers screen (110, 110) to (170, 130). Events are given to the button
// relative to its own corner, as the parent's routing does.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : parent() { parentArea(Rect(100, 100, 300, 300)); }
    void SetUp() override
    {
        theScreen.Gsetviewport(Rect(0, 0, theScreen.maxX, theScreen.maxY));
        theScreen.paintFill(Rect(0, 0, theScreen.maxX, theScreen.maxY), 0);
    }
    void TearDown() override { drainQueues(); }

    void parentArea(Rect r)
    {
        parent.resize(r.width(), r.height());
        parent.move(Point(r.left, r.top));
    }
    static void send(Button& b, ButtonState s, Point p)
    {
        b.handleEvent(MouseEvent(p, s == IDLE ? 1 : (s == CLICKED ? 1 : 0), s));
    }
    static void click(Button& b)
    {
        send(b, CLICKED, Point(5, 5));
        send(b, RELEASED, Point(5, 5));
    }

    View parent;
    Recorder next;
};

TEST_F(ButtonTest, PressAndReleaseOnItReportsOnce)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    send(b, CLICKED, Point(5, 5));
    EXPECT_EQ(b.getStage(), 1);
    EXPECT_TRUE(next.types.empty());
    send(b, IDLE, Point(6, 6));
    send(b, RELEASED, Point(6, 6));
    ASSERT_EQ(next.types.size(), 1u);
    EXPECT_EQ(next.types[0], BUTTON_EVENT);
    EXPECT_EQ(next.sources[0], &b);
    EXPECT_EQ(b.getStage(), 0);
    EXPECT_TRUE(theEventGenerator.isClientQueueEmpty());
}

TEST_F(ButtonTest, LeavingWhileHeldCancelsForGood)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    send(b, CLICKED, Point(5, 5));
    send(b, IDLE, Point(70, 5)); // off the right edge
    EXPECT_EQ(b.getStage(), 0);
    send(b, IDLE, Point(5, 5));
    send(b, RELEASED, Point(5, 5));
    EXPECT_TRUE(next.types.empty());
    EXPECT_EQ(b.getStage(), 0);
}

// The edges belong to the button.
TEST_F(ButtonTest, ReleaseOnTheEdgeCounts)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    send(b, CLICKED, Point(0, 0));
    send(b, RELEASED, Point(60, 20));
    EXPECT_EQ(next.types.size(), 1u);
}

TEST_F(ButtonTest, ReleaseWithoutPressDoesNothing)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    const std::vector<unsigned char> before = snapshot();
    send(b, IDLE, Point(5, 5));
    send(b, RELEASED, Point(5, 5));
    EXPECT_TRUE(next.types.empty());
    EXPECT_EQ(snapshot(), before);
}

// Without a next handler the report waits in the client queue, after the
// mouse event has been handled.
TEST_F(ButtonTest, WithoutNextHandlerReportsThroughTheClientQueue)
{
    Button b(&parent, Point(10, 10), 60, 20, "RUN");
    click(b);
    Event* e = theEventGenerator.getNextClientEvent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getType(), BUTTON_EVENT);
    EXPECT_EQ(static_cast<ButtonEvent*>(e)->getSource(), &b);
    delete e;
    EXPECT_TRUE(theEventGenerator.isClientQueueEmpty());
}

// The left edge is white on a raised face and dark grey on a sunk one; the
// label moves 2 pixels right and down when pressed.
TEST_F(ButtonTest, PaintsRaisedOrSunkFace)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    b.activate();
    b.paintAllArea();
    EXPECT_EQ(screenPixel(110, 120), 15);
    EXPECT_EQ(screenPixel(120, 120), 7);
    EXPECT_EQ(b.getLabel()->getJustification(), CENTRE);
    send(b, CLICKED, Point(5, 5));
    EXPECT_EQ(screenPixel(110, 120), 8);
    EXPECT_EQ(b.getLabel()->getJustification(), CENTRE_PRESSED);
    send(b, RELEASED, Point(5, 5));
    EXPECT_EQ(screenPixel(110, 120), 15);
    EXPECT_EQ(b.getLabel()->getJustification(), CENTRE);
}

TEST_F(ButtonTest, InactiveButtonUsesTheGreyColoursAndKeepsItsOwn)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    b.setnonActiveStyle(PLAIN);
    b.deactivate();
    b.paintAllArea();
    EXPECT_EQ(screenPixel(110, 120), NONACTIVETEXTCOLOR);
    EXPECT_EQ(screenPixel(120, 115), NONACTIVEPANELCOLOR);
    EXPECT_EQ(b.getTextColor(), 15);
    EXPECT_EQ(b.getPanelColor(), 7);
}

TEST_F(ButtonTest, SetStringShowsOnlyAtTheNextPaint)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "");
    b.paintAllArea();
    const std::vector<unsigned char> before = snapshot();
    b.setString("RESET");
    b.setButtonTextColor(4);
    EXPECT_EQ(snapshot(), before);
    EXPECT_STREQ(b.getLabel()->getString(), "RESET");
    EXPECT_EQ(b.getLabel()->getTextColor(), 4);
    b.paintAllArea();
    EXPECT_NE(snapshot(), before);
}

// Only the upper-case ending names a picture file.
TEST_F(ButtonTest, CaptionWithBmpEndingMakesAPictureButton)
{
    Button picture(&parent, &next, Point(10, 10), 16, 16, "save.BMP");
    Button text(&parent, &next, Point(10, 40), 60, 20, "save.bmp");
    ASSERT_NE(picture.getPicture(), nullptr);
    EXPECT_EQ(picture.getLabel(), nullptr);
    EXPECT_GT(picture.getPicture()->pictureWidth(), 0);
    picture.setString("ignored");
    picture.setButtonTextColor(4);
    EXPECT_EQ(text.getPicture(), nullptr);
    ASSERT_NE(text.getLabel(), nullptr);
    EXPECT_STREQ(text.getLabel()->getString(), "save.bmp");
}

// Without its picture file the button is still made and still reports; it
// shows a plain raised face.
TEST_F(ButtonTest, MissingPictureLeavesAPlainFace)
{
    ::testing::internal::CaptureStdout();
    Button b(&parent, &next, Point(10, 10), 20, 20, "lost.BMP");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Resource for bmp not found: lost.BMP\n");
    EXPECT_EQ(b.getLabel(), nullptr);
    ASSERT_NE(b.getPicture(), nullptr);
    b.activate();
    b.paintAllArea();
    for (int y = 112; y <= 128; y++)
        for (int x = 112; x <= 128; x++)
            ASSERT_EQ(screenPixel(x, y), 7) << x << ", " << y;
    click(b);
    EXPECT_EQ(next.types.size(), 1u);
}

TEST_F(ButtonTest, PressedPictureShiftsOnePixel)
{
    Button b(&parent, &next, Point(10, 10), 20, 20, "in.BMP");
    b.activate();
    b.paintAllArea();
    EXPECT_EQ(b.getPicture()->origin(), Point(0, 0));
    send(b, CLICKED, Point(5, 5));
    EXPECT_EQ(b.getPicture()->origin(), Point(1, 1));
}

TEST_F(ButtonTest, ButtonsKeepTheirSizeWhenTheParentResizes)
{
    Button b(&parent, &next, Point(10, 10), 60, 20, "RUN");
    b.resize(300, 300);
    EXPECT_EQ(b.width(), 60);
    EXPECT_EQ(b.getLabel()->width(), 60);
}

TEST_F(ButtonTest, ToggleFlipsOnEachCompletedClick)
{
    ToggleButton up(&parent, &next, Point(10, 10), 60, 20, "Strobe", 0);
    ToggleButton down(&parent, &next, Point(10, 40), 60, 20, "Strobe", 1);
    EXPECT_EQ(up.getStage(), 0);
    EXPECT_EQ(down.getStage(), 1);
    const int expected[] = {0, 1};
    for (int k = 0; k < 2; k++) {
        click(up);
        click(down);
        EXPECT_EQ(up.getStage(), 1 - expected[k]);
        EXPECT_EQ(down.getStage(), expected[k]);
    }
    EXPECT_EQ(next.types.size(), 4u);
}

TEST_F(ButtonTest, ToggleDragOffDoesNotFlip)
{
    ToggleButton t(&parent, &next, Point(10, 10), 60, 20, "Strobe", 0);
    send(t, CLICKED, Point(5, 5));
    send(t, IDLE, Point(-5, 5));
    send(t, RELEASED, Point(5, 5));
    EXPECT_EQ(t.getStage(), 0);
    EXPECT_TRUE(next.types.empty());
}

// A toggle made down is not taken for one being pressed: a release that no
// press on it began leaves it as it is.
TEST_F(ButtonTest, ToggleMadeDownIgnoresAStrayRelease)
{
    ToggleButton t(&parent, &next, Point(10, 10), 60, 20, "Strobe", 1);
    send(t, RELEASED, Point(5, 5));
    EXPECT_EQ(t.getStage(), 1);
    EXPECT_TRUE(next.types.empty());
}

// A press in progress is given up when the window loses the top, since the
// release goes elsewhere; a later release on the button reports nothing.
TEST_F(ButtonTest, LosingTheTopGivesUpAPress)
{
    Button push(&parent, &next, Point(10, 10), 60, 20, "RUN");
    ToggleButton toggle(&parent, &next, Point(10, 40), 60, 20, "Strobe", 1);
    for (Button* b : {static_cast<Button*>(&push), static_cast<Button*>(&toggle)}) {
        send(*b, CLICKED, Point(5, 5));
        b->deactivate();
        b->activate();
        send(*b, RELEASED, Point(5, 5));
    }
    EXPECT_EQ(push.getStage(), 0);
    EXPECT_EQ(toggle.getStage(), 1);
    EXPECT_TRUE(next.types.empty());
}

// An inactive toggle keeps its sunk frame in grey and shifts a picture by
// two pixels.
TEST_F(ButtonTest, InactiveToggleKeepsItsFrame)
{
    ToggleButton t(&parent, &next, Point(10, 10), 20, 20, "trj.BMP", 1);
    t.deactivate();
    t.paintAllArea();
    EXPECT_EQ(screenPixel(110, 120), NONACTIVETEXTCOLOR);
    EXPECT_EQ(screenPixel(130, 120), 15);
    EXPECT_EQ(t.getPicture()->origin(), Point(2, 2));
    t.activate();
    t.paintAllArea();
    EXPECT_EQ(t.getPicture()->origin(), Point(1, 1));
    click(t);
    EXPECT_EQ(t.getPicture()->origin(), Point(0, 0));
    EXPECT_EQ(screenPixel(110, 120), 15);
}

} // namespace
