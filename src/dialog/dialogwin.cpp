/*
 * Sorts events by their type tag, which is what makes the static casts valid, and leaves the rest
 * to GrphWin.
 */
#include "dialogwin.h"

#include "toolkit/event.h"

void DialogWin::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case BUTTON_EVENT:
        buttonPressed(static_cast<const ButtonEvent&>(action).getSource());
        break;
    case SEL_BOX:
        selected(static_cast<const SelBoxEvent&>(action));
        break;
    default:
        GrphWin::handleEvent(action);
        break;
    }
}
