// MessageDialog: the short notice, a small window with a text and an OK
// button. While it is open no other window can be brought to the front;
// OK closes it. The opener creates it with new and forgets it.
#pragma once
#include <string>
#include <vector>

#include "model/phymodel.h"
#include "toolkit/grphwin.h"
#include "toolkit/labelbox.h"

class Button;
class winPanel;

// The text of a notice, centred in the monitor frame on panel colour 4. A
// text too wide for the frame is broken into lines at blanks (a word wider
// than the frame at its last letter that fits), and a '\n' in it starts a
// new line; the frame grows by 10 pixels a line, so every letter stands
// inside it. One line looks exactly as a plain label of 18 pixels.
class MessageText : public labelBox {
public:
    MessageText(View* parent, Point loc, int wid, const char* text);
    void paintJob() override;

    // The lines text shows in a frame wid pixels wide, at most MAX_LINES;
    // what does not fit in them is cut.
    static std::vector<std::string> linesOf(const char* text, int wid);
    static const int MAX_LINES = 4;
    const std::vector<std::string>& getLines() const { return lines; }

private:
    std::vector<std::string> lines;
};

class MessageDialog : public GrphWin {
public:
    // mes is copied; the other arguments go unchanged to GrphWin.
    MessageDialog(const char* mes, Handler* next, Point location, int wid, int len,
                  const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    // Ends this dialog's hold on window switching.
    ~MessageDialog() override;

    void handleEvent(const Event& action) override;

    Button* getOkButton() const { return OkButton; }
    labelBox* getMessageBox() const { return messageBox; }

private:
    // The controls are children of pan, and pan of the dialog; these only
    // name them.
    Button* OkButton;
    labelBox* messageBox;
    winPanel* pan;
};

// Opens a notice over a dialog as every dialog does: titled "MESSAGE", at
// (150, 150), 300 x 200, with the dialog as next handler; the dialog is
// repainted first, then the notice. The window manager owns the notice.
void showMessage(GrphWin* caller, const char* mes);
// The same under another title.
void showMessage(GrphWin* caller, const char* mes, const char* title);

// Shows the model's errors as the user sees every notice: a message dialog
// titled as the model asks, at (150, 150), 300 x 200, painted at once. The
// bell stays the model's default.
class MessageReporter : public ModelReporter {
public:
    void report(const char* title, const char* message) override;
    // Titled with the formula: "Error: FIELD drag, y" (the owner's kind in
    // the interface's language), or without "Error: " when that would not
    // fit the title bar.
    void report_formula(const FormulaPlace& place, const char* message) override;
};

// The title of a formula error's message window.
std::string formula_error_title(const FormulaPlace& place);
