// The pieces that every dialog builds the same way.
#pragma once
#include "toolkit/prim.h"

class View;

// A caption beside a control: the text of a row of the text table, centred
// on panel colour 2 in a sunken frame, 18 pixels high, added to panel (which
// owns it; the dialog keeps no pointer to it).
void add_caption(View* panel, Point loc, int wid, int row);
