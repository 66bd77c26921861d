// Application: the endless loop that moves events from the event generator
// to the window manager and the clients and gives the clients idle turns.
#pragma once
#include "list.h"

class Event;

class Application {
public:
    // Adds the toolkit's teardown to the platform's.
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The list takes ownership of the client.
    void storeClient(ListElem* anyClient);
    // Takes a client out again, handing ownership back; 1 when it was there.
    int removeClient(ListElem* anyClient);
    // Never returns: the platform runs the passes, and the program ends
    // through platform_exit.
    [[noreturn]] void run();
    // The start of run: the synthetic left-arrow key and the first full repaint.
    void start();
    // One pass of the loop.
    void pass();

private:
    List ClientList; // owns the clients, head = first registered

    void deliver(const Event& ev);
    void idleTurns();
};

extern Application& theApplication;

// Called by operator new when memory is exhausted: ends the program.
void my_handler();
