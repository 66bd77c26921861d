// selectBox: the list box of the dialogs, a sunken rectangle of text lines
// with a vertical scroll bar once there are more entries than lines; a
// clicked entry is highlighted and its text reported with a SelBoxEvent.
// labelClicBox: one entry, a label that takes clicks.
#pragma once
#include <functional>

#include "labelbox.h"
#include "view.h"

class scrollBar;

class labelClicBox : public labelBox {
public:
    labelClicBox(View* parent, Handler* next, Point loc, int width, int height, const char* text,
                 int orien);

    int receivesClics() override { return 1; }
    void handleMouse(const MouseEvent& action) override;
};

class selectBox : public View {
public:
    // fWidth below 70 gives the default width 130.
    selectBox(View* parent, Handler* next, Point loc, int lines, int fWidth);

    // Appends an entry; nothing is repainted.
    void setString(const char* text);
    // Appends the entry unless one has exactly this text.
    void setUniqueString(const char* name);
    // Removes and destroys every entry and the bar, then repaints.
    void clearAll();
    // Paints the highlighted entry black again; it stays selected.
    void unpaintSelection();
    // Moves the highlight to entry (blue), the old one back to black.
    void select(labelClicBox* entry);

    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void resize(int, int) override {}
    void paintJob() override;

    labelClicBox* getSelected() const { return selected; }
    scrollBar* getScrollBar() const { return scr; }
    int getCount() const { return count; }
    // Entry k (0-based) in the order the entries were added, or null.
    labelClicBox* entry(int k);

private:
    labelClicBox* selected; // named only: entries belong to the child list
    scrollBar* scr;         // named only, null while every entry fits
    int count;
    int line;
    int fixedWidth;
    int clicBoxHeight;
    int clicBoxSpacing;

    // Calls f with every entry and its number, in the order they were added.
    void eachEntry(const std::function<void(labelClicBox*, int)>& f);
    void addScrollBar();
    void narrowEntries();
    void scroll(int dis);
    void reportSelection(const char* text);
};
