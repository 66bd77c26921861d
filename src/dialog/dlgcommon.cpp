/*
 * Creates the captions, fields and buttons dialogs share, adding each to its panel, and also looks
 * up texts, tests names and shows messages.
 */
#include "dlgcommon.h"

#include "messadlg.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winpan.h"

// Lower case on purpose: the Greek glyph set shows lower-case letters as
// Latin, so the text reads the same in both languages.
const char* const NOT_FINITE_MESSAGE = "numbers must be finite";

const char* dialogText(int row)
{
    // Texts lie row by row, one per language: if NL_ were 2, row 61 with lang 1 would be entry
    // 123.
    return titles[NL_ * row + lang];
}

int isBlankName(const char* s)
{
    // Only spaces count as blank: an empty string gives 1, a lone tab 0.
    for (; *s != '\0'; s++)
        if (*s != ' ')
            return 0;
    return 1;
}

Button* addDialogButton(winPanel* pan, Handler* next, Point loc, int wid, int len,
                        const char* caption)
{
    Button* b = new Button(pan, next, loc, wid, len, caption);
    pan->addView(b);
    return b;
}

void addDialogCaption(winPanel* pan, Point loc, int wid, const char* caption)
{
    labelBox* l = new labelBox(pan, loc, wid, 18, caption, 1);
    l->setJustification(CENTRE);
    l->setActiveStyle(TEXT_FRAME_2);
    l->setnonActiveStyle(TEXT_FRAME_2);
    l->setPanelColor(2);
    pan->addView(l);
}

textBox* addDialogField(winPanel* pan, Handler* next, Point loc, int chars)
{
    textBox* t = new textBox(pan, next, loc, chars);
    t->setContent("");
    pan->addView(t);
    return t;
}

void showDialogMessage(GrphWin* owner, const char* mes, const char* title)
{
    MessageDialog* m =
        new MessageDialog(mes, owner, Point(150, 150), 300, 200, title, 0, 0, 0, 1, 1);
    // The owner is painted first, as painting it after the message could cover the message.
    owner->paintAllArea();
    m->paintAllArea();
}
