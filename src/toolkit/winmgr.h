// WinMgr: the stack of top-level windows. It routes GUI events to them,
// raises, cycles and closes them, and repaints what windows uncover.
#pragma once
#include <vector>

#include "event.h"
#include "list.h"
#include "prim.h"

class View;

// Asked before the escape key ends the program, so that the program can ask
// its user first (a changed model would be lost).
class ExitGuard {
public:
    virtual ~ExitGuard() = default;
    // 1: the program may end now. 0: not now; the guard has taken the
    // matter up and ends the program itself if its user wants that.
    virtual int mayExit() = 0;
};

class WinMgr {
public:
    WinMgr();
    WinMgr(const WinMgr&) = delete;
    WinMgr& operator=(const WinMgr&) = delete;

    void handleEvent(const Event& action);
    void handledefault(const Event& action);
    void handleKey(const KbdEvent& key);
    void handleMouse(const MouseEvent& action);
    // The manager owns every window added; the new window goes on top.
    void addWindow(View* newWindow);
    void deleteWindow(View* aWindow);
    void deleteWindow();
    void activateWindow(View* aWindow);
    // Repaints region (screen pixels): the desktop, then every window from
    // the bottom of the stack to the top.
    void repaint(Rect region);
    // 1 when no window above caller contains the screen point A.
    int setNonActiveWinPoint(View* caller, Point A);
    // The screen rectangles of the windows above window in the stack, top
    // first; none for a window that is not in the stack.
    std::vector<Rect> areasAbove(View* window);
    // The window-switching flag says "no modal window is open". Modal
    // windows pair their calls: setSwap(0) when one opens, setSwap(1) when
    // it closes; the flag is 1 again only when the last of them has closed,
    // however their openings and closings interleave. Other values are
    // ignored.
    void setSwap(int s);
    int getSwap() const { return modalWindows == 0; }

    // The guard asked before Escape ends the program (null: none); only
    // named. It must live while Escape can come: the program's main window
    // lives to the end, and at the end the manager goes first. The guard is
    // not asked once an input script has run out: then no answer could come.
    void setExitGuard(ExitGuard* guard) { exitGuard = guard; }
    ExitGuard* getExitGuard() const { return exitGuard; }
    // The status Escape ends the program with: 1 unless the program says
    // otherwise.
    void setExitStatus(int status) { exitStatus = status; }

    View* getTopWindow() const;
    // 1-based place of the window from the bottom of the stack, 0 if absent.
    int stackPosition(View* aWindow);

private:
    int modalWindows; // modal windows open: setSwap(0) calls not yet paired
    ExitGuard* exitGuard;
    int exitStatus;
    List winlist; // owns the windows; head = bottom, tail = top

    int raise(View* aWindow);
    void cycle();
    void deactivateTop();
    void postLeftArrow();
    void exitProgram();
    void sendTranslated(View* w, const MouseEvent& action);
    View* windowBelowTopAt(Point p);
    std::vector<View*> bottomToTop();
};

extern WinMgr& theWinMgr;
