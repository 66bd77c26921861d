#include "quitdlg.h"

#include "dlgparts.h"
#include "messadlg.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

QuitDialog::QuitDialog(Listener* l)
    : GrphWin(nullptr, Point(150, 150), 300, 200, title_text(TITLE_EXIT), 0, 0, 0, 1, 1),
      listener(l), answered(0)
{
    theWinMgr.setSwap(0);
    pan = new winPanel(this);
    addView(pan);
    saveButton = add_button(pan, this, Point(20, 100), 70, 20, title_text(TITLE_SAVE));
    quitButton = add_button(pan, this, Point(111, 100), 70, 20, title_text(TITLE_QUIT));
    backButton = add_button(pan, this, Point(202, 100), 70, 20, title_text(TITLE_GO_BACK));
    question = new MessageText(pan, Point(21, 45), 250, title_text(TITLE_SAVE_CHANGES));
    pan->addView(question);
}

QuitDialog::~QuitDialog()
{
    theWinMgr.setSwap(1);
}

// The buttons' reports stop here; everything else is the window's.
void QuitDialog::handleEvent(const Event& action)
{
    if (action.getType() != BUTTON_EVENT) {
        GrphWin::handleEvent(action);
        return;
    }
    View* source = static_cast<const ButtonEvent&>(action).getSource();
    if (source == saveButton)
        answer(SAVE_FIRST);
    else if (source == quitButton)
        answer(QUIT_ANYWAY);
    else if (source == backButton)
        answer(GO_BACK);
}

void QuitDialog::goBack()
{
    answer(GO_BACK);
}

// The window manager closes the dialog on a later pass; a second press
// before then is not a second answer.
void QuitDialog::answer(Answer a)
{
    if (answered)
        return;
    answered = 1;
    theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    if (listener)
        listener->quitAnswered(this, a);
}
