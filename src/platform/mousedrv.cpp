// The mouse driver's state: pointer, buttons and the hide count. Plain
// data, usable from global constructors.
#include "platform/mousedrv.h"

#include "platform/host.h"

namespace {

struct DriverState {
    int x, y, buttons;
    int hideCount; // 0 while the cursor shows, negative while hidden
    int unread;
};

// Before a reset the driver behaves as just reset.
DriverState m = {320, 240, 0, -1, 0};

int clampTo(int v, int hi)
{
    return v < 0 ? 0 : (v > hi ? hi : v);
}

} // namespace

// A reset centres the pointer and hides the cursor; the driver is always
// there. The status word of a present driver is 0xFFFF.
int mousedrv_reset(void)
{
    m.x = 320;
    m.y = 240;
    m.hideCount = -1;
    return 0xFFFF;
}

void mousedrv_show(void)
{
    if (m.hideCount < 0)
        ++m.hideCount;
}

void mousedrv_hide(void)
{
    --m.hideCount;
}

void mousedrv_read(int* x, int* y, int* buttons)
{
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (buttons)
        *buttons = m.buttons;
    m.unread = 0;
}

// Setting the position is the program's own doing, so it leaves the
// "unread" mark alone; the next read reports the new place.
void mousedrv_move(int x, int y)
{
    m.x = clampTo(x, 639);
    m.y = clampTo(y, 479);
    host::warpPointer(m.x, m.y);
}

int mousedrv_visible(void)
{
    return m.hideCount == 0;
}

void mousedrv_input(int x, int y, int buttons)
{
    x = clampTo(x, 639);
    y = clampTo(y, 479);
    buttons &= 7;
    if (x == m.x && y == m.y && buttons == m.buttons)
        return;
    m.x = x;
    m.y = y;
    m.buttons = buttons;
    m.unread = 1;
}

int mousedrv_unread(void)
{
    return m.unread;
}

void mousedrv_state(int* x, int* y, int* buttons)
{
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (buttons)
        *buttons = m.buttons;
}
