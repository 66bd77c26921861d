#include "dlgparts.h"

#include "titles.h"
#include "toolkit/labelbox.h"

void add_caption(View* panel, Point loc, int wid, int row)
{
    labelBox* l = new labelBox(panel, loc, wid, 18, titles[NL_ * row + lang], 1);
    l->setJustification(CENTRE);
    l->setActiveStyle(TEXT_FRAME_2);
    l->setnonActiveStyle(TEXT_FRAME_2);
    l->setPanelColor(2);
    panel->addView(l);
}
