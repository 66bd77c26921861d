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
      string_offset(0), focus_flag(0), shownNumber(0), selected(0), pendingClick(0),
      lastClickTime(-1)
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
    selected = 0;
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

// Every key that reaches the field gives it the keyboard, except FOCUS_OFF,
// which takes it away.
void textBox::handleKey(const KbdEvent& key)
{
    int v = key.val();
    focus_flag = 1;
    if (v == 13) {
        selected = 0;
        enter();
        return;
    }
    if (v == FOCUS_OFF) {
        focus_flag = 0;
        selected = 0;
    } else if (v == FOCUS_ON) {
        takeFocus();
    } else {
        editKey(v);
    }
    paintAllArea();
}

// A selection is replaced by the next character (insert), removed by
// Backspace and Delete, and given up by the keys that move the cursor; the
// arrows then put the cursor at the end of the text they point to.
void textBox::editKey(int v)
{
    int wasSelected = selected;
    switch (v) {
    case BACKSPACE:
    case DEL:
        if (wasSelected)
            clearText();
        else if (v == BACKSPACE)
            backspace();
        else
            deleteForward();
        break;
    case HOME:
    case END:
        selected = 0;
        placeCursor(v == HOME ? 1 : length());
        break;
    case LEFTARROW:
    case RIGHTARROW:
        selected = 0;
        if (wasSelected)
            placeCursor(v == LEFTARROW ? 1 : length());
        else if (v == LEFTARROW)
            cursorLeft();
        else
            cursorRight();
        break;
    case SELECT_ALL:
        selectAll();
        break;
    default:
        insert(v);
        break;
    }
}

// The keyboard has come to this field. A click that sent it here left what
// it asked for; it is done only now, so that a key delivered in between (the
// left arrow of a window brought to the front) cannot undo it.
void textBox::takeFocus()
{
    if (pendingClick == CLICK_SELECT) {
        selectAll();
    } else if (pendingClick > 0) {
        selected = 0;
        placeCursor(pendingClick);
    }
    pendingClick = 0;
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

// Puts the cursor on character n (1-based, kept within the text, the final
// space included), scrolling only as far as needed to show it.
void textBox::placeCursor(int n)
{
    int len = length();
    if (len == 0)
        return;
    n = n < 1 ? 1 : n > len ? len : n;
    if (n <= string_offset) {
        string_offset = n - 1;
        moveCursor(1);
    } else if (n > string_offset + display_length) {
        string_offset = n - display_length;
        moveCursor(display_length);
    } else {
        moveCursor(n - string_offset);
    }
}

// Removes the character under the cursor; the final space stays, so Delete
// at the end of the text does nothing.
void textBox::deleteForward()
{
    int n = string_offset + cursor_position;
    if (n < length() && seek(n))
        delete aCharList.remove();
}

// An empty text has nothing to select.
void textBox::selectAll()
{
    selected = length() > 1;
}

// Empties the text down to its final space, the cursor at the start.
void textBox::clearText()
{
    ListElem* last = aCharList.removeTail();
    while (ListElem* c = aCharList.removeTail())
        delete c;
    if (last != nullptr)
        aCharList.addTail(last);
    string_offset = 0;
    moveCursor(1);
    selected = 0;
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

// Keys without a character (the extended keys the field has no use for)
// are ignored: inserting them as code 0 would cut the text short.
// Control characters are ignored too: a tab that reaches the field while
// window switching is off, or a control key, would otherwise sit invisibly
// in a name, a formula or a file name.
void textBox::insert(int v)
{
    unsigned char c = static_cast<unsigned char>(v % 256);
    if (c < 32 || c == 127)
        return;
    if (selected)
        clearText();
    if (!seek(string_offset + cursor_position))
        return;
    aCharList.insertBefore(new aChar(static_cast<char>(c)));
    cursorForward();
}

// The first report reorders the window panel, so the FOCUS_ON posted last
// reaches the field that now has the keys and gives it the keyboard.
void textBox::enter()
{
    char* s = getString();
    theEventGenerator.storeGUIEvent(new textBoxCtrEvent(this, s));
    postEvent(nextHandler, new textBoxCtrEvent(this, s));
    delete[] s;
    focus_flag = 0;
    paintAllArea();
    theEventGenerator.storeGUIEvent(extendedKey(FOCUS_ON));
}

// FOCUS_OFF takes the keyboard from the field that has it, the click report
// makes the panel route keys to this field, and FOCUS_ON gives it the
// keyboard and places the cursor, or selects the text after a double click.
void textBox::handleMouse(const MouseEvent& action)
{
    if (action.getButtonState() != CLICKED)
        return;
    Point p = action.getPosition();
    long now = theEventGenerator.hundredths();
    if (isDoubleClick(p, now)) {
        pendingClick = CLICK_SELECT;
        lastClickTime = -1; // a third click is a single one again
    } else {
        pendingClick = clickedCharacter(p);
        lastClickTime = now;
        lastClickPos = p;
    }
    theEventGenerator.storeGUIEvent(extendedKey(FOCUS_OFF));
    theEventGenerator.storeGUIEvent(new textBoxClicEvent(this));
    theEventGenerator.storeGUIEvent(extendedKey(FOCUS_ON));
}

// The character under a point given in the field's own coordinates: the
// cells start 4 pixels in; a point left of them counts as the first cell,
// one right of them as the last, and one past the end of the text as the
// final space (placeCursor keeps the number within the text).
int textBox::clickedCharacter(Point p)
{
    int cell = p.x < 4 ? 1 : (p.x - 4) / theScreen.charWidthInPixels + 1;
    if (cell > display_length)
        cell = display_length;
    return string_offset + cell;
}

// A day has 8 640 000 hundredths: a pair of clicks across midnight still
// counts.
int textBox::isDoubleClick(Point p, long now)
{
    if (lastClickTime < 0)
        return 0;
    long dt = now - lastClickTime;
    if (dt < 0)
        dt += 8640000L;
    return dt <= DOUBLE_CLICK_TIME && std::abs(p.x - lastClickPos.x) <= DOUBLE_CLICK_DISTANCE &&
           std::abs(p.y - lastClickPos.y) <= DOUBLE_CLICK_DISTANCE;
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
    if (active && focus_flag && !selected)
        paintCursor();
}

// A selection is shown inverted, character by character; the final space
// is not part of it.
void textBox::paintCharacters()
{
    int cw = theScreen.charWidthInPixels;
    int last = length();
    int inverted = selected && active && focus_flag;
    aCharList.initIterator();
    for (int i = 0; i < string_offset; i++)
        aCharList.getNext();
    int x = area.left + 4;
    for (int n = string_offset + 1; ListElem* e = aCharList.getNext(); n++) {
        if (x > area.right)
            break;
        int color = textColor;
        if (inverted && n < last) {
            paintSelected(x);
            color = panelColor;
        }
        paintChar(Point(x, area.top + 5), &static_cast<aChar*>(e)->grama, color, 1);
        x += cw;
    }
}

// The band of one selected cell: its glyph's 8 rows and one more above and
// below, so that the band stays clear of the frame and of the cursor line.
void textBox::paintSelected(int x)
{
    int top = area.top + 4;
    paintFill(
        Rect(x, top, x + theScreen.charWidthInPixels - 1, top + theScreen.charHeightInPixels + 1),
        textColor);
}

void textBox::paintCursor()
{
    int cw = theScreen.charWidthInPixels;
    int y = area.top + theScreen.charHeightInPixels + 7;
    int x = area.left + 4 + (cursor_position - 1) * cw;
    paintLine(Point(x, y), Point(x + cw, y), textColor);
}
