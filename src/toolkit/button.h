// Button: a push button showing a text or a picture, drawn raised or sunk,
// that reports a completed click with a ButtonEvent. ToggleButton flips
// between up and down on each completed click.
#pragma once
#include "view.h"

class labelBox;
class Bmp;

class Button : public View {
public:
    // A text containing ".BMP" names a picture file to show instead of the
    // text. The button reports to next.
    Button(View* vp, Handler* next, Point location, int wid, int len, const char* lexi);
    // Without a next handler the button's events go to the client queue.
    Button(View* vp, Point location, int wid, int len, const char* lexi);
    // A button is not meant to be copied: a copy is blank and assignment
    // changes nothing.
    Button(const Button&);
    Button& operator=(const Button&) { return *this; }

    void handleEvent(const Event& action) override;
    void resize(int, int) override {}
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;
    // A press in progress when the window loses the top is given up: the
    // release will go to another window.
    void deactivate() override;

    // The label's new text, shown at the next paint; nothing for a picture.
    void setString(const char* lex);
    void setButtonTextColor(int color);
    int getStage() const { return stage; }
    labelBox* getLabel() const { return labelpointer; }
    Bmp* getPicture() const { return bmppointer; }

protected:
    int stage;
    STYLE activePressedStyle;
    labelBox* labelpointer; // named only: the child list owns it
    Bmp* bmppointer;        // named only: the child list owns it

    // Shared by both kinds of button: press, leave and release, with the
    // given flag telling whether a press on the button is in progress.
    void trackMouse(const MouseEvent& action, int& pressed);
    // Hook run by a completed click before the event is posted.
    virtual void clicked() {}
    // Hook that forgets a press in progress.
    virtual void cancelPress() { stage = 0; }
    void postButtonEvent();
    void showFace(int pressed, int pictureShift);

private:
    void build(const char* lexi);
};

class ToggleButton : public Button {
public:
    // flag nonzero: the toggle starts down.
    ToggleButton(View* vp, Handler* next, Point location, int wid, int len, const char* lexi,
                 int flag);

    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;

protected:
    void clicked() override;
    void cancelPress() override { tflag = 0; }

private:
    int tflag;
};
