// Mouse driver stand-in with the INT 33h functions the toolkit uses.
// The pointer lives in screen pixels; buttons are bits: 1 left, 2 right,
// 4 middle. The cursor is drawn by the presenter over the picture, never
// into the framebuffer. Visibility follows the driver's counting rule:
// a hide count that is 0 while the cursor shows, lowered by hide, raised
// by show but never above 0.
#pragma once

int mousedrv_reset(void);                         // function 0: nonzero when present
void mousedrv_show(void);                         // function 1
void mousedrv_hide(void);                         // function 2
void mousedrv_read(int* x, int* y, int* buttons); // function 3
void mousedrv_move(int x, int y);                 // function 4
int mousedrv_visible(void);                       // 1 while the hide count is 0

// The driver's other side: the pointer source (window, script, tests)
// reports the pointer here, in screen pixels, clamped to the screen.
void mousedrv_input(int x, int y, int buttons);
// 1 while a change reported through mousedrv_input has not yet been read
// with mousedrv_read; scripts wait for it so that no change goes unseen.
int mousedrv_unread(void);
// The pointer as the driver holds it, without counting as a read.
void mousedrv_state(int* x, int* y, int* buttons);
