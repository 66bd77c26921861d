/*
 * Creates the dialogs' controls with shared settings and adds each one to the panel it is given.
 * Captions taken from the text table pass through the overload for plain text, so both kinds look
 * the same.
 */
#include "dlgparts.h"

#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/textbox.h"

void add_caption(View* panel, Point loc, int wid, TitleRow row)
{
    add_caption(panel, loc, wid, title_text(row));
}

void add_caption(View* panel, Point loc, int wid, const char* text)
{
    labelBox* l = new labelBox(panel, loc, wid, 18, text, 1);
    l->setJustification(CENTRE);
    l->setActiveStyle(TEXT_FRAME_2);
    // The same frame in both states keeps a caption's look from changing with activity, unlike a
    // readout's.
    l->setnonActiveStyle(TEXT_FRAME_2);
    l->setPanelColor(2);
    panel->addView(l);
}

Button* add_button(View* panel, Handler* next, Point loc, int wid, int len, const char* caption)
{
    Button* b = new Button(panel, next, loc, wid, len, caption);
    panel->addView(b);
    // The caller can compare this pointer with an event's source but must not delete it, since the
    // panel owns the button.
    return b;
}

textBox* add_field(View* panel, Handler* next, Point loc, int chars)
{
    textBox* t = new textBox(panel, next, loc, chars);
    t->setContent("");
    panel->addView(t);
    return t;
}

labelBox* add_readout(View* panel, Point loc, int wid, const char* text)
{
    labelBox* l = new labelBox(panel, loc, wid, 18, text, 1);
    l->setJustification(CENTRE);
    l->setActiveStyle(MONITOR_1);
    l->setnonActiveStyle(PLAIN);
    l->setPanelColor(4);
    panel->addView(l);
    return l;
}
