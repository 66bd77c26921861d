// The pieces that every dialog builds the same way.
#pragma once
#include "titles.h"
#include "toolkit/prim.h"

class Button;
class Handler;
class labelBox;
class View;
class textBox;

// A caption beside a control: the text of a row of the text table, centred
// on panel colour 2 in a sunken frame, 18 pixels high, added to panel (which
// owns it; the dialog keeps no pointer to it).
void add_caption(View* panel, Point loc, int wid, TitleRow row);
// The same with a text that is not in the table (such as "x=").
void add_caption(View* panel, Point loc, int wid, const char* text);
// A button on the panel that reports to next.
Button* add_button(View* panel, Handler* next, Point loc, int wid, int len, const char* caption);
// An empty text field of `chars` cells on the panel that reports to next.
textBox* add_field(View* panel, Handler* next, Point loc, int chars);
// A text the dialog shows and changes itself (a choice, a message): centred
// on panel colour 4, 18 pixels high, in the monitor frame while active and
// plain otherwise, added to panel.
labelBox* add_readout(View* panel, Point loc, int wid, const char* text);
