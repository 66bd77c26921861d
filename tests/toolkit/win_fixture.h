// Shared set-up for the framed-window and tracking tests: screen access,
// the queues, and windows that are closed again after each test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen_util.h"
#include "toolkit/grphwin.h"
#include "toolkit/winmgr.h"

namespace winfix {

// Screen pixels that differ from an earlier snapshot.
inline std::vector<Point> changes(const std::vector<unsigned char>& before)
{
    std::vector<Point> out;
    const unsigned char* f = graphics_framebuffer();
    const int w = theScreen.maxX + 1;
    for (size_t i = 0; i < before.size(); i++)
        if (before[i] != f[i])
            out.push_back(Point(static_cast<int>(i % w), static_cast<int>(i / w)));
    return out;
}

// Keys waiting in the GUI queue (other events are dropped).
inline std::vector<int> drainGUIKeys()
{
    std::vector<int> keys;
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        if (e->getType() == KBD_EVENT)
            keys.push_back(static_cast<KbdEvent*>(e)->val());
        delete e;
    }
    return keys;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theWinMgr.setSwap(1);
        theWinMgr.repaint(fullScreen());
    }
    void TearDown() override
    {
        for (GrphWin* w : opened)
            theWinMgr.deleteWindow(w);
        drainGUIKeys();
        drainClientQueue();
        theWinMgr.setSwap(1);
    }
    GrphWin* open(Point loc, int w, int h, int flags = 1, Handler* next = nullptr)
    {
        GrphWin* win = new GrphWin(next, loc, w, h, "TEST", flags, flags, flags, flags, flags);
        opened.push_back(win);
        win->paintAllArea();
        return win;
    }
    // A click on the button, routed by the window as the window manager
    // hands it over.
    static void pressButton(GrphWin* win, Button* b) { clickAt(*win, b->origin() + Point(9, 9)); }

    std::vector<GrphWin*> opened;
};

} // namespace winfix
