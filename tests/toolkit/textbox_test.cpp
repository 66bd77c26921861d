// The text field: its key table, the Enter and click reports that move the
// keyboard focus, the number forms and how it paints.
#include "toolkit/textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_util.h"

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

// The character under the cursor has the index offset + cursor - 1. Six right arrows in "abcdef"
// with 3 cells move the cursor from 1 to 3, then scroll by 4, which gives 4 + 3 - 1 = 6, the place
// just after the last letter.
TEST_F(TextBoxTest, KeyTable)
{
    const int R = RIGHTARROW, L = LEFTARROW, B = BACKSPACE;
    struct Case {
        const char* name;
        const char* content;
        int display;
        std::vector<int> keys;
        const char* text;
        // Cell within the visible part, counted from 1.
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
        {"tab and control characters are ignored", "a", 5, {TAB, 1, 27, 31, 127}, "a", 1, 0},
        {"the first printable characters are kept", "", 5, {' ', '~'}, " ~", 3, 0},
        {"keys without a character are ignored",
         "ab",
         5,
         {UPARROW, DOWNARROW, PGUP, PGDN},
         "ab",
         1,
         0},
        {"home and end move nothing", "ab", 5, {R, HOME, END}, "ab", 2, 0},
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

// The key decides, not whether it changes anything: at the start of "ab" BACKSPACE and LEFTARROW
// have nothing to do and still leave the field with the focus, while HOME leaves it without.
TEST_F(TextBoxTest, KeysGiveAndTakeTheKeyboard)
{
    struct Case {
        int key;
        int focus;
    };
    const Case cases[] = {{'a', 1}, {BACKSPACE, 1}, {END, 1}, {LEFTARROW, 1}, {HOME, 0}};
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
    // Both lose value when shown: tiny reads "0.0000" at four decimals and third is cut to the
    // digits of the exponent form, so reading the text back could not give the expected number.
    const double tiny = 0.00004;
    const double third = 1.0 / 3.0;
    const Case cases[] = {
        {"four decimals, untouched", tiny, 4, {}, tiny},
        {"exponent form, untouched", third, -1, {}, third},
        {"whole number, untouched", 7, -2, {}, 7},
        {"cursor moves edit nothing", tiny, 4, {RIGHTARROW, LEFTARROW, HOME, END}, tiny},
        {"typed over: the text counts", tiny, 4, {'1'}, 10.0},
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
        // Compared without tolerance, since a value read from rounded text may be close but not
        // equal. Typing 1 before "0.0000" gives "10.0000", hence 10; once a typed 9 is erased, the
        // text is again the one shown and the exact number counts again.
        EXPECT_EQ(box.getNumber(), c.expected) << c.name;
    }
    textBox box(nullptr, Point(0, 0), 14);
    box.setContent(tiny, 4);
    // The same characters as the number form gave, but set as text, so the remembered 0.00004 must
    // not come back.
    box.setContent("0.0000");
    EXPECT_EQ(box.getNumber(), 0.0) << "a plain text forgets the number";
    box.setContent("abc");
    EXPECT_EQ(box.getNumber(), 0.0) << "no number";
}

TEST_F(TextBoxTest, EnterReportsToTheHandlerAtOnceAndQueuesThePanelCopyAndEnd)
{
    Recorder r;
    textBox box(nullptr, &r, Point(0, 0), 10);
    box.setContent("mass");
    box.setFocus();
    // Enter calls the handler directly, so the recorder already has the text while the two events
    // checked below are still waiting in the queue.
    box.handleEvent(key(13));
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], "mass");
    EXPECT_EQ(box.hasFocus(), 0);
    std::vector<Queued> q = drainGUIQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].type, TEXT_BOX_CTR);
    EXPECT_EQ(q[0].source, &box);
    EXPECT_EQ(q[1].type, KBD_EVENT);
    EXPECT_EQ(q[1].key, END);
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

TEST_F(TextBoxTest, ClickQueuesHomeClickReportAndEnd)
{
    textBox box(nullptr, Point(0, 0), 10);
    box.setContent("g");
    box.handleEvent(MouseEvent(Point(3, 3), 0, IDLE));
    box.handleEvent(MouseEvent(Point(3, 3), 0, RELEASED));
    EXPECT_TRUE(drainGUIQueue().empty());
    box.handleEvent(MouseEvent(Point(3, 3), 1, CLICKED));
    std::vector<Queued> q = drainGUIQueue();
    ASSERT_EQ(q.size(), 3u);
    // HOME leaves a field without the focus and END gives it, so the click report has to sit
    // between the two.
    EXPECT_EQ(q[0].key, HOME);
    EXPECT_EQ(q[1].type, TEXT_BOX_CLIC);
    EXPECT_EQ(q[1].source, &box);
    EXPECT_EQ(q[2].key, END);
    EXPECT_EQ(box.getCursorPosition(), 1);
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

} // namespace
