// AboutDialog: the product title and the version line, with an OK button
// that closes the window. Window switching is off while it is open.
#pragma once
#include "titles.h"
#include "toolkit/grphwin.h"

class Button;
class labelBox;
class winPanel;

class AboutDialog : public GrphWin {
public:
    // The arguments go, in this order, to GrphWin.
    AboutDialog(Handler* next, Point location, int wid, int len, const char* title, int dflag,
                int mmflag, int sflag, int shflag, int tflag);
    // Gives up the dialog's hold on window switching.
    ~AboutDialog() override;

    void handleEvent(const Event& action) override;

    Button* getExitButton() const { return ExitButton; }

private:
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* ExitButton;
    winPanel* pan1;

    void addLine(Point loc, int wid, TitleRow row);
};
