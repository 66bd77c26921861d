#include "selbox.h"

#include <cstring>
#include <functional>

#include "scrlbar.h"

labelClicBox::labelClicBox(View* parent, Handler* next, Point loc, int width, int height,
                           const char* text, int orien)
    : labelBox(parent, loc, width, height, text, orien)
{
    nextHandler = next;
    textColor = 15;
    panelColor = 0;
    activeStyle = PANELCOLOR;
}

// The receiver of the report sees the click before the highlight moves.
void labelClicBox::handleMouse(const MouseEvent& action)
{
    if (action.getButtonState() != CLICKED)
        return;
    postEvent(nextHandler, new LabelBoxEvent(this, getString()));
    if (selectBox* box = dynamic_cast<selectBox*>(parentView)) {
        box->select(this);
    } else {
        setPanelColor(1);
        paintAllArea();
    }
}

selectBox::selectBox(View* parent, Handler* next, Point loc, int lines, int fWidth)
    : View(parent), selected(nullptr), scr(nullptr), count(0), line(lines),
      fixedWidth(fWidth >= 70 ? fWidth : 130), clicBoxHeight(10), clicBoxSpacing(6)
{
    nextHandler = next;
    int pitch = clicBoxHeight + clicBoxSpacing;
    area = Rect(loc.x, loc.y, loc.x + fixedWidth, loc.y + pitch * lines);
    textColor = 15;
    panelColor = 0;
    activeStyle = TEXT_FRAME_2;
    nonActiveStyle = PLAIN;
    active = 1;
}

// Entries sit at the head of the child list and the bar at its tail, so
// walking back from the tail, past the bar, meets the entries in the order
// they were added.
void selectBox::eachEntry(const std::function<void(labelClicBox*, int)>& f)
{
    int k = 0;
    viewlist.initIterator();
    while (ListElem* e = viewlist.getPrev()) {
        if (e != static_cast<View*>(scr))
            f(static_cast<labelClicBox*>(e), k++);
    }
}

labelClicBox* selectBox::entry(int k)
{
    labelClicBox* found = nullptr;
    eachEntry([&](labelClicBox* e, int i) {
        if (i == k)
            found = e;
    });
    return found;
}

void selectBox::setString(const char* text)
{
    int pitch = clicBoxHeight + clicBoxSpacing;
    labelClicBox* e = new labelClicBox(this, this, Point(3, pitch * count + 3), fixedWidth - 6,
                                       clicBoxHeight, text, 1);
    e->setJustification(LEFT);
    viewlist.addHead(e);
    count++;
    if (count > line && scr == nullptr) {
        addScrollBar();
        narrowEntries();
    } else if (scr != nullptr) {
        e->Interactor::resize(fixedWidth - 26, clicBoxHeight);
    }
    if (scr != nullptr)
        scr->setScale(count - line);
}

// Every entry leaves room for the bar. Entries added after the bar are made
// narrow one by one, so a long directory fills in linear time.
void selectBox::narrowEntries()
{
    int w = fixedWidth - 26;
    eachEntry([&](labelClicBox* e, int) { e->Interactor::resize(w, clicBoxHeight); });
}

// A vertical bar with arrows, docked to the right edge over the full height.
void selectBox::addScrollBar()
{
    scr = new scrollBar(this, this, Point(2, 2), 20, 2, 1, 1, 0, 1);
    scr->setScale(count - line);
    scr->setStep(1);
    addView(scr);
}

void selectBox::setUniqueString(const char* name)
{
    int found = 0;
    eachEntry([&](labelClicBox* e, int) {
        char* text = e->getLabelString();
        found |= std::strcmp(text, name) == 0;
        delete[] text;
    });
    if (!found)
        setString(name);
}

void selectBox::clearAll()
{
    while (View* v = removeTail())
        delete v;
    viewlist.initIterator();
    selected = nullptr;
    scr = nullptr;
    count = 0;
    paintAllArea();
}

void selectBox::unpaintSelection()
{
    if (selected == nullptr)
        return;
    selected->setPanelColor(0);
    selected->paintAllArea();
}

void selectBox::select(labelClicBox* e)
{
    unpaintSelection();
    selected = e;
    selected->setPanelColor(1);
    selected->paintAllArea();
}

void selectBox::reportSelection(const char* text)
{
    Event* e = new SelBoxEvent(this, text);
    if (nextHandler != nullptr) {
        nextHandler->handleEvent(*e);
        delete e;
    } else {
        theEventGenerator.storeGUIEvent(e);
    }
}

void selectBox::handleEvent(const Event& action)
{
    if (action.getType() == SCRL_EVENT) {
        const ScrollEvent& s = static_cast<const ScrollEvent&>(action);
        if (scr != nullptr && s.getSource() == scr)
            scroll(s.getDistance());
    } else if (action.getType() == LABEL_BOX) {
        reportSelection(static_cast<const LabelBoxEvent&>(action).getString());
    }
    View::handleEvent(action);
}

// Entry dis comes to the top; entries outside the box are cut off by the
// clipping of the repaint.
void selectBox::scroll(int dis)
{
    int pitch = clicBoxHeight + clicBoxSpacing;
    eachEntry(
        [&](labelClicBox* e, int k) { e->Interactor::move(Point(3, pitch * (k - dis) + 3)); });
    paintAllArea();
}

void selectBox::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
}
