// shift: the title strip by which a framed window is dragged. While the mouse
// button is held it shows the window's future place as a one-pixel outline
// drawn over saved screen strips; the window moves once, on the release.
// This unit also keeps the tracking state and the Tracker base it shares
// with the resize corner.
#pragma once
#include "view.h"

// Shared tracking state: one drag at a time, since there is one mouse. All
// positions are screen pixels.
extern void* poin1;       // saved screen under the outline's top strip (malloc)
extern void* poin2;       // ... bottom strip
extern void* poin3;       // ... left strip
extern void* poin4;       // ... right strip
extern unsigned int size; // byte size of the strip saved last
extern Point org;         // the window's top-left corner at the press
extern Point last;        // pointer position at which the outline is drawn
extern int xl, xr;        // move: pointer to the window's left and right edge
extern int yu, yd;        // move: pointer to the window's top and bottom edge
extern Point p1;          // pointer at the press
extern Point p2;          // result: new corner (move) or new size (resize)
extern Point t;           // pointer of the event being handled

// Saves the four one-pixel strips of screen under the outline of r, each
// one followed, when draw is set, by a line in the current colour over it.
void saveOutlineStrips(Rect r, int draw);
// Puts the saved strips back at the outline of r and frees them; where views
// drew under them meanwhile, the windows are repainted there instead.
void restoreOutlineStrips(Rect r);
// A view draws on its own in r (screen pixels) outside a repaint: a running
// model's world view, a monitor's point, a title or a read-out. What it
// draws under the saved strips makes their copy out of date, so those
// places are remembered for the restore.
void outlineDrawnUnder(Rect r);
// Puts the saved strips back at r on the whole screen, the cursor hidden.
void takeOutlineAway(Rect r);

// The strips under the outline r are saved; nothing is drawn yet.
void startOutline(Rect r);
// The outline moves on: the strips at from go back, those at to are saved
// and drawn over.
void moveOutline(Rect from, Rect to);

// What the drag strip and the resize corner share: they ignore keys and every
// event but the mouse's, stay where their window puts them, and follow a
// press, the movements and the release with an outline on the screen.
class Tracker : public View {
public:
    explicit Tracker(View* parent);
    ~Tracker() override {}

    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void handleKey(const KbdEvent&) override {}
    // The outline is white for both, whatever was drawn last.
    void handleMouse(const MouseEvent& action) override;
    // A window that loses the top in the middle of a tracking no longer hears
    // from the mouse, so the tracking ends there and the outline is taken
    // away.
    void deactivate() override;

    int getStage() const { return stage; }

protected:
    int stage; // 1 while a tracking is in progress

    // Stage 1, p1 and org taken from the pointer and the window.
    void startTracking();
    // The outline moves from the pointer at last to the pointer at t.
    void followPointer();
    // Stage 0 and the outline taken away, if a tracking is in progress.
    void endTracking();

private:
    // The outline's rectangle on the screen for the pointer at last.
    virtual Rect outline() const = 0;
    virtual void press() = 0;
    virtual void drag() = 0;
    virtual void release() = 0;
};

class shift : public Tracker {
public:
    explicit shift(View* parent);
    ~shift() override {}

    void resize(int w, int h) override;
    void paintJob() override;

private:
    Rect outline() const override;
    void press() override;
    void drag() override;
    void release() override;
    void clampToScreen();
};
