// Helpers shared by the dialog tests, on top of those of the toolkit tests.
#pragma once
#include "../toolkit/screen_util.h"
#include "toolkit/winmgr.h"

// Hands every queued GUI event to the window manager, as the loop does.
inline void runGUIQueue()
{
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        theWinMgr.handleEvent(*e);
        delete e;
    }
}
