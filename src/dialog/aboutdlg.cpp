/*
 * Builds a small window with two fixed texts and turns a press of its button into a queued close
 * request. The constructor takes a hold on window switching and the destructor gives it back, so
 * the two calls must stay paired.
 */
#include "aboutdlg.h"

#include "dlgparts.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

AboutDialog::AboutDialog(Handler* next, Point location, int wid, int len, const char* title,
                         int dflag, int mmflag, int sflag, int shflag, int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    ExitButton = add_button(pan1, this, Point(170, 130), 60, 20, "OK");
    addLine(Point(10, 15), 100, TITLE_PRODUCT);
    // The first text's area starts at x = 10 and this one at 80, so a product title wider than 70
    // pixels would run into the version.
    addLine(Point(80, 15), 120, TITLE_VERSION);
}

AboutDialog::~AboutDialog()
{
    theWinMgr.setSwap(1);
}

// Without a frame or a fill the text stands on the window's own panel; the
// two areas overlap, the texts do not.
void AboutDialog::addLine(Point loc, int wid, TitleRow row)
{
    labelBox* l = new labelBox(pan1, loc, wid, 20, title_text(row), 1);
    l->setJustification(LEFT);
    l->setActiveStyle(NONE);
    l->setnonActiveStyle(NONE);
    l->setPanelColor(4);
    pan1->addView(l);
}

void AboutDialog::handleEvent(const Event& action)
{
    if (action.getType() != BUTTON_EVENT) {
        GrphWin::handleEvent(action);
        return;
    }
    // The request is only queued, so the dialog and its button still exist while this press is
    // being handled.
    if (static_cast<const ButtonEvent&>(action).getSource() == ExitButton)
        theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}
