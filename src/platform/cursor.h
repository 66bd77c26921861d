// The mouse cursor the live displays draw over the picture (never into the
// framebuffer): an arrow whose hot spot is its top-left corner.
#pragma once

// One text per row: 'X' black, '.' white, a blank shows the picture.
const int CURSOR_ROWS = 17;
extern const char* const CURSOR_ARROW[CURSOR_ROWS];
