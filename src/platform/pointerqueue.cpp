#include "platform/pointerqueue.h"

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mousedrv.h"

// Movements merge into the last queued state while its buttons are the
// same; a button change starts a new one, so every press and release
// reaches the driver in order.
void PointerQueue::change(int x, int y, int buttons)
{
    x = x < 0 ? 0 : (x > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : x);
    y = y < 0 ? 0 : (y > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : y);
    held = buttons;
    if (!queue.empty() && queue.back().buttons == buttons)
        queue.back() = {x, y, buttons};
    else
        queue.push_back({x, y, buttons});
}

void PointerQueue::feed()
{
    if (queue.empty() || mousedrv_unread())
        return;
    State s = queue.front();
    queue.pop_front();
    mousedrv_input(s.x, s.y, s.buttons);
    host::recordPointer(s.x, s.y, s.buttons);
}
