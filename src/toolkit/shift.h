// shift: the title strip by which a framed window is dragged. While the mouse
// button is held it shows the window's future place as a one-pixel outline
// drawn over saved screen strips; the window moves once, on the release.
// This unit also keeps the tracking state shared with the resize corner.
#pragma once
#include "view.h"

// Shared tracking state: one drag at a time, since there is one mouse. All
// positions are screen pixels.
extern void* poin1; // saved screen under the outline's top strip (malloc)
extern void* poin2; // ... bottom strip
extern void* poin3; // ... left strip
extern void* poin4; // ... right strip
extern unsigned int size; // byte size of the strip saved last
extern Point org;  // the window's top-left corner at the press
extern Point last; // pointer position at which the outline is drawn
extern int xl, xr; // move: pointer to the window's left and right edge
extern int yu, yd; // move: pointer to the window's top and bottom edge
extern Point p1;   // pointer at the press
extern Point p2;   // result: new corner (move) or new size (resize)
extern Point t;    // pointer of the event being handled

// Saves the four one-pixel strips of screen under the outline of r, each
// one followed, when draw is set, by a line in the current colour over it.
void saveOutlineStrips(Rect r, int draw);
// Puts the saved strips back at the outline of r and frees them.
void restoreOutlineStrips(Rect r);
// Puts the saved strips back at r on the whole screen, the cursor hidden.
void takeOutlineAway(Rect r);

class shift : public View {
public:
    explicit shift(View* parent);
    ~shift() override {}

    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void resize(int w, int h) override;
    void handleKey(const KbdEvent&) override {}
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;
    // A window that loses the top in the middle of a drag no longer hears
    // from the mouse, so the drag ends there and the outline is taken away.
    void deactivate() override;

    int getStage() const { return stage; }

private:
    int stage; // 1 while a drag is in progress

    Rect outline() const;
    void press();
    void drag();
    void release();
    void clampToScreen();
};
