/*
 * Supplies the mouse arrow's shape as constant text.
 */
#include "platform/cursor.h"

// Rows differ in length, up to 11 characters, so stop at each terminator.
const char* const CURSOR_ARROW[CURSOR_ROWS] = {
    "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
    "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X", "XX  X..X", "X    X..X", "     X..X",  "      XX",
};
