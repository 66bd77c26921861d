/*
 * Puts a monitor and a text toggle button into one window that graphs use as their display,
 * passing points and names through to the monitor. Windows come either from the graph dialog or
 * from MntrWinMaker, which also restores the axis ranges. The handler that such windows report to
 * is created once for a model and then reused.
 */
#include "mntrwin.h"

#include <map>

#include "monidlg.h"
#include "toolkit/button.h"
#include "toolkit/monitor.h"
#include "toolkit/winpan.h"

MntrWin::MntrWin(Handler* next, Point location, int wid, int len, const char* title, int dflag,
                 int mmflag, int sflag, int shflag, int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag), sendtextflag(0)
{
    pan1 = new winPanel(this);
    addView(pan1);
    sendTextButton = new ToggleButton(pan1, this, Point(110, 9), 16, 16, "text.BMP", 0);
    pan1->addView(sendTextButton);
    // "any" is a placeholder; whoever opens the window sets the real name through getMonitor(),
    // and graphs find the window by that name.
    mon = new monitor(pan1, this, Point(10, 10), 300, 250, "any", 0);
    mon->setDialogs(monitorDialogs());
    pan1->addView(mon);
}

// The base class handles the event first. Then each report from the text button flips the flag, 0
// to 1 and back to 0; other buttons leave it alone.
void MntrWin::handleEvent(const Event& action)
{
    GrphWin::handleEvent(action);
    if (action.getType() == BUTTON_EVENT &&
        static_cast<const ButtonEvent&>(action).getSource() == sendTextButton)
        sendtextflag = sendtextflag == 0 ? 1 : 0;
}

void MntrWin::setMonitorPoint(float x, float y, int color)
{
    mon->setMonitorPoint(x, y, color);
}

const char* MntrWin::getName()
{
    return mon->getName();
}

// The model keeps the window's normal place: a window minimised or
// maximised when the model is saved comes back as the user laid it out.
GraphPlace MntrWin::place()
{
    Rect normal = normalArea();
    // The six axis values stand in the order openGraphDisplay() reads them; change both together.
    return {normal.left,
            normal.top,
            normal.width(),
            normal.height(),
            {mon->getxmin(), mon->getxmax(), mon->getxdivisions(), mon->getymin(), mon->getymax(),
             mon->getydivisions()}};
}

void MntrWin::requestClose()
{
    // The window lives on until the queued event is handled, so storing is stopped now rather than
    // at its destruction.
    mon->stopStoring();
    theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}

GraphDisplay* MntrWinMaker::openGraphDisplay(const char* name, int x, int y, int width, int height,
                                             const float ranges[6])
{
    MntrWin* w = new MntrWin(next, Point(x, y), width, height, name, 1, 1, 1, 1, 1);
    monitor* m = w->getMonitor();
    m->setName(name);
    // Ranges hold x before y, each as minimum, maximum, divisions: {0, 10, 5, -1, 1, 4} gives x
    // from 0 to 10 with 5 and y from -1 to 1 with 4.
    m->setxmin(ranges[0]);
    m->setxmax(ranges[1]);
    m->setxdivisions(ranges[2]);
    m->setymin(ranges[3]);
    m->setymax(ranges[4]);
    m->setydivisions(ranges[5]);
    w->paintAllArea();
    return w;
}

// On the heap for good: windows destroyed at exit come after every static.
Handler* modelWindowHandler(PhysicsModel* model)
{
    static std::map<PhysicsModel*, ModelWindowHandler*>* handlers =
        new std::map<PhysicsModel*, ModelWindowHandler*>;
    // A reference into the map: an unknown model gets a null entry, and the assignment below fills
    // that entry itself, so later calls return the same handler.
    ModelWindowHandler*& h = (*handlers)[model];
    if (!h)
        h = new ModelWindowHandler(model);
    return h;
}
