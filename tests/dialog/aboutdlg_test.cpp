// The about window: its two lines, and OK, which closes it and turns window
// switching back on.
#include "dialog/aboutdlg.h"

#include <gtest/gtest.h>

#include "dialog/messadlg.h"
#include "dialog_util.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/winmgr.h"

namespace {

class AboutDialogTest : public DialogTest {
protected:
    // As the main window opens it from the palette.
    AboutDialog* open()
    {
        AboutDialog* d = new AboutDialog(nullptr, Point(150, 100), 400, 200,
                                         title_text(TITLE_ABOUT), 0, 0, 0, 1, 1);
        d->paintAllArea();
        return d;
    }
};

TEST_F(AboutDialogTest, ShowsTitleAndVersionAndClosesOnOk)
{
    AboutDialog* d = open();
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    EXPECT_STREQ(d->getExitButton()->getLabel()->getString(), "OK");
    EXPECT_EQ(centreOf(d->getExitButton()), Point(150 + 4 + 170 + 30, 100 + 24 + 130 + 10));
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

TEST_F(AboutDialogTest, LooksAsLaidOut)
{
    open();
    expectScreenIs("aboutdlg.png");
}

// OK gives up the dialog's own hold on window switching only: opened over
// another modal window, switching stays off until that one closes too.
TEST_F(AboutDialogTest, OkReleasesOnlyItsOwnHoldOnWindowSwitching)
{
    MessageDialog* m =
        new MessageDialog("first", nullptr, Point(150, 150), 300, 200, "MESSAGE", 0, 0, 0, 1, 1);
    AboutDialog* d = open();
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), m);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    clickOn(m->getOkButton());
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

} // namespace
