// MntrWin: the framed window that holds one monitor plot and a toggle that
// sends the latest plotted values to the main window's read-outs. It is the
// GraphDisplay the model draws graphs in. MntrWinMaker opens such windows
// for the graphs of a model file; ModelWindowHandler passes a window's close
// request to the model, which decides.
#pragma once
#include "model/phymodel.h"
#include "toolkit/grphwin.h"

class ToggleButton;
class monitor;
class winPanel;

class MntrWin : public GrphWin, public GraphDisplay {
public:
    // The arguments go unchanged to GrphWin; next hears of the close
    // button. The monitor is named "any" until its creator names it.
    MntrWin(Handler* next, Point location, int wid, int len, const char* title, int dflag,
            int mmflag, int sflag, int shflag, int tflag);
    ~MntrWin() override {}

    void handleEvent(const Event& action) override;

    // The graph display, forwarded to the monitor.
    void setMonitorPoint(float x, float y, int color) override;
    int sendText() override { return sendtextflag; }
    const char* getName() override;
    GraphPlace place() override;
    // Stops storing (the user hears if data were lost) and asks the window
    // manager to close the window on a later pass.
    void requestClose() override;

    monitor* getMonitor() const { return mon; }
    ToggleButton* getSendTextButton() const { return sendTextButton; }

private:
    // The controls are children of pan1, and pan1 of the window; these only
    // name them.
    monitor* mon;
    int sendtextflag;
    winPanel* pan1;
    ToggleButton* sendTextButton;
};

// Opens the windows of the graphs a model file names: flags 1, 1, 1, 1, 1,
// titled and named as asked, with the six ranges, painted; their close
// requests go to next.
class MntrWinMaker : public GraphDisplayMaker {
public:
    explicit MntrWinMaker(Handler* next) : next(next) {}
    GraphDisplay* openGraphDisplay(const char* name, int x, int y, int width, int height,
                                   const float ranges[6]) override;

private:
    Handler* next; // not owned
};

// The monitor windows' next handler: a close request (WIN_DEL from a
// MntrWin) goes to the model, which closes the window only when no graph
// shows in it. Everything else is ignored.
class ModelWindowHandler : public Handler {
public:
    explicit ModelWindowHandler(PhysicsModel* model) : model(model) {}
    void handleEvent(const Event& action) override
    {
        if (action.getType() != WIN_DEL)
            return;
        View* source = static_cast<const WinDelEvent&>(action).getSource();
        if (MntrWin* w = dynamic_cast<MntrWin*>(source))
            model->handle_close_request(w);
    }

private:
    PhysicsModel* model; // not owned
};

// The one ModelWindowHandler of a model, made at the first call and kept for
// the rest of the program, since the windows it serves outlive any dialog.
Handler* modelWindowHandler(PhysicsModel* model);
