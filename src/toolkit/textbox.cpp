#include "textbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "achar.h"
#include "misc.h"

namespace {

Event* extendedKey(int value)
{
    return new KbdEvent(0, static_cast<char>(value >> 8));
}

} // namespace

textBox::textBox(View* parent, Handler* next, Point loc, int charlength)
    : View(parent), display_length(charlength), cursor_position(1), previous_cursor_position(1),
      string_offset(0), focus_flag(0), shownNumber(0)
{
    nextHandler = next;
    active = 1;
    area = Rect(loc.x, loc.y, loc.x + charlength * theScreen.charWidthInPixels + 10,
                loc.y + theScreen.charHeightInPixels + 10);
}

textBox::textBox(View* parent, Point loc, int charlength)
    : textBox(parent, nullptr, loc, charlength)
{}

void textBox::setContent(const char* lexi)
{
    while (ListElem* c = aCharList.removeTail())
        delete c;
    cursor_position = previous_cursor_position = 1;
    string_offset = 0;
    shownText.clear();
    for (const char* p = lexi; *p != '\0'; p++)
        aCharList.addTail(new aChar(*p));
    aCharList.addTail(new aChar(' '));
}

// The buffer holds the widest number any of the formats can give (a double
// near its limit printed with "%f" has 309 integer digits), so nothing is
// ever cut.
void textBox::setContentFormatted(const char* format, double f)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, format, f);
    setContent(buf);
    rememberNumber(f);
}

void textBox::rememberNumber(double f)
{
    char* s = getString();
    shownText = s;
    delete[] s;
    shownNumber = f;
}

void textBox::setContent(int i)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d", i);
    setContent(buf);
    rememberNumber(i);
}

void textBox::setContent(float f)
{
    setContentFormatted("%f", f);
}

void textBox::setContent(double f)
{
    setContentFormatted("%E", f);
}

void textBox::setContent(float f, int dec)
{
    setContent(static_cast<double>(f), dec);
}

void textBox::setContent(double f, int dec)
{
    static const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f"};
    setContentFormatted(formats[dec >= 1 && dec <= 4 ? dec : 0], f);
}

int textBox::length()
{
    int n = 0;
    aCharList.initIterator();
    while (aCharList.getNext() != nullptr)
        n++;
    return n;
}

char* textBox::getString()
{
    int n = length();
    int keep = n > 0 ? n - 1 : 0;
    char* s = new char[keep + 1];
    aCharList.initIterator();
    for (int i = 0; i < keep; i++)
        s[i] = static_cast<aChar*>(aCharList.getNext())->grama;
    s[keep] = '\0';
    return s;
}

// An empty shownText never matches: a number form always writes something.
double textBox::getNumber()
{
    char* s = getString();
    double v = !shownText.empty() && shownText == s ? shownNumber : std::atof(s);
    delete[] s;
    return v;
}

int textBox::seek(int n)
{
    aCharList.initIterator();
    for (int i = 0; i < n; i++)
        if (aCharList.getNext() == nullptr)
            return 0;
    return n >= 1;
}

void textBox::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case KBD_EVENT:
        handleKey(static_cast<const KbdEvent&>(action));
        break;
    case MOUSE_EVENT:
        handleMouse(static_cast<const MouseEvent&>(action));
        break;
    default:
        break;
    }
}

void textBox::handleKey(const KbdEvent& key)
{
    focus_flag = 1;
    switch (key.val()) {
    case BACKSPACE:
        backspace();
        break;
    case 13:
        enter();
        return;
    case HOME:
        focus_flag = 0;
        break;
    case LEFTARROW:
        cursorLeft();
        break;
    case RIGHTARROW:
        cursorRight();
        break;
    case END:
        break;
    default:
        insert(key.val());
        break;
    }
    paintAllArea();
}

void textBox::moveCursor(int cell)
{
    previous_cursor_position = cursor_position;
    cursor_position = cell;
}

// One place to the right: the cursor moves while it can, then the text
// scrolls left under it.
void textBox::cursorForward()
{
    if (cursor_position < display_length)
        moveCursor(cursor_position + 1);
    else
        string_offset++;
}

// Removes the character before the cursor. While text is scrolled out to the
// left the cursor keeps its cell and the text shifts right under it.
void textBox::backspace()
{
    int before = string_offset + cursor_position - 1;
    if (string_offset > 0)
        string_offset--;
    else if (cursor_position > 1)
        moveCursor(cursor_position - 1);
    else
        return;
    if (seek(before))
        delete aCharList.remove();
}

void textBox::cursorLeft()
{
    if (cursor_position > 1)
        moveCursor(cursor_position - 1);
    else if (string_offset > 0)
        string_offset--;
}

// The cursor can reach the final space but never pass it.
void textBox::cursorRight()
{
    if (string_offset + cursor_position < length())
        cursorForward();
}

// Keys without a character (extended keys other than the four the field
// knows) are ignored: inserting them as code 0 would cut the text short.
// Control characters are ignored too: a tab that reaches the field while
// window switching is off, or a control key, would otherwise sit invisibly
// in a name, a formula or a file name.
void textBox::insert(int v)
{
    unsigned char c = static_cast<unsigned char>(v % 256);
    if (c < 32 || c == 127 || !seek(string_offset + cursor_position))
        return;
    aCharList.insertBefore(new aChar(static_cast<char>(c)));
    cursorForward();
}

// The first report reorders the window panel, so the END posted last reaches
// the field that now has the keys and gives it the keyboard.
void textBox::enter()
{
    char* s = getString();
    theEventGenerator.storeGUIEvent(new textBoxCtrEvent(this, s));
    postEvent(nextHandler, new textBoxCtrEvent(this, s));
    delete[] s;
    focus_flag = 0;
    paintAllArea();
    theEventGenerator.storeGUIEvent(extendedKey(END));
}

// HOME takes the keyboard from the field that has it, the click report makes
// the panel route keys to this field, and END gives it the keyboard.
void textBox::handleMouse(const MouseEvent& action)
{
    if (action.getButtonState() != CLICKED)
        return;
    theEventGenerator.storeGUIEvent(extendedKey(HOME));
    theEventGenerator.storeGUIEvent(new textBoxClicEvent(this));
    theEventGenerator.storeGUIEvent(extendedKey(END));
}

void textBox::paintJob()
{
    if (active) {
        panelColor = 0;
        textColor = 15;
        paintFrame(TEXT_FRAME_2, area);
    } else {
        panelColor = NONACTIVEPANELCOLOR;
        textColor = NONACTIVETEXTCOLOR;
        paintFrame(TEXT_FRAME_1, area);
    }
    paintCharacters();
    if (active && focus_flag)
        paintCursor();
}

void textBox::paintCharacters()
{
    int cw = theScreen.charWidthInPixels;
    aCharList.initIterator();
    for (int i = 0; i < string_offset; i++)
        aCharList.getNext();
    int x = area.left + 4;
    while (ListElem* e = aCharList.getNext()) {
        if (x > area.right)
            break;
        paintChar(Point(x, area.top + 5), &static_cast<aChar*>(e)->grama, textColor, 1);
        x += cw;
    }
}

void textBox::paintCursor()
{
    int cw = theScreen.charWidthInPixels;
    int y = area.top + theScreen.charHeightInPixels + 7;
    int x = area.left + 4 + (cursor_position - 1) * cw;
    paintLine(Point(x, y), Point(x + cw, y), textColor);
}
