#include "applic.h"

#include <cstdio>

#include "client.h"
#include "event.h"
#include "misc.h"
#include "platform/platform.h"
#include "winmgr.h"

// The toolkit's global objects. They are all made here, in one translation
// unit, because the order matters: the screen must be in graphics mode
// before the mouse is reset and shows its cursor, and the window manager and
// the application come last. Within one unit C++ initialises in order of
// definition. They live on the heap so that the end of the program can take
// them down in its own order (below), not in the reverse of this one. No
// other global initialiser may use them. The glyph set is read (and a
// missing one ends the program) only once main knows that it will draw
// (Screen::requireGlyphs).
Screen& theScreen = *new Screen(GLYPHS_WHEN_DRAWN);
Mouse& theMouse = *new Mouse;
EventGenerator& theEventGenerator = *new EventGenerator;
WinMgr& theWinMgr = *new WinMgr;
Application& theApplication = *new Application;

namespace {

// At the end the cursor goes first, then the events still queued, then the
// windows still open (a monitor's data file is flushed and closed with its
// window) and last the clients, which may still name windows while they
// are destroyed. The screen is left as it is: the display keeps its last
// picture. The platform runs this when the program ends.
void takeDown()
{
    delete &theMouse;
    delete &theEventGenerator;
    delete &theWinMgr;
    delete &theApplication;
}

void onePass()
{
    theApplication.pass();
}

} // namespace

Application::Application()
{
    platform_add_teardown(takeDown);
}

void Application::storeClient(ListElem* anyClient)
{
    ClientList.addTail(anyClient);
}

int Application::removeClient(ListElem* anyClient)
{
    if (!ClientList.find(anyClient))
        return 0;
    ClientList.remove();
    return 1;
}

void Application::run()
{
    start();
    platform_run(onePass);
}

// The synthetic left-arrow key reaches the active window before any input.
void Application::start()
{
    theEventGenerator.storeGUIEvent(new KbdEvent(0, 0x4B));
    theWinMgr.repaint(Rect(0, 0, theScreen.maxX, theScreen.maxY));
}

// At most one GUI event, then the time check, then every waiting client
// event to every client, then one idle turn each. The platform paces the
// passes at the end.
void Application::pass()
{
    Event* e = theEventGenerator.getNextGUIEvent();
    if (e) {
        theWinMgr.handleEvent(*e);
        delete e;
    }
    theEventGenerator.generateTimeEvent();
    while (Event* ev = theEventGenerator.getNextClientEvent()) {
        deliver(*ev);
        delete ev;
    }
    idleTurns();
    platform_pass();
}

void Application::deliver(const Event& ev)
{
    ClientList.initIterator();
    while (ListElem* c = ClientList.getNext())
        static_cast<Client*>(c)->handleEvent(ev);
}

void Application::idleTurns()
{
    ClientList.initIterator();
    while (ListElem* c = ClientList.getNext())
        static_cast<Client*>(c)->idleProcess();
}

void my_handler()
{
    std::fputs("new failed", stdout);
    platform_exit(-1);
}
