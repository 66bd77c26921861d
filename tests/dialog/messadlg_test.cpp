// The message dialog: its layout, the modality it imposes while open, and
// how OK closes it and gives back the window manager's switching flag.
#include "dialog/messadlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dialog_util.h"
#include "platform/graphics.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/misc.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

namespace {

MessageDialog* openMessage(const char* text, Handler* next = nullptr)
{
    MessageDialog* d = new MessageDialog(text, next, Point(150, 150), 300, 200,
                                         title_text(TITLE_MESSAGE), 0, 0, 0, 1, 1);
    d->paintAllArea();
    return d;
}

// Screen position of the OK button's middle.
Point okPoint(MessageDialog* d)
{
    Rect r = d->getOkButton()->getArea();
    d->getOkButton()->areaS(&r);
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theWinMgr.setSwap(1);
        under = new GrphWin(nullptr, Point(10, 10), 200, 150, "UNDER", 0, 0, 0, 1, 1);
        theWinMgr.repaint(fullScreen());
    }
    void TearDown() override
    {
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        while (!theEventGenerator.isGUIQueueEmpty())
            delete theEventGenerator.getNextGUIEvent();
        theWinMgr.setSwap(1);
    }
    GrphWin* under = nullptr;
};

TEST_F(MessageDialogTest, ShowsTheMessageAndAnOkButton)
{
    MessageDialog* d = openMessage("Unable to find file");
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_STREQ(d->getMessageBox()->getString(), "Unable to find file");
    EXPECT_EQ(d->getMessageBox()->getPanelColor(), 4);
    EXPECT_EQ(d->getMessageBox()->getActiveStyle(), MONITOR_1);
    Rect box = d->getMessageBox()->getArea();
    d->getMessageBox()->areaS(&box);
    EXPECT_EQ(box.left, 150 + 4 + 25);
    EXPECT_EQ(box.top, 150 + 24 + 50);
    EXPECT_STREQ(d->getOkButton()->getLabel()->getString(), "OK");
    EXPECT_EQ(okPoint(d), Point(150 + 4 + 150, 150 + 24 + 110));
}

// The caller's text is copied.
TEST_F(MessageDialogTest, KeepsItsOwnCopyOfTheMessage)
{
    char text[] = "Correct mass value";
    MessageDialog* d = openMessage(text);
    std::strcpy(text, "changed");
    EXPECT_STREQ(d->getMessageBox()->getString(), "Correct mass value");
}

TEST_F(MessageDialogTest, BlocksRaisingAndCyclingUntilOk)
{
    MessageDialog* d = openMessage("Data are being stored");
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    mouse(Point(20, 20), CLICKED); // inside the window below
    mouse(Point(20, 20), RELEASED);
    runGUIQueue();
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    theWinMgr.handleEvent(KbdEvent(9, 0));
    EXPECT_EQ(theWinMgr.getTopWindow(), d);

    mouse(okPoint(d), CLICKED);
    mouse(okPoint(d), RELEASED);
    EXPECT_EQ(theWinMgr.getTopWindow(), d); // closed by the manager, later
    runGUIQueue();
    EXPECT_EQ(theWinMgr.getTopWindow(), under);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    EXPECT_EQ(under->isActive(), 1);
}

TEST_F(MessageDialogTest, DraggingOffOkDoesNotClose)
{
    MessageDialog* d = openMessage("x");
    mouse(okPoint(d), CLICKED);
    mouse(okPoint(d) + Point(100, 0), IDLE);
    mouse(okPoint(d), RELEASED);
    runGUIQueue();
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
}

// Opened over another modal dialog, it gives back 0, not 1.
TEST_F(MessageDialogTest, RestoresTheFlagItFound)
{
    MessageDialog* first = openMessage("first");
    MessageDialog* second = openMessage("second");
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    theWinMgr.deleteWindow(second);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    theWinMgr.deleteWindow(first);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

// A dialog whose closing is already queued when the model opens its error
// message, closed before the message: switching must come back after OK
// (a saved flag would restore the 0 it found and block clicks for good).
TEST_F(MessageDialogTest, ClosingInAnyOrderGivesSwitchingBack)
{
    MessageDialog* dialog = openMessage("dialog");
    MessageDialog* error = openMessage("unknown variable vx3");
    theWinMgr.deleteWindow(dialog);
    EXPECT_EQ(theWinMgr.getSwap(), 0) << "the error message is still open";
    mouse(okPoint(error), CLICKED);
    mouse(okPoint(error), RELEASED);
    runGUIQueue();
    EXPECT_EQ(theWinMgr.getTopWindow(), under);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    theWinMgr.handleEvent(KbdEvent(9, 0));
    mouse(Point(20, 20), CLICKED);
    mouse(Point(20, 20), RELEASED);
    runGUIQueue();
    EXPECT_EQ(theWinMgr.getTopWindow(), under);
}

// Closing gives back exactly the screen there was before it opened.
TEST_F(MessageDialogTest, ClosingRestoresTheScreenBeneath)
{
    const std::vector<unsigned char> before = snapshot();
    MessageDialog* d = openMessage("Not a Kinemax Model");
    EXPECT_NE(snapshot(), before);
    mouse(okPoint(d), CLICKED);
    mouse(okPoint(d), RELEASED);
    runGUIQueue();
    EXPECT_EQ(snapshot(), before);
}

// Other buttons' reports stop at the dialog; it can still be dragged.
TEST_F(MessageDialogTest, IgnoresOtherButtonsAndStillMoves)
{
    MessageDialog* d = openMessage("x");
    View stranger;
    d->handleEvent(ButtonEvent(&stranger));
    EXPECT_TRUE(theEventGenerator.isGUIQueueEmpty());
    mouse(Point(170, 160), CLICKED);
    mouse(Point(190, 170), IDLE);
    mouse(Point(190, 170), RELEASED);
    EXPECT_EQ(d->origin(), Point(170, 160));
}

} // namespace

namespace {

// Lines the notice shows in its frame of 250 pixels: 30 glyphs inside the
// 2-pixel frame.
TEST(MessageText, BreaksWhatDoesNotFitIntoFewEvenLines)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"Unable to find file", {"Unable to find file"}},
        {"", {""}},
        {"No permission: model not saved", {"No permission: model not saved"}},
        {"strobe interval must be above 0", {"strobe interval", "must be above 0"}},
        {"data file in use by another monitor", {"data file in use", "by another monitor"}},
        {"one\ntwo", {"one", "two"}},
        {"unknown variable abcdefghijklmnopqrstuvwxyz0123456789",
         {"unknown variable", "abcdefghijklmnopqr", "stuvwxyz0123456789"}},
        {"a\nb\nc\nd\ne\nf", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageText::linesOf(c.text, 250), c.lines) << c.text;
}

// The ring of 2 pixels around a view, in screen pixels, clockwise.
std::vector<int> frameRing(View* v)
{
    Rect r = v->getArea();
    v->areaS(&r);
    std::vector<int> ring;
    for (int k = 0; k < 2; ++k) {
        for (int x = r.left + k; x <= r.right - k; ++x)
            ring.push_back(screenPixel(x, r.top + k)), ring.push_back(screenPixel(x, r.bottom - k));
        for (int y = r.top + k; y <= r.bottom - k; ++y)
            ring.push_back(screenPixel(r.left + k, y)), ring.push_back(screenPixel(r.right - k, y));
    }
    return ring;
}

// Every message stands inside its frame: the frame of a long message is
// exactly the frame of a short one of as many lines, which no letter
// reaches, and the window keeps its OK button below the text.
TEST_F(MessageDialogTest, EveryMessageStandsInsideItsFrame)
{
    const char* const messages[] = {
        "strobe interval must be above 0",
        "largest step must be above 0",
        "data file in use by another monitor",
        "unknown variable a_very_long_name_typed_in_a_formula",
        title_text(TITLE_NOT_A_MODEL),
        title_text(TITLE_CORRECT_MASS),
        title_text(TITLE_SAVE_CHANGES),
        "GEMATOS DISKOS: OXI APOUHKEYSH",
        "TO ARXEIO XRHSIMOPOIEITAI HDH",
    };
    for (const char* text : messages) {
        MessageDialog* d = openMessage(text);
        MessageText* box = static_cast<MessageText*>(d->getMessageBox());
        std::vector<int> ring = frameRing(box);
        const int bottom = box->getArea().bottom;
        std::string narrow;
        for (size_t k = 0; k < box->getLines().size(); ++k)
            narrow += k ? "\nx" : "x";
        theWinMgr.deleteWindow(d);
        MessageDialog* reference = openMessage(narrow.c_str());
        EXPECT_EQ(ring, frameRing(reference->getMessageBox())) << text;
        Rect ok = reference->getOkButton()->getArea();
        EXPECT_LT(bottom, ok.top) << text;
        theWinMgr.deleteWindow(reference);
    }
}

} // namespace
