// fdlgdemo: a window with three text fields and a FILE button that opens the
// file dialog; it shows the name the dialog sends, the directory it was sent
// from and the directory the program is in now. Run it with a script:
//   fdlgdemo --headless --script SESSION
#include <cstdlib>
#include <new>
#include <string>

#include "dialog/filedlg.h"
#include "platform/dirs.h"
#include "platform/platform.h"
#include "titles.h"
#include "toolkit/applic.h"
#include "toolkit/button.h"
#include "toolkit/client.h"
#include "toolkit/grphwin.h"
#include "toolkit/labelbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winpan.h"

namespace {

labelBox* addLine(View* panel, Point loc, int width, const char* text, int panelColor)
{
    labelBox* l = new labelBox(panel, loc, width, 18, text, 1);
    l->setJustification(LEFT);
    l->setActiveStyle(TEXT_FRAME_2);
    l->setnonActiveStyle(TEXT_FRAME_2);
    l->setPanelColor(panelColor);
    panel->addView(l);
    return l;
}

class DemoWindow : public GrphWin {
public:
    DemoWindow() : GrphWin(nullptr, Point(10, 5), 620, 140, "FILE DIALOG DEMO", 0, 0, 0, 0, 1)
    {
        pan = new winPanel(this);
        addView(pan);
        // The panel routes keys to its last field, so the fields go in
        // bottom to top: the first one starts with the keyboard, and Enter
        // passes it down the window.
        addField(60, "Note", 12, "");
        addField(35, "Mass", 10, "1.5");
        nameField = addField(10, "Name", 20, "orbit.mdl");
        nameField->setFocus();
        fileButton = new Button(pan, this, Point(300, 10), 80, 20, "FILE");
        pan->addView(fileButton);
        nameLine = addLine(pan, Point(300, 35), 300, "Name: (none)", 3);
        fromLine = addLine(pan, Point(300, 60), 300, "From: -", 3);
        nowLine = addLine(pan, Point(300, 85), 300, "", 3);
        showNow();
    }

    void handleEvent(const Event& action) override
    {
        if (action.getType() == BUTTON_EVENT &&
            static_cast<const ButtonEvent&>(action).getSource() == fileButton) {
            openDialog();
            return;
        }
        GrphWin::handleEvent(action);
    }

    // The window comes back on top once the dialog is gone, which is when
    // the dialog has put the directory back.
    void activate() override
    {
        if (nowLine != nullptr)
            showNow();
        GrphWin::activate();
    }

    // A DialogEvent from the dialog this window opened.
    void received(const DialogEvent& e)
    {
        if (e.getSource() != dialog)
            return;
        nameLine->setString(("Name: \"" + std::string(e.getString()) + "\"").c_str());
        fromLine->setString(("From: " + dir_current()).c_str());
    }

private:
    winPanel* pan;
    textBox* nameField;
    Button* fileButton;
    labelBox* nameLine;
    labelBox* fromLine;
    labelBox* nowLine = nullptr;
    FDialog* dialog = nullptr; // named only: the window manager owns it

    textBox* addField(int y, const char* caption, int chars, const char* content)
    {
        addLine(pan, Point(10, y), 60, caption, 2)->setJustification(CENTRE);
        textBox* t = new textBox(pan, Point(80, y), chars);
        t->setContent(content);
        pan->addView(t);
        return t;
    }

    void showNow() { nowLine->setString(("Now in: " + dir_current()).c_str()); }

    // Like the main window's load dialog: no next handler, so the name comes
    // through the client queue.
    void openDialog()
    {
        char* name = nameField->getString();
        dialog = new FDialog(nullptr, Point(100, 150), 400, 300, title_text(TITLE_LOAD_MODEL), name,
                             0, 0, 0, 1, 1);
        delete[] name;
        dialog->paintAllArea();
    }
};

// Hands the dialog's report, which arrives through the client queue, to the
// window.
class DemoClient : public Client {
public:
    explicit DemoClient(DemoWindow* w) : Client(1), window(w) {}
    void handleEvent(const Event& action) override
    {
        if (action.getType() == DIALOG)
            window->received(static_cast<const DialogEvent&>(action));
    }

private:
    DemoWindow* window; // named only: the window manager owns it
};

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(my_handler);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    new DemoClient(new DemoWindow);
    theApplication.run();
}
