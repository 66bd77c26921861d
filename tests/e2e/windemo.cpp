// windemo: three framed windows that show the window system at work: a
// control palette of text buttons (LOAD opens a message dialog, EXIT ends
// the program), a world-window control strip with picture buttons, toggles
// and labels in every placement, and a monitor-like window with the small
// tool pictures. Run it with a script:
//   windemo --headless --script SESSION [--final-shot FILE.png] [--alone]
// --final-shot writes the screen as the program ends, so that a session can
// show what the escape key leaves behind. --alone opens the world window
// only, for what a window alone on the desktop does.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dialog/messadlg.h"
#include "platform/platform.h"
#include "titles.h"
#include "toolkit/applic.h"
#include "toolkit/board.h"
#include "toolkit/button.h"
#include "toolkit/client.h"
#include "toolkit/grphwin.h"
#include "toolkit/labelbox.h"
#include "toolkit/winpan.h"

namespace {

const char* text(TitleRow row)
{
    return title_text(row);
}

// A window with the title bar and a panel for its controls; delflag chooses
// the close button.
winPanel* openWindow(Handler* next, Point loc, int w, int h, const char* title, int delflag)
{
    GrphWin* win = new GrphWin(next, loc, w, h, title, delflag, 1, 1, 1, 1);
    winPanel* pan = new winPanel(win);
    win->addView(pan);
    return pan;
}

labelBox* addLabel(View* pan, Rect r, const char* s, int orientation, JUSTIFY j, int panel)
{
    labelBox* l = new labelBox(pan, Point(r.left, r.top), r.width(), r.height(), s, orientation);
    l->setJustification(j);
    l->setActiveStyle(MONITOR_1);
    l->setnonActiveStyle(PLAIN);
    l->setPanelColor(panel);
    pan->addView(l);
    return l;
}

template <class B, class... Args>
B* add(View* pan, Args... args)
{
    B* b = new B(pan, args...);
    pan->addView(b);
    return b;
}

class WinDemo : public Client {
public:
    explicit WinDemo(int alone) : Client(1)
    {
        if (!alone)
            buildPalette();
        buildWorld();
        if (!alone)
            buildMonitor();
        for (View* w : windows)
            if (w)
                w->paintAllArea();
    }

    void handleEvent(const Event& action) override
    {
        if (action.getType() == WIN_DEL) {
            View* w = static_cast<const ControlEvent&>(action).getSource();
            theEventGenerator.storeGUIEvent(new WinDelEvent(w));
        } else if (action.getType() == BUTTON_EVENT) {
            buttonPressed(static_cast<const ButtonEvent&>(action).getSource());
        }
    }

private:
    // The control palette, as the main window has it: no close button, text
    // buttons 100 x 25 and the about picture.
    void buildPalette()
    {
        winPanel* pan = openWindow(this, Point(10, 10), 120, 350, text(TITLE_CONTROL), 0);
        windows[0] = pan->getParent();
        const TitleRow rows[] = {TITLE_LOAD,  TITLE_PARTICLE, TITLE_FIELD, TITLE_FORCE,
                                 TITLE_GRAPH, TITLE_ENGINE,   TITLE_SAVE,  TITLE_EXIT};
        for (int k = 0; k < 8; k++) {
            Button* b = add<Button>(pan, this, Point(6, 8 + 30 * k), 100, 25, text(rows[k]));
            if (rows[k] == TITLE_LOAD)
                loadButton = b;
            if (rows[k] == TITLE_EXIT)
                exitButton = b;
        }
        add<Button>(pan, this, Point(6, 248), 100, 25, "ABOT.BMP");
    }

    // The world window's control strip, and a gallery of label placements.
    void buildWorld()
    {
        winPanel* pan = openWindow(this, Point(140, 30), 330, 260, text(TITLE_WORLD), 1);
        windows[1] = pan->getParent();
        const char* pictures[] = {"field.BMP", "in.BMP", "out.BMP"};
        for (int k = 0; k < 3; k++)
            add<Button>(pan, this, Point(10 + 30 * k, 10), 20, 20, pictures[k]);
        const TitleRow runRows[] = {TITLE_RUN, TITLE_STOP, TITLE_RESET};
        for (int k = 0; k < 3; k++)
            add<Button>(pan, this, Point(10, 40 + 25 * k), 80, 20, text(runRows[k]));
        const char* toggles[] = {"trj.BMP", "f.BMP", "V.BMP"};
        for (int k = 0; k < 3; k++)
            add<ToggleButton>(pan, this, Point(10 + 30 * k, 115), 20, 20, toggles[k], k == 1);
        add<ToggleButton>(pan, this, Point(10, 140), 20, 20, "step.BMP", 0);
        stepButton = add<Button>(pan, this, Point(40, 140), 20, 20, "next.BMP");
        xtext = addLabel(pan, Rect(10, 170, 120, 190), "", 1, LEFT, 7);
        ytext = addLabel(pan, Rect(10, 195, 120, 215), "", 1, LEFT, 7);
        xtext->setShow(0.5);
        ytext->setShow(-1234.5);
        add<Board>(pan, Point(5, 5), 120, 217, 3);
        buildLabelGallery(pan);
    }

    void buildLabelGallery(View* pan)
    {
        addLabel(pan, Rect(135, 10, 285, 28), text(TITLE_TIME_INTERVAL), 1, LEFT, 1);
        addLabel(pan, Rect(135, 35, 285, 53), text(TITLE_METHOD), 1, CENTRE, 1);
        addLabel(pan, Rect(135, 60, 285, 78), text(TITLE_ERROR_TOLERANCE), 1, RIGHT, 1);
        labelBox* manual = addLabel(pan, Rect(135, 85, 285, 103), text(TITLE_NAME), 1, MANUAL, 1);
        manual->settextXOffset(30);
        manual->settextYOffset(2);
        labelBox* pressed =
            addLabel(pan, Rect(135, 110, 285, 128), text(TITLE_STROBE), 1, CENTRE_PRESSED, 7);
        pressed->setActiveStyle(BUTTON_PRESSED);
        pressed->setTextColor(0);
        addLabel(pan, Rect(292, 10, 312, 128), text(TITLE_UNIT_PER_DIV), 0, CENTRE, 4);
        add<Board>(pan, Point(135, 140), 40, 40, 7, "trj.BMP");
        add<Board>(pan, Point(185, 140), 40, 40, 14);
    }

    // A monitor-like window: the four tool pictures, the send-text toggle
    // and a black plot area.
    void buildMonitor()
    {
        winPanel* pan = openWindow(this, Point(300, 240), 320, 220, text(TITLE_MONITOR), 1);
        windows[2] = pan->getParent();
        const char* tools[] = {"b1.BMP", "save.BMP", "end.BMP", "grid.BMP"};
        for (int k = 0; k < 4; k++)
            add<Button>(pan, this, Point(5 + 25 * k, 5), 16, 16, tools[k]);
        add<ToggleButton>(pan, this, Point(110, 5), 16, 16, "text.BMP", 0);
        addLabel(pan, Rect(5, 28, 306, 185), "", 1, CENTRE, 0);
        labelBox* unit =
            addLabel(pan, Rect(140, 5, 306, 21), text(TITLE_UNIT_PER_DIV), 1, RIGHT, 7);
        unit->setTextColor(0);
        unit->setActiveStyle(NONE);
    }

    void buttonPressed(View* source)
    {
        if (source == loadButton) {
            MessageDialog* d = new MessageDialog(text(TITLE_NO_SUCH_FILE), this, Point(150, 150),
                                                 300, 200, text(TITLE_MESSAGE), 0, 0, 0, 1, 1);
            d->paintAllArea();
        } else if (source == exitButton) {
            theEventGenerator.storeGUIEvent(new KbdEvent(27, 0));
        } else if (source == stepButton) {
            steps += 0.25;
            xtext->setShow(steps);
        }
    }

    View* windows[3] = {};
    Button* loadButton = nullptr;
    Button* exitButton = nullptr;
    Button* stepButton = nullptr;
    labelBox* xtext = nullptr;
    labelBox* ytext = nullptr;
    double steps = 0.5;
};

std::string finalShot;
int alone = 0;

void writeFinalShot()
{
    platform_screenshot(finalShot.c_str());
}

// Reads --final-shot FILE and --alone from the arguments the platform left;
// 0 when the file name is missing.
int takeOptions(int argc, char** argv)
{
    for (int k = 1; k < argc; k++) {
        alone |= std::strcmp(argv[k], "--alone") == 0;
        if (std::strcmp(argv[k], "--final-shot") != 0)
            continue;
        if (k + 1 >= argc)
            return 0;
        finalShot = argv[k + 1];
        std::atexit(writeFinalShot);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(my_handler);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    if (!takeOptions(argc, argv)) {
        std::fputs("windemo: --final-shot needs a file name\n", stderr);
        return EXIT_FAILURE;
    }
    new WinDemo(alone);
    theApplication.run();
}
