#include "button.h"

#include <cstring>

#include "bmp.h"
#include "labelbox.h"

Button::Button(View* vp, Handler* next, Point location, int wid, int len, const char* lexi)
    : View(vp), stage(0), activePressedStyle(BUTTON_PRESSED), labelpointer(nullptr),
      bmppointer(nullptr)
{
    nextHandler = next;
    area = Rect(location, Point(location.x + wid, location.y + len));
    build(lexi);
}

Button::Button(View* vp, Point location, int wid, int len, const char* lexi)
    : Button(vp, nullptr, location, wid, len, lexi)
{}

Button::Button(const Button&)
    : View(), stage(0), activePressedStyle(BUTTON_PRESSED), labelpointer(nullptr),
      bmppointer(nullptr)
{}

void Button::build(const char* lexi)
{
    if (lexi && std::strstr(lexi, ".BMP")) {
        bmppointer = new Bmp(this, lexi);
        addView(bmppointer);
    } else {
        labelpointer = new labelBox(this, Point(0, 0), width(), height(), lexi, 1);
        labelpointer->setJustification(CENTRE);
        addView(labelpointer);
    }
    textColor = 15;
    panelColor = 7;
    activeStyle = BUTTON_1;
    nonActiveStyle = BUTTON_2;
    active = 1;
}

void Button::setString(const char* lex)
{
    if (labelpointer)
        labelpointer->setString(lex);
}

void Button::setButtonTextColor(int color)
{
    if (labelpointer)
        labelpointer->setTextColor(color);
}

// A button passes nothing on to its children.
void Button::handleEvent(const Event& action)
{
    if (action.getType() == MOUSE_EVENT)
        handleMouse(static_cast<const MouseEvent&>(action));
}

void Button::handleMouse(const MouseEvent& action)
{
    trackMouse(action, stage);
}

// One press on the button followed by a release on it is one click; leaving
// the button while the mouse button is held cancels the press for good.
void Button::trackMouse(const MouseEvent& action, int& pressed)
{
    if (action.getButtonState() == CLICKED) {
        pressed = 1;
        paintAllArea();
        return;
    }
    const int inside = withinBounds(action.getPosition() + origin());
    if (pressed == 1 && !inside) {
        pressed = 0;
        paintAllArea();
    }
    if (pressed != 1 || !inside)
        return;
    if (action.getButtonState() == RELEASED) {
        pressed = 0;
        clicked();
        paintAllArea();
        postButtonEvent();
    }
}

void Button::deactivate()
{
    cancelPress();
    View::deactivate();
}

void Button::postButtonEvent()
{
    postEvent(nextHandler, new ButtonEvent(this));
}

// Sets the child's look for a raised or sunk face.
void Button::showFace(int pressed, int pictureShift)
{
    if (labelpointer)
        labelpointer->setJustification(pressed ? CENTRE_PRESSED : CENTRE);
    if (bmppointer)
        bmppointer->move(Point(pictureShift, pictureShift));
}

// An inactive button leaves its label and picture as they are.
void Button::paintJob()
{
    const int down = stage == 1;
    paintFrameFor(down ? activePressedStyle : activeStyle, nonActiveStyle);
    if (active)
        showFace(down, down);
}

// The press flag starts clear whatever the initial state, so that a release
// that no press on the toggle began never flips it.
ToggleButton::ToggleButton(View* vp, Handler* next, Point location, int wid, int len,
                           const char* lexi, int flag)
    : Button(vp, next, location, wid, len, lexi), tflag(0)
{
    if (flag)
        stage = 1;
}

void ToggleButton::handleMouse(const MouseEvent& action)
{
    trackMouse(action, tflag);
}

void ToggleButton::clicked()
{
    stage = stage == 0 ? 1 : 0;
}

// An inactive toggle keeps its raised or sunk frame, in the inactive colours.
void ToggleButton::paintJob()
{
    const int down = stage == 1;
    const STYLE look = down ? activePressedStyle : activeStyle;
    paintFrameFor(look, look);
    showFace(down, down ? (active ? 1 : 2) : 0);
}
