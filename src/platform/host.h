// Internal links between the platform's units: the presenter, the script
// player and the pass counter. Nothing outside src/platform includes this.
#pragma once

namespace host {

// Passes made so far through platform_pass.
unsigned long passes();

// 1 while a script replaces the live keyboard and mouse.
int scripted();

// Waits for input when a read must block (getch with an empty buffer):
// pumps the window, or advances the script. Returns 0 when no input can
// ever come.
int waitForInput();

// Called by kbhit when no key waits. A program that spins on kbhit without
// finishing its pass (a device wait ended by a key) must still see keys:
// after many such calls in one pass this pumps the window, or advances
// the script.
void keyPolled();

// The window, when one is open: moves the system pointer to a screen pixel.
void warpPointer(int x, int y);

// Live input that reached the program, for --record.
void recordKey(int ascii, int scancode);
void recordPointer(int x, int y, int buttons);

} // namespace host
