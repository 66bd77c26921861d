// textBox: the one-line editable field of the dialogs. It shows a window of
// its text that scrolls sideways with the cursor, reports Enter with a
// textBoxCtrEvent, and hands the keyboard focus on through the window panel.
// A click puts the cursor on the clicked character; a double click or
// Ctrl+A selects the whole text, which the next character typed replaces.
#pragma once
#include <string>

#include "list.h"
#include "view.h"

class textBox : public View {
public:
    textBox(View* parent, Handler* next, Point loc, int charlength);
    textBox(View* parent, Point loc, int charlength);

    // Replaces the text and puts the cursor at its start; no repaint.
    void setContent(const char* lexi);
    void setContent(int i);
    void setContent(float f);
    void setContent(double f);
    // dec 1 to 4 decimals; any other value rounds to a whole number.
    void setContent(float f, int dec);
    void setContent(double f, int dec);
    // A new heap copy of the text without the final space; the caller
    // deletes it with delete[].
    char* getString();
    // The field read as a number. While the text is still the one a number
    // form put there, the exact number given to that form comes back, not
    // its rounded text: a dialog that saves every field keeps what the user
    // did not touch. Any other text is converted with atof (0 when it is no
    // number).
    double getNumber();
    void setFocus() { focus_flag = 1; }

    void handleEvent(const Event& action) override;
    int receivesChar() override { return 1; }
    void move(Point) override {}
    void resize(int, int) override {}
    void handleKey(const KbdEvent& key) override;
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;

    // For tests and callers that show the state: cursor cell (1-based),
    // characters scrolled out to the left, keyboard focus.
    int getCursorPosition() const { return cursor_position; }
    int getStringOffset() const { return string_offset; }
    int hasFocus() const { return focus_flag; }
    // 1 while the whole text is selected.
    int isSelected() const { return selected; }

    // Two clicks on the same spot of a field at most this many hundredths
    // of a second apart are a double click.
    static const int DOUBLE_CLICK_TIME = 50;
    // ... and at most this many pixels apart in either direction.
    static const int DOUBLE_CLICK_DISTANCE = 4;

private:
    // The characters, one aChar each; after setContent one extra space
    // stands behind the last real character. Owned.
    List aCharList;
    int display_length;
    int cursor_position;
    int previous_cursor_position;
    int string_offset;
    int focus_flag;
    // The number behind the text while the text is the one a number form
    // made; shownText is empty after a plain text was set.
    double shownNumber;
    std::string shownText;
    // 1 while the whole text is selected: shown inverted, replaced by the
    // next character typed, removed by Backspace or Delete.
    int selected;
    // What a click asked for, done when its FOCUS_ON arrives (after the
    // keyboard has been handed over): 0 nothing, CLICK_SELECT, or else the
    // number (1-based) of the character the cursor is to be put on.
    int pendingClick;
    static const int CLICK_SELECT = -1;
    // The previous single click, for telling a double click: its time in
    // hundredths (-1 when there is none to pair with) and its position.
    long lastClickTime;
    Point lastClickPos;

    int length();
    // The list's iterator is left on element n (1-based); 0 if there is none.
    int seek(int n);
    void moveCursor(int cell);
    void cursorForward();
    void backspace();
    void cursorLeft();
    void cursorRight();
    void insert(int v);
    void deleteForward();
    void placeCursor(int n);
    void selectAll();
    void clearText();
    void editKey(int v);
    void takeFocus();
    int clickedCharacter(Point p);
    int isDoubleClick(Point p, long now);
    void enter();
    void setContentFormatted(const char* format, double f);
    void rememberNumber(double f);
    void paintCharacters();
    void paintSelected(int x);
    void paintCursor();
};
