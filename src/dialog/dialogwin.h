// DialogWin: a dialog window whose buttons and list boxes report to it. Its
// handleEvent dispatches once: a button press goes to buttonPressed, a list
// box's choice to selected, and every other event to the window itself.
#pragma once
#include "toolkit/grphwin.h"

class SelBoxEvent;

class DialogWin : public GrphWin {
public:
    using GrphWin::GrphWin;

    void handleEvent(const Event& action) override;

protected:
    // source is the button that was pressed.
    virtual void buttonPressed(View* source) = 0;
    // sel names the list box and the text chosen in it.
    virtual void selected(const SelBoxEvent& sel) = 0;
};
