#include "messadlg.h"

#include <algorithm>

#include "dlgparts.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/misc.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

MessageDialog::MessageDialog(const char* mes, Handler* next, Point location, int wid, int len,
                             const char* title, int dflag, int mmflag, int sflag, int shflag,
                             int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag)
{
    theWinMgr.setSwap(0);
    pan = new winPanel(this);
    addView(pan);
    OkButton = add_button(pan, this, Point(120, 100), 60, 20, "OK");
    messageBox = new MessageText(pan, Point(25, 50), 250, mes);
    pan->addView(messageBox);
}

namespace {

// The frame of the notice (MONITOR_1) is 2 pixels thick; a line is a glyph
// high and 2 pixels apart from the next.
const int TEXT_FRAME = 2;
const int LINE_PITCH = 10;
const int LINE_TOP = 5;

int lineCapacity(int wid)
{
    return (wid - 2 * TEXT_FRAME) / theScreen.charWidthInPixels;
}

// Greedy breaking of one paragraph at blanks; a word longer than a line is
// cut into lines of its own.
void breakParagraph(const std::string& text, size_t fit, std::vector<std::string>* lines)
{
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        while (word.size() > fit) {
            if (!line.empty())
                lines->push_back(line), line.clear();
            lines->push_back(word.substr(0, fit));
            word.erase(0, fit);
        }
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= fit)
            line += " " + word;
        else
            lines->push_back(line), line = word;
    }
    lines->push_back(line);
}

// As few lines as the width allows, as even as they can be: the narrowest
// width that needs no more lines than the full one ("strobe interval" over
// "must be above 0", not a lone "0" under the rest).
void breakBalanced(const std::string& text, size_t fit, std::vector<std::string>* lines)
{
    std::vector<std::string> best;
    breakParagraph(text, fit, &best);
    for (size_t narrower = fit - 1; narrower > 0; --narrower) {
        std::vector<std::string> tried;
        breakParagraph(text, narrower, &tried);
        if (tried.size() > best.size())
            break;
        best.swap(tried);
    }
    lines->insert(lines->end(), best.begin(), best.end());
}

} // namespace

std::vector<std::string> MessageText::linesOf(const char* text, int wid)
{
    const size_t fit = static_cast<size_t>(std::max(1, lineCapacity(wid)));
    std::string all = text ? text : "";
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        size_t end = all.find('\n', at);
        std::string paragraph = all.substr(at, end == std::string::npos ? end : end - at);
        if (paragraph.size() <= fit)
            lines.push_back(paragraph);
        else
            breakBalanced(paragraph, fit, &lines);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (lines.size() > static_cast<size_t>(MAX_LINES))
        lines.resize(MAX_LINES);
    return lines;
}

MessageText::MessageText(View* parent, Point loc, int wid, const char* text)
    : labelBox(parent, loc, wid, 18, text, 1), lines(linesOf(text, wid))
{
    Interactor::resize(wid, 18 + LINE_PITCH * (static_cast<int>(lines.size()) - 1));
    setJustification(CENTRE);
    setActiveStyle(MONITOR_1);
    setnonActiveStyle(PLAIN);
    setPanelColor(4);
}

// As a label paints its one line: each line centred across the frame.
void MessageText::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
    const int colour = active ? textColor : NONACTIVETEXTCOLOR;
    const int cw = theScreen.charWidthInPixels;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        int x = area.left + (width() - static_cast<int>(line.size()) * cw) / 2;
        int y = area.top + LINE_TOP + LINE_PITCH * static_cast<int>(k);
        for (size_t c = 0; c < line.size(); ++c)
            paintChar(Point(x + static_cast<int>(c) * cw, y), line.c_str() + c, colour, 1);
    }
}

// Pairs the constructor's setSwap(0): switching comes back only when no
// other modal window is still open.
MessageDialog::~MessageDialog()
{
    theWinMgr.setSwap(1);
}

// OK asks the window manager to close the dialog on a later pass; other
// buttons' reports stop here.
void MessageDialog::handleEvent(const Event& action)
{
    if (action.getType() != BUTTON_EVENT) {
        GrphWin::handleEvent(action);
        return;
    }
    if (static_cast<const ButtonEvent&>(action).getSource() == OkButton)
        theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}

// The window manager owns the dialog from here on; OK closes it.
void MessageReporter::report(const char* title, const char* message)
{
    MessageDialog* d =
        new MessageDialog(message, nullptr, Point(150, 150), 300, 200, title, 0, 0, 0, 1, 1);
    d->paintAllArea();
}

namespace {
// The title bar of a 300-pixel message window shows this many glyphs.
const std::size_t MESSAGE_TITLE_CHARS = 36;
} // namespace

std::string formula_error_title(const FormulaPlace& place)
{
    static const TitleRow KIND_ROWS[] = {TITLE_FIELD, TITLE_FORCE, TITLE_GRAPH};
    std::string where = std::string(title_text(KIND_ROWS[place.kind])) + " " + place.owner;
    if (place.component != COMPONENT_NONE)
        where += std::string(", ") + component_name(place.component);
    std::string title = "Error: " + where;
    return title.size() <= MESSAGE_TITLE_CHARS ? title : where;
}

void MessageReporter::report_formula(const FormulaPlace& place, const char* message)
{
    report(formula_error_title(place).c_str(), message);
}

void showMessage(GrphWin* caller, const char* mes)
{
    showMessage(caller, mes, title_text(TITLE_MESSAGE));
}

void showMessage(GrphWin* caller, const char* mes, const char* title)
{
    MessageDialog* d =
        new MessageDialog(mes, caller, Point(150, 150), 300, 200, title, 0, 0, 0, 1, 1);
    caller->paintAllArea();
    d->paintAllArea();
}
