/*
 * Keyboard focus is list order: keys reach the last child accepting them, so both handlers only
 * reorder children.
 */
#include "winpan.h"

winPanel::winPanel(View* parent) : View(parent)
{
    area = Rect(4, 24, parent->width() - 4, parent->height() - 4);
}

void winPanel::resize(int newWidth, int newHeight)
{
    // 8 is 4 + 4 across, 28 is 24 + 4 down, as in the constructor.
    View::resize(newWidth - 8, newHeight - 28);
}

void winPanel::handleTextBoxCtr(const textBoxCtrEvent& k)
{
    if (!findView(k.getSource()))
        return;
    View* field = remove();
    viewlist.addHead(field);
}

void winPanel::handleTextBoxClic(const textBoxClicEvent& k)
{
    if (!findView(k.getSource()))
        return;
    // Ends because findView found the source; rotating keeps the cyclic order.
    while (viewlist.getTail() != k.getSource())
        viewlist.addTail(viewlist.removeHead());
    initialiseList();
}
