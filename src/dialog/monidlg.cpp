#include "monidlg.h"

#include "dlgparts.h"
#include "filedlg.h"
#include "messadlg.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

setMonitorDialog::setMonitorDialog(Handler* next, monitor* mon, Point location, int wid, int len,
                                   const char* title, int dflag, int mmflag, int sflag, int shflag,
                                   int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag), anyMonitor(mon)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    OkButton = add_button(pan1, this, Point(100, 220), 60, 20, "OK");
    CancelButton = add_button(pan1, this, Point(170, 220), 60, 20, title_text(TITLE_EXIT));
    const TitleRow captions[] = {TITLE_X_MIN, TITLE_X_MAX, TITLE_X_DIVISIONS,
                                 TITLE_Y_MIN, TITLE_Y_MAX, TITLE_Y_DIVISIONS};
    for (int k = 0; k < 6; ++k)
        add_caption(pan1, Point(10, 25 + 25 * k), 120, captions[k]);
    ydivisions = addField(150, mon->getydivisions());
    ymax = addField(125, mon->getymax());
    ymin = addField(100, mon->getymin());
    xdivisions = addField(75, mon->getxdivisions());
    xmax = addField(50, mon->getxmax());
    xmin = addField(25, mon->getxmin());
    textBox* order[6] = {xmin, xmax, xdivisions, ymin, ymax, ydivisions};
    for (int i = 0; i < 6; ++i)
        fields[i] = order[i];
}

setMonitorDialog::~setMonitorDialog()
{
    theWinMgr.setSwap(1);
}

textBox* setMonitorDialog::addField(int y, float value)
{
    textBox* t = new textBox(pan1, this, Point(140, y), 15);
    t->setContent(value, 2);
    pan1->addView(t);
    return t;
}

void setMonitorDialog::handleEvent(const Event& action)
{
    if (action.getType() != BUTTON_EVENT) {
        GrphWin::handleEvent(action);
        return;
    }
    View* source = static_cast<const ButtonEvent&>(action).getSource();
    if (source == OkButton)
        apply();
    if (source == OkButton || source == CancelButton)
        theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}

// A field the user left as it was shows the value rounded to two decimals;
// it gives back the exact value it was made from, so the monitor keeps it.
void setMonitorDialog::apply()
{
    anyMonitor->setxmin(static_cast<float>(xmin->getNumber()));
    anyMonitor->setxmax(static_cast<float>(xmax->getNumber()));
    anyMonitor->setxdivisions(static_cast<float>(xdivisions->getNumber()));
    anyMonitor->setymin(static_cast<float>(ymin->getNumber()));
    anyMonitor->setymax(static_cast<float>(ymax->getNumber()));
    anyMonitor->setydivisions(static_cast<float>(ydivisions->getNumber()));
}

// The monitor's window is repainted rather than the monitor alone: other
// controls of the window (the send-text toggle) lie over the monitor.
void MonitorDialogOpener::openSettings(monitor* m)
{
    setMonitorDialog* d = new setMonitorDialog(m, m, Point(150, 150), 300, 300,
                                               title_text(TITLE_SETTINGS), 0, 0, 0, 1, 1);
    m->getParentWindow()->paintAllArea();
    d->paintAllArea();
}

// The name field starts empty: a blank in it would end up in the name of
// the file the user types.
View* MonitorDialogOpener::openStoreDialog(monitor* m)
{
    FDialog* d = new FDialog(m, Point(100, 100), 400, 300, title_text(TITLE_STORE_MONITOR_DATA), "",
                             0, 0, 0, 1, 1);
    m->getParentWindow()->paintAllArea();
    d->paintAllArea();
    return d;
}

// The store button's answer comes while the monitor's window is on top.
// The failures come at any time, the monitor perhaps covered or its window
// closing: the notice neither names it nor repaints it.
void MonitorDialogOpener::showNotice(monitor* m, MonitorNotice n)
{
    if (n == NOTICE_BEING_STORED) {
        MessageDialog* d = new MessageDialog(title_text(notice_row(n)), m, Point(150, 150), 300,
                                             200, title_text(TITLE_MESSAGE), 0, 0, 0, 1, 1);
        m->getParentWindow()->paintAllArea();
        d->paintAllArea();
        return;
    }
    MessageDialog* d = new MessageDialog(title_text(notice_row(n)), nullptr, Point(150, 150), 300,
                                         200, title_text(TITLE_MESSAGE), 0, 0, 0, 1, 1);
    d->paintAllArea();
}

TitleRow notice_row(MonitorNotice n)
{
    switch (n) {
    case NOTICE_BEING_STORED:
        return TITLE_DATA_BEING_STORED;
    case NOTICE_CANNOT_OPEN:
        return TITLE_DATA_CANNOT_OPEN;
    case NOTICE_IN_USE:
        return TITLE_DATA_IN_USE;
    case NOTICE_WRITE_FAILED:
        return TITLE_DATA_NOT_WRITTEN;
    case NOTICE_BAD_NAME:
        break;
    }
    return TITLE_GIVE_FILE_NAME;
}

MonitorDialogs* monitorDialogs()
{
    static MonitorDialogOpener opener;
    return &opener;
}
