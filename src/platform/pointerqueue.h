#pragma once
// The pointer of a live presenter (the desktop window or the page): the
// host's pointer changes, queued and handed to the mouse driver one state
// at a time, so that a quick click is never lost between two passes.

#include <deque>

class PointerQueue {
public:
    // A change seen by the host, in screen pixels: clamped to the screen.
    void change(int x, int y, int buttons);
    // The oldest waiting state to the mouse driver, once it has read the
    // last one; the state is recorded as live input.
    void feed();
    void clear() { queue.clear(); }
    // The buttons held as of the last change.
    int buttons() const { return held; }

private:
    struct State {
        int x, y, buttons;
    };
    std::deque<State> queue;
    int held = 0;
};
