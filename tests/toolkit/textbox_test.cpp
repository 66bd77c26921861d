// The text field: its key table, the Enter and click reports that move the
// keyboard focus, placing the cursor by a click, selecting the whole text
// by a double click or Ctrl+A, the number forms and how it paints.
#include "toolkit/textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "screen_util.h"
#include "toolkit/winpan.h"
#include "win_fixture.h"

namespace {

// Remembers every event it is handed, with the text of those that carry one.
class Recorder : public Handler {
public:
    void handleEvent(const Event& e) override
    {
        types.push_back(e.getType());
        if (e.getType() == TEXT_BOX_CTR)
            texts.push_back(static_cast<const textBoxCtrEvent&>(e).getString());
    }
    std::vector<int> types;
    std::vector<std::string> texts;
};

struct Queued {
    int type;
    int key;      // KbdEvent::val() for key events
    View* source; // for control events
};

// Empties the queue in order and takes over the events: each one is deleted once its data is
// copied. Whatever is not a key event is cast to ControlEvent, so no mouse event may be waiting in
// the queue when this runs.
std::vector<Queued> drainGUIQueue()
{
    std::vector<Queued> out;
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        Queued q{e->getType(), 0, nullptr};
        if (q.type == KBD_EVENT)
            q.key = static_cast<KbdEvent*>(e)->val();
        else
            q.source = static_cast<ControlEvent*>(e)->getSource();
        out.push_back(q);
        delete e;
    }
    return out;
}

// Splits a key code into the two bytes KbdEvent takes, low byte first: 'a' (97) becomes (97, 0),
// and a code above 255 puts its upper part in the second byte.
KbdEvent key(int v)
{
    return KbdEvent(static_cast<char>(v & 0xFF), static_cast<char>(v >> 8));
}

class TextBoxTest : public ::testing::Test {
protected:
    // theEventGenerator outlives the test, so events left in its queues would turn up in the next
    // one, where control events still name a box that is gone.
    void TearDown() override
    {
        drainGUIQueue();
        drainClientQueue();
    }
};

// getString() hands over an array that the caller must free with delete[], so the text is copied
// out first.
std::string text(textBox& box)
{
    char* s = box.getString();
    std::string r = s;
    delete[] s;
    return r;
}

TEST_F(TextBoxTest, KeyTable)
{
    const int R = RIGHTARROW, L = LEFTARROW, B = BACKSPACE, A = SELECT_ALL;
    struct Case {
        const char* name;
        const char* content;
        int display;
        std::vector<int> keys;
        const char* text;
        int cursor;
        int offset;
    };
    const Case cases[] = {
        {"typing at the start", "abc", 20, {'x'}, "xabc", 2, 0},
        {"typing past the end scrolls", "", 3, {'a', 'b', 'c', 'd', 'e'}, "abcde", 3, 3},
        {"right arrow stops on the final space", "abcdef", 3, {R, R, R, R, R, R}, "abcdef", 3, 4},
        {"a seventh right arrow changes nothing",
         "abcdef",
         3,
         {R, R, R, R, R, R, R},
         "abcdef",
         3,
         4},
        {"left arrow scrolls back at cell 1", "abcdef", 3, {R, R, R, R, L, L, L}, "abcdef", 1, 1},
        {"left arrow at the very start", "abc", 5, {L}, "abc", 1, 0},
        {"backspace at the very start", "abc", 5, {B}, "abc", 1, 0},
        {"backspace moves the cursor left", "abc", 5, {R, R, B}, "ac", 2, 0},
        {"backspace while scrolled keeps the cell", "abcdef", 3, {R, R, R, R, R, B}, "abcdf", 3, 2},
        {"insert in the middle", "ac", 5, {R, 'b'}, "abc", 3, 0},
        // A tab reaches the field only while window switching is off; like
        // every control character it would sit unseen in a name.
        {"tab and control characters are ignored", "a", 5, {TAB, 2, 27, 31, 127}, "a", 1, 0},
        {"the first printable characters are kept", "", 5, {' ', '~'}, " ~", 3, 0},
        {"keys without a character are ignored",
         "ab",
         5,
         {UPARROW, DOWNARROW, PGUP, PGDN},
         "ab",
         1,
         0},
        {"home goes back to the start", "abcdef", 3, {R, R, R, R, R, HOME}, "abcdef", 1, 0},
        {"end goes to the final space", "abcdef", 3, {END}, "abcdef", 3, 4},
        {"end in a short text", "ab", 5, {END}, "ab", 3, 0},
        {"end with the end in sight scrolls nothing",
         "abcdef",
         3,
         {R, R, R, R, R, R, L, L, END},
         "abcdef",
         3,
         4},
        {"home then typing inserts at the start", "bc", 5, {END, HOME, 'a'}, "abc", 2, 0},
        {"end then typing appends", "0.0000", 14, {END, '1'}, "0.00001", 8, 0},
        {"delete removes the character under the cursor", "abc", 5, {R, DEL}, "ac", 2, 0},
        {"delete at the start", "abc", 5, {DEL, DEL}, "c", 1, 0},
        {"delete on the final space removes nothing", "abc", 5, {END, DEL}, "abc", 4, 0},
        {"delete while scrolled keeps the cell", "abcdef", 3, {R, R, R, R, DEL}, "abcdf", 3, 2},
        {"the hand-over keys edit nothing", "ab", 5, {R, FOCUS_OFF, FOCUS_ON}, "ab", 2, 0},
        {"typing replaces a selection", "0.0000", 14, {A, '1'}, "1", 2, 0},
        {"typing replaces a scrolled selection", "abcdefgh", 3, {END, A, 'x', 'y'}, "xy", 3, 0},
        {"backspace removes a selection", "abc", 5, {A, B}, "", 1, 0},
        {"delete removes a selection", "abc", 5, {R, A, DEL}, "", 1, 0},
        {"left gives up a selection at the start", "abc", 5, {END, A, L, 'x'}, "xabc", 2, 0},
        {"right gives up a selection at the end", "abc", 5, {A, R, 'x'}, "abcx", 5, 0},
        {"home gives up a selection", "abc", 5, {END, A, HOME, 'x'}, "xabc", 2, 0},
        {"end gives up a selection", "abc", 5, {A, END, 'x'}, "abcx", 5, 0},
        {"keys without a character keep a selection", "abc", 5, {A, UPARROW, TAB, 'z'}, "z", 2, 0},
        {"enter gives up a selection", "abc", 5, {A, 13, 'z'}, "zabc", 2, 0},
        {"nothing to select in an empty text", "", 5, {A, 'q'}, "q", 2, 0},
    };
    for (const Case& c : cases) {
        textBox box(nullptr, Point(0, 0), c.display);
        box.setContent(c.content);
        for (int k : c.keys)
            box.handleEvent(key(k));
        EXPECT_EQ(text(box), c.text) << c.name;
        EXPECT_EQ(box.getCursorPosition(), c.cursor) << c.name;
        EXPECT_EQ(box.getStringOffset(), c.offset) << c.name;
    }
}

TEST_F(TextBoxTest, KeysGiveAndTakeTheKeyboard)
{
    struct Case {
        int key;
        int focus;
    };
    // Home and End are the user's keys: they keep the keyboard where it is.
    const Case cases[] = {{'a', 1}, {BACKSPACE, 1},  {LEFTARROW, 1}, {HOME, 1},     {END, 1},
                          {DEL, 1}, {SELECT_ALL, 1}, {FOCUS_ON, 1},  {FOCUS_OFF, 0}};
    for (const Case& c : cases) {
        textBox box(nullptr, Point(0, 0), 5);
        box.setContent("ab");
        box.handleEvent(key(c.key));
        EXPECT_EQ(box.hasFocus(), c.focus) << c.key;
    }
}

TEST_F(TextBoxTest, SetContentPutsTheCursorAtTheStartAndKeepsTheFocus)
{
    textBox box(nullptr, Point(0, 0), 3);
    box.setContent("abcdef");
    for (int i = 0; i < 5; i++)
        box.handleEvent(key(RIGHTARROW));
    // By now the field stands at cursor 3, offset 3. Keeping those values would put the cursor
    // past the end of the two-letter text, so both must be reset.
    box.setContent("xy");
    EXPECT_EQ(text(box), "xy");
    EXPECT_EQ(box.getCursorPosition(), 1);
    EXPECT_EQ(box.getStringOffset(), 0);
    EXPECT_EQ(box.hasFocus(), 1);
}

// A box that never had setContent() called takes no typed character: the 'a' is lost and the text
// stays empty.
TEST_F(TextBoxTest, EmptyFieldWithoutContentGivesAnEmptyText)
{
    textBox box(nullptr, Point(0, 0), 5);
    box.handleEvent(key('a'));
    EXPECT_EQ(text(box), "");
}

// The argument types choose the form: a number with a count gives that many decimals, a lone
// double the exponent form, a lone int the whole number and a lone float six decimals. The count 7
// gives no decimals at all, so 2.7 becomes "3".
TEST_F(TextBoxTest, NumberForms)
{
    textBox box(nullptr, Point(0, 0), 20);
    box.setContent(2.5f, 1);
    EXPECT_EQ(text(box), "2.5");
    box.setContent(2.7, 7);
    EXPECT_EQ(text(box), "3");
    box.setContent(0.001);
    EXPECT_EQ(text(box), "1.000000E-03");
    box.setContent(12);
    EXPECT_EQ(text(box), "12");
    box.setContent(1.5f);
    EXPECT_EQ(text(box), "1.500000");
    box.setContent(3.14159, 4);
    EXPECT_EQ(text(box), "3.1416");
    // Wider than any fixed 80-character buffer: kept whole.
    box.setContent(1e300, 2);
    // 1e300 has 301 digits before the point; the point and two decimals make the other 3.
    EXPECT_EQ(text(box).size(), 301u + 3u);
}

// A field shown with a number form and not edited gives back the exact
// number, not its rounded text; once edited, or given a plain text, it is
// read with atof.
TEST_F(TextBoxTest, UneditedNumberKeepsItsExactValue)
{
    struct Case {
        const char* name;
        double shown;
        int dec; // -1: the exponent form, -2: the whole-number form
        std::vector<int> keys;
        double expected;
    };
    const double tiny = 0.00004;
    const double third = 1.0 / 3.0;
    const Case cases[] = {
        {"four decimals, untouched", tiny, 4, {}, tiny},
        {"exponent form, untouched", third, -1, {}, third},
        {"whole number, untouched", 7, -2, {}, 7},
        {"cursor moves edit nothing", tiny, 4, {RIGHTARROW, LEFTARROW, HOME, END}, tiny},
        {"typed over: the text counts", tiny, 4, {'1'}, 10.0},
        {"selected and typed over", tiny, 4, {SELECT_ALL, '1'}, 1.0},
        {"selected, nothing typed", tiny, 4, {SELECT_ALL, LEFTARROW}, tiny},
        {"edited back to the same text", tiny, 4, {'9', BACKSPACE}, tiny},
        {"ignored control keys edit nothing", third, -1, {TAB}, third},
    };
    for (const Case& c : cases) {
        textBox box(nullptr, Point(0, 0), 14);
        if (c.dec == -1)
            box.setContent(c.shown);
        else if (c.dec == -2)
            box.setContent(static_cast<int>(c.shown));
        else
            box.setContent(c.shown, c.dec);
        for (int k : c.keys)
            box.handleEvent(key(k));
        EXPECT_EQ(box.getNumber(), c.expected) << c.name;
    }
    textBox box(nullptr, Point(0, 0), 14);
    box.setContent(tiny, 4);
    box.setContent("0.0000");
    EXPECT_EQ(box.getNumber(), 0.0) << "a plain text forgets the number";
    box.setContent("abc");
    EXPECT_EQ(box.getNumber(), 0.0) << "no number";
}

TEST_F(TextBoxTest, EnterReportsToTheHandlerAtOnceAndQueuesThePanelCopyAndFocus)
{
    Recorder r;
    textBox box(nullptr, &r, Point(0, 0), 10);
    box.setContent("mass");
    box.setFocus();
    box.handleEvent(key(13));
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], "mass");
    EXPECT_EQ(box.hasFocus(), 0);
    std::vector<Queued> q = drainGUIQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].type, TEXT_BOX_CTR);
    EXPECT_EQ(q[0].source, &box);
    EXPECT_EQ(q[1].type, KBD_EVENT);
    EXPECT_EQ(q[1].key, FOCUS_ON);
    EXPECT_EQ(text(box), "mass");
}

TEST_F(TextBoxTest, EnterWithoutHandlerGoesToTheClientQueue)
{
    textBox box(nullptr, Point(0, 0), 10);
    box.setContent("g");
    box.handleEvent(key(13));
    Event* e = theEventGenerator.getNextClientEvent();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), TEXT_BOX_CTR);
    EXPECT_STREQ(static_cast<textBoxCtrEvent*>(e)->getString(), "g");
    delete e;
}

// The hand-over has values of its own; Home and End never take part in it.
TEST_F(TextBoxTest, ClickQueuesFocusOffClickReportAndFocusOn)
{
    textBox box(nullptr, Point(0, 0), 10);
    box.setContent("g");
    box.handleEvent(MouseEvent(Point(3, 3), 0, IDLE));
    box.handleEvent(MouseEvent(Point(3, 3), 0, RELEASED));
    EXPECT_TRUE(drainGUIQueue().empty());
    box.handleEvent(MouseEvent(Point(3, 3), 1, CLICKED));
    std::vector<Queued> q = drainGUIQueue();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].key, FOCUS_OFF);
    EXPECT_EQ(q[1].type, TEXT_BOX_CLIC);
    EXPECT_EQ(q[1].source, &box);
    EXPECT_EQ(q[2].key, FOCUS_ON);
    EXPECT_NE(FOCUS_OFF, HOME);
    EXPECT_NE(FOCUS_ON, END);
}

// Plays the GUI queue to the field as a window whose only field it is would:
// every queued key reaches it.
void deliverQueuedKeys(textBox& box)
{
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        if (e->getType() == KBD_EVENT)
            box.handleEvent(*e);
        delete e;
    }
}

void clickAt(textBox& box, int x)
{
    box.handleEvent(MouseEvent(Point(x, 9), 1, CLICKED));
    deliverQueuedKeys(box);
}

// The cells start 4 pixels into the field and are 8 wide.
TEST_F(TextBoxTest, ClickPutsTheCursorOnTheClickedCharacter)
{
    const int R = RIGHTARROW;
    struct Case {
        const char* name;
        const char* content;
        int display;
        std::vector<int> keys; // typed before the click
        int x;                 // in the field's own coordinates
        int cursor;
        int offset;
    };
    const Case cases[] = {
        {"left of the first cell", "abc", 10, {R, R}, 1, 1, 0},
        {"on the first character", "abc", 10, {R, R}, 11, 1, 0},
        {"on the second character", "abc", 10, {}, 12, 2, 0},
        {"on the last character", "abc", 10, {}, 27, 3, 0},
        {"on the final space", "abc", 10, {}, 28, 4, 0},
        {"past the end of the text", "abc", 10, {}, 70, 4, 0},
        {"right of the last cell", "abcdefgh", 3, {}, 33, 3, 0},
        {"in a scrolled text", "abcdef", 3, {R, R, R, R}, 5, 1, 2},
        {"past the end of a scrolled text", "abcdef", 3, {R, R, R, R, R, R}, 33, 3, 4},
    };
    for (const Case& c : cases) {
        textBox box(nullptr, Point(0, 0), c.display);
        box.setContent(c.content);
        for (int k : c.keys)
            box.handleEvent(key(k));
        clickAt(box, c.x);
        EXPECT_EQ(box.getCursorPosition(), c.cursor) << c.name;
        EXPECT_EQ(box.getStringOffset(), c.offset) << c.name;
        EXPECT_EQ(box.hasFocus(), 1) << c.name;
        EXPECT_EQ(box.isSelected(), 0) << c.name;
    }
}

// "1" typed after a click past the end of 0.0000 gives 0.00001, no longer
// 10.0000.
TEST_F(TextBoxTest, TypingAfterAClickPastTheEndAppends)
{
    textBox box(nullptr, Point(0, 0), 14);
    box.setContent(0.0, 4);
    clickAt(box, 100);
    box.handleEvent(key('1'));
    EXPECT_EQ(text(box), "0.00001");
}

// A window brought to the front by the click gets a left arrow first, which
// reaches the field before its FOCUS_ON: the click's place still counts.
TEST_F(TextBoxTest, ALeftArrowBeforeTheHandOverDoesNotMoveTheClickedPlace)
{
    textBox box(nullptr, Point(0, 0), 3);
    box.setContent("abcdef");
    for (int i = 0; i < 3; i++)
        box.handleEvent(key(RIGHTARROW)); // cell 3, offset 1
    theEventGenerator.storeGUIEvent(new KbdEvent(0, 0x4B));
    box.handleEvent(MouseEvent(Point(4, 9), 1, CLICKED)); // on the b
    deliverQueuedKeys(box);
    EXPECT_EQ(box.getCursorPosition(), 1);
    EXPECT_EQ(box.getStringOffset(), 1);
    box.handleEvent(key('x'));
    EXPECT_EQ(text(box), "axbcdef");
}

// A clock that a test sets, in hundredths of the day.
long fakeNow = 0;

void fakeClock(clocktime* t)
{
    t->ti_hund = static_cast<unsigned char>(fakeNow % 100);
    t->ti_sec = static_cast<unsigned char>(fakeNow / 100 % 60);
    t->ti_min = static_cast<unsigned char>(fakeNow / 6000 % 60);
    t->ti_hour = static_cast<unsigned char>(fakeNow / 360000 % 24);
}

class DoubleClickTest : public TextBoxTest {
protected:
    void SetUp() override { theEventGenerator.setClock(fakeClock); }
    void TearDown() override
    {
        theEventGenerator.setClock(gettime);
        TextBoxTest::TearDown();
    }
    void clickAt(textBox& box, Point p, long when)
    {
        fakeNow = when;
        box.handleEvent(MouseEvent(p, 1, CLICKED));
        deliverQueuedKeys(box);
    }
};

TEST_F(DoubleClickTest, TwoQuickClicksOnTheSpotSelectTheWholeText)
{
    const long noon = 12L * 360000;
    const long day = 24L * 360000;
    struct Case {
        const char* name;
        long first, second;
        Point p2; // the first click is at (20, 9)
        int selected;
    };
    const Case cases[] = {
        {"at once", noon, noon, Point(20, 9), 1},
        {"half a second apart", noon, noon + textBox::DOUBLE_CLICK_TIME, Point(20, 9), 1},
        {"a little too slow", noon, noon + textBox::DOUBLE_CLICK_TIME + 1, Point(20, 9), 0},
        {"over midnight", day - 10, 5, Point(20, 9), 1},
        {"clock gone back", noon, noon - 10, Point(20, 9), 0},
        {"a few pixels off", noon, noon + 10, Point(24, 5), 1},
        {"too far right", noon, noon + 10, Point(25, 9), 0},
        {"too far down", noon, noon + 10, Point(20, 14), 0},
    };
    for (const Case& c : cases) {
        textBox box(nullptr, Point(0, 0), 14);
        box.setContent(0.0, 4);
        clickAt(box, Point(20, 9), c.first);
        EXPECT_EQ(box.isSelected(), 0) << c.name;
        clickAt(box, c.p2, c.second);
        EXPECT_EQ(box.isSelected(), c.selected) << c.name;
        box.handleEvent(key('1'));
        EXPECT_EQ(text(box), c.selected ? "1" : "0.10000") << c.name;
    }
}

// After a double click the next click is a first one again: a third quick
// click places the cursor instead of selecting once more.
TEST_F(DoubleClickTest, AThirdClickPlacesTheCursor)
{
    const long noon = 12L * 360000;
    textBox box(nullptr, Point(0, 0), 14);
    box.setContent("abc");
    clickAt(box, Point(20, 9), noon);
    clickAt(box, Point(20, 9), noon + 5);
    ASSERT_EQ(box.isSelected(), 1);
    clickAt(box, Point(12, 9), noon + 10);
    EXPECT_EQ(box.isSelected(), 0);
    EXPECT_EQ(box.getCursorPosition(), 2);
}

// A selection ends when the field gives up the keyboard or gets new text.
TEST_F(TextBoxTest, ASelectionEndsWithTheFocusAndWithNewContent)
{
    textBox box(nullptr, Point(0, 0), 10);
    box.setContent("abc");
    box.handleEvent(key(SELECT_ALL));
    ASSERT_EQ(box.isSelected(), 1);
    box.handleEvent(key(FOCUS_OFF));
    EXPECT_EQ(box.isSelected(), 0);
    box.handleEvent(key(SELECT_ALL));
    box.setContent("xyz");
    EXPECT_EQ(box.isSelected(), 0);
    box.handleEvent(key('q'));
    EXPECT_EQ(text(box), "qxyz");
}

// A field at (100, 100) with 5 cells is 50 x 18: characters from x = 104,
// y = 105, the cursor line at y = 115.
TEST_F(TextBoxTest, PaintsCursorOnlyWhenActiveAndFocused)
{
    textBox box(nullptr, Point(100, 100), 5);
    EXPECT_EQ(box.getArea().right, 150);
    EXPECT_EQ(box.getArea().bottom, 118);
    box.setContent("ab");
    box.handleEvent(key(RIGHTARROW));    // cursor under b, focus taken, painted
    EXPECT_EQ(screenPixel(120, 103), 0); // black panel
    EXPECT_EQ(screenPixel(100, 100), 8); // sunken frame, top-left
    EXPECT_EQ(screenPixel(111, 115), 0); // no cursor under a
    // The second cell starts 8 pixels after the first, at 104 + 8 = 112, so column 111 still
    // belongs to the cell of a.
    for (int x = 112; x <= 120; x++)
        EXPECT_EQ(screenPixel(x, 115), 15) << x; // cursor under b

    box.deactivate();
    box.paintAllArea();
    EXPECT_EQ(screenPixel(120, 103), 7); // light grey panel
    EXPECT_EQ(screenPixel(116, 115), 7); // no cursor
}

// Selected characters are drawn black on a white band from y = 104 to 113,
// cell by cell; the final space stays black, and no cursor is drawn.
TEST_F(TextBoxTest, ASelectionIsShownInverted)
{
    textBox box(nullptr, Point(100, 100), 5);
    box.setContent("ab");
    box.handleEvent(key(SELECT_ALL));
    for (int x = 104; x <= 119; x++) {
        EXPECT_EQ(screenPixel(x, 104), 15) << x; // the band over a and b
        EXPECT_EQ(screenPixel(x, 113), 15) << x;
    }
    EXPECT_EQ(screenPixel(112, 114), 0);
    EXPECT_EQ(screenPixel(120, 104), 0); // the final space
    for (int x = 104; x <= 128; x++)
        EXPECT_EQ(screenPixel(x, 115), 0) << x; // no cursor line
    // The a itself is drawn in black on the band.
    int glyph = 0;
    for (int y = 105; y <= 112; y++)
        for (int x = 104; x <= 111; x++)
            glyph += screenPixel(x, y) == 0;
    EXPECT_GT(glyph, 0);

    box.handleEvent(key(FOCUS_OFF));
    EXPECT_EQ(screenPixel(104, 104), 0);
    box.handleEvent(key(SELECT_ALL));
    box.deactivate();
    box.paintAllArea();
    EXPECT_EQ(screenPixel(104, 104), 7) << "an inactive field shows no selection";
}

// Three fields in a window's panel, driven as the application loop drives
// them: mouse changes and keys go to the window manager, and every event the
// fields queue is delivered before the next input, so the keyboard travels
// between the fields exactly as in the program.
class FieldsInAWindow : public winfix::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        theEventGenerator.setClock(fakeClock);
        fakeNow = 12L * 360000;
        GrphWin* win = open(Point(50, 40), 300, 200, 0);
        winPanel* pan = new winPanel(win);
        win->addView(pan);
        const char* texts[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < 3; i++) {
            fields[i] = new textBox(pan, Point(10, 10 + 30 * i), 10);
            fields[i]->setContent(texts[i]);
            pan->addView(fields[i]);
        }
        fields[2]->setFocus(); // the last child takes the keys
    }
    void TearDown() override
    {
        theEventGenerator.setClock(gettime);
        WindowTest::TearDown();
    }
    void pump()
    {
        while (!theEventGenerator.isGUIQueueEmpty()) {
            Event* e = theEventGenerator.getNextGUIEvent();
            theWinMgr.handleEvent(*e);
            delete e;
        }
    }
    void press(int v)
    {
        theWinMgr.handleEvent(key(v));
        pump();
    }
    void typeText(const char* t)
    {
        for (; *t; t++)
            press(*t);
    }
    // A click on character n (1-based) of field i, a hundredths later than
    // the last one.
    void clickOn(int i, int n, long later = 100)
    {
        fakeNow += later;
        Point p(50 + 4 + 10 + 4 + (n - 1) * 8 + 2, 40 + 24 + 10 + 30 * i + 9);
        mouse(p, CLICKED);
        pump();
        mouse(p, RELEASED);
        pump();
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (textBox* f : fields)
            out.push_back(text(*f));
        return out;
    }
    std::vector<int> focus()
    {
        std::vector<int> out;
        for (textBox* f : fields)
            out.push_back(f->hasFocus());
        return out;
    }

    textBox* fields[3] = {};
};

// Home and End are the user's: they move the cursor in the field that has
// the keyboard and hand nothing over.
TEST_F(FieldsInAWindow, HomeAndEndMoveTheCursorAndKeepTheKeyboard)
{
    press(END);
    typeText("s");
    press(HOME);
    typeText("(");
    press(END);
    typeText(")");
    EXPECT_EQ(texts(), (std::vector<std::string>{"alpha", "beta", "(gammas)"}));
    EXPECT_EQ(focus(), (std::vector<int>{0, 0, 1}));
}

TEST_F(FieldsInAWindow, AClickTakesTheKeyboardToTheClickedCharacter)
{
    clickOn(0, 3);
    EXPECT_EQ(focus(), (std::vector<int>{1, 0, 0}));
    typeText("Z");
    press(DEL);
    EXPECT_EQ(texts(), (std::vector<std::string>{"alZha", "beta", "gamma"}));
    clickOn(1, 9); // past the end of beta
    typeText("!");
    EXPECT_EQ(texts(), (std::vector<std::string>{"alZha", "beta!", "gamma"}));
    EXPECT_EQ(focus(), (std::vector<int>{0, 1, 0}));
    // Enter hands the keyboard on as before: the clicks left the panel's
    // children in the order gamma, alpha, beta; Enter puts beta in front,
    // so the keys reach alpha, whose cursor stayed where it was.
    press(13);
    EXPECT_EQ(focus(), (std::vector<int>{1, 0, 0}));
    typeText("+");
    EXPECT_EQ(texts(), (std::vector<std::string>{"alZ+ha", "beta!", "gamma"}));
}

TEST_F(FieldsInAWindow, ADoubleClickSelectsAFieldForTypingOver)
{
    clickOn(1, 2);
    clickOn(1, 2, 20);
    EXPECT_TRUE(fields[1]->isSelected());
    typeText("delta");
    clickOn(0, 1, 200);
    press(SELECT_ALL);
    typeText("pi");
    EXPECT_EQ(texts(), (std::vector<std::string>{"pi", "delta", "gamma"}));
    EXPECT_EQ(focus(), (std::vector<int>{1, 0, 0}));
}

} // namespace
