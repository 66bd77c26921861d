#include "messadlg.h"

#include "dlgparts.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

MessageDialog::MessageDialog(const char* mes, Handler* next, Point location, int wid, int len,
                             const char* title, int dflag, int mmflag, int sflag, int shflag,
                             int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag)
{
    theWinMgr.setSwap(0);
    pan = new winPanel(this);
    addView(pan);
    OkButton = add_button(pan, this, Point(120, 100), 60, 20, "OK");
    messageBox = add_readout(pan, Point(25, 50), 250, mes);
}

// Pairs the constructor's setSwap(0): switching comes back only when no
// other modal window is still open.
MessageDialog::~MessageDialog()
{
    theWinMgr.setSwap(1);
}

// OK asks the window manager to close the dialog on a later pass; other
// buttons' reports stop here.
void MessageDialog::handleEvent(const Event& action)
{
    if (action.getType() != BUTTON_EVENT) {
        GrphWin::handleEvent(action);
        return;
    }
    if (static_cast<const ButtonEvent&>(action).getSource() == OkButton)
        theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}

// The window manager owns the dialog from here on; OK closes it.
void MessageReporter::report(const char* title, const char* message)
{
    MessageDialog* d =
        new MessageDialog(message, nullptr, Point(150, 150), 300, 200, title, 0, 0, 0, 1, 1);
    d->paintAllArea();
}

namespace {
// The title bar of a 300-pixel message window shows this many glyphs.
const std::size_t MESSAGE_TITLE_CHARS = 36;
} // namespace

std::string formula_error_title(const FormulaPlace& place)
{
    static const int KIND_ROWS[] = {7, 8, 9}; // FIELD, FORCE, GRAPH
    std::string where = std::string(title_text(KIND_ROWS[place.kind])) + " " + place.owner;
    if (place.component != COMPONENT_NONE)
        where += std::string(", ") + component_name(place.component);
    std::string title = "Error: " + where;
    return title.size() <= MESSAGE_TITLE_CHARS ? title : where;
}

void MessageReporter::report_formula(const FormulaPlace& place, const char* message)
{
    report(formula_error_title(place).c_str(), message);
}

void showMessage(GrphWin* caller, const char* mes)
{
    showMessage(caller, mes, title_text(40));
}

void showMessage(GrphWin* caller, const char* mes, const char* title)
{
    MessageDialog* d =
        new MessageDialog(mes, caller, Point(150, 150), 300, 200, title, 0, 0, 0, 1, 1);
    caller->paintAllArea();
    d->paintAllArea();
}
