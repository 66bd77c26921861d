// The pieces that the model dialogs build alike: texts from the table, the
// controls on a dialog's panel with their house settings, the blank-name
// rule, and the notice that refuses a value.
#pragma once
#include "toolkit/prim.h"

class Button;
class GrphWin;
class Handler;
class textBox;
class winPanel;

// The text of row `row` of the interface-text table in the language in use.
const char* dialogText(int row);

// A name is blank when it is empty or holds only blanks (character 32).
int isBlankName(const char* s);

// A button on the panel, reporting to `next`.
Button* addDialogButton(winPanel* pan, Handler* next, Point loc, int wid, int len,
                        const char* caption);
// A caption beside a control: horizontal, centred, TEXT_FRAME_2 in both
// states, panel colour 2, 18 pixels high. The panel owns it; nobody else
// needs to name it.
void addDialogCaption(winPanel* pan, Point loc, int wid, const char* caption);
// An empty text field of `chars` cells on the panel, reporting to `next`.
textBox* addDialogField(winPanel* pan, Handler* next, Point loc, int chars);

// Opens a message dialog over `owner`, as every dialog does: owner as next
// handler, at (150, 150), 300 x 200, flags 0, 0, 0, 1, 1; then repaints the
// owner and the message. The window manager owns the message.
void showDialogMessage(GrphWin* owner, const char* mes, const char* title);

// The message of a dialog that refuses a number that is not finite (NaN or
// infinite): such a value would spread through every step and every
// drawing of the model.
extern const char* const NOT_FINITE_MESSAGE;
