// Events and the event generator: queued events before new input, keys,
// mouse transitions, time events.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/mousedrv.h"
#include "prim_print.h"
#include "toolkit/event.h"

namespace {

// A fresh generator over a quiet keyboard and a mouse resting where a new
// generator believes it to be.
class GeneratorTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so gen already exists when the keyboard is emptied
    // and the mouse placed. Both devices are global state shared by the whole test program, which
    // is why leftovers of an earlier test must go first.
    GeneratorTest()
    {
        console_clear_keys();
        mousedrv_input(10, 10, 0);
    }
    ~GeneratorTest() override
    {
        console_clear_keys();
        mousedrv_input(10, 10, 0);
    }

    // The generator hands over a raw pointer that the caller must delete; wrapping it here frees
    // each event at the end of its use. A null result means that there was nothing to report.
    std::unique_ptr<Event> next() { return std::unique_ptr<Event>(gen.getNextGUIEvent()); }

    EventGenerator gen;
};

// One row of mouse input and the event it should cause. When expectEvent is 0, button and
// transition are not looked at.
struct MouseCase {
    const char* what;
    int x, y, buttons;
    int expectEvent;
    int button;
    ButtonState transition;
};

} // namespace

TEST(Events, TypesAndKeyValues)
{
    EXPECT_EQ(KbdEvent(27, 0).val(), ESC);
    // A character of 0 marks an extended key, and the second argument then decides the value.
    EXPECT_EQ(KbdEvent(0, 0x48).val(), UPARROW);
    EXPECT_EQ(KbdEvent(0, 0x4B).val(), LEFTARROW);
    EXPECT_EQ(KbdEvent(13, 0).val(), 0x000D);
    EXPECT_EQ(KbdEvent(0, 0).val(), 0) << "an extended key with code 0 matches nothing";
    // Where char is signed, 0xE1 is stored as -31; val() must still give 225.
    EXPECT_EQ(KbdEvent(static_cast<char>(0xE1), 0).val(), 0xE1) << "high characters stay positive";

    MouseEvent m(Point(3, 4), 2, RELEASED);
    EXPECT_EQ(m.getPosition(), Point(3, 4));
    EXPECT_EQ(m.getButton(), 2);
    EXPECT_EQ(m.getButtonState(), RELEASED);

    // No View lies at this address. It may be stored and compared but never dereferenced.
    View* someone = reinterpret_cast<View*>(0x1000);
    struct Case {
        std::unique_ptr<Event> e;
        int type;
    };
    Case cases[] = {
        {std::make_unique<KbdEvent>(1, 0), KBD_EVENT},
        {std::make_unique<MouseEvent>(Point(), 0, IDLE), MOUSE_EVENT},
        {std::make_unique<ScrollEvent>(5, nullptr), SCRL_EVENT},
        {std::make_unique<ButtonEvent>(someone), BUTTON_EVENT},
        {std::make_unique<WinDelEvent>(someone), WIN_DEL},
        {std::make_unique<WinActEvent>(someone), WIN_ACT},
        {std::make_unique<textBoxCtrEvent>(someone, "t"), TEXT_BOX_CTR},
        {std::make_unique<textBoxClicEvent>(someone), TEXT_BOX_CLIC},
        {std::make_unique<SelBoxEvent>(someone, "t"), SEL_BOX},
        {std::make_unique<LabelBoxEvent>(someone, "t"), LABEL_BOX},
        {std::make_unique<DialogEvent>(someone, "t"), DIALOG},
        {std::make_unique<TimeEvent>(7), TIME_EVENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.e->getType(), c.type);
    EXPECT_EQ(ButtonEvent(someone).getSource(), someone);
}

TEST(Events, TextEventsKeepTheirOwnCopy)
{
    char text[] = "mass";
    textBoxCtrEvent e(nullptr, text);
    // Overwrites the caller's buffer in place, so an event that had kept only the pointer would
    // now read "xy".
    std::strcpy(text, "xy");
    EXPECT_STREQ(e.getString(), "mass");

    textBoxCtrEvent copy(e);
    EXPECT_NE(copy.getString(), e.getString());
    EXPECT_STREQ(copy.getString(), "mass");

    // The target starts with 30 characters and receives 4, so the assignment has to replace text
    // of another length.
    textBoxCtrEvent other(nullptr, "a much longer text than before");
    other = e;
    EXPECT_STREQ(other.getString(), "mass");
    EXPECT_NE(other.getString(), e.getString());
    // An assignment that freed its own text before copying would read freed memory here.
    const textBoxCtrEvent& itself = other; // other = other, without clang's warning
    other = itself;
    EXPECT_STREQ(other.getString(), "mass");

    auto* heapText = new char[6];
    std::strcpy(heapText, "gamma");
    DialogEvent d(nullptr, heapText);
    delete[] heapText;
    EXPECT_STREQ(d.getString(), "gamma");
}

TEST_F(GeneratorTest, QueuedEventsComeBeforeNewInput)
{
    gen.storeGUIEvent(new KbdEvent(0, 0x4B));
    gen.storeGUIEvent(new TimeEvent(3));
    console_push_key('a', 0);

    auto first = next();
    ASSERT_EQ(first->getType(), KBD_EVENT);
    EXPECT_EQ(static_cast<KbdEvent&>(*first).val(), LEFTARROW);
    EXPECT_EQ(next()->getType(), TIME_EVENT);
    // Counts the keys still in the console: the two calls above must have been served from the
    // queue alone.
    EXPECT_EQ(console_keys_waiting(), 1) << "the key waits while the queue is not empty";

    auto key = next();
    ASSERT_TRUE(key);
    EXPECT_EQ(static_cast<KbdEvent&>(*key).val(), 'a');
    EXPECT_EQ(next(), nullptr);
}

TEST_F(GeneratorTest, OneKeyPerCallAndExtendedKeys)
{
    console_push_key(27, 0);
    console_push_key(0, 0x48);
    // This pair still yields an event, with value 0. The loop below stops on a null pointer, not
    // on a zero value, so it is collected like the others.
    console_push_key(0, 0);
    std::vector<int> values;
    while (auto e = next())
        values.push_back(static_cast<KbdEvent&>(*e).val());
    EXPECT_EQ(values, (std::vector<int>{ESC, UPARROW, 0}));
}

TEST_F(GeneratorTest, KeysDelayTheMouseByOnePass)
{
    console_push_key('k', 0);
    // Key and movement are both pending before the first call. The key wins, and the move from 10,
    // 10 to 50, 60 must still be noticed by the second call.
    mousedrv_input(50, 60, 0);
    EXPECT_EQ(next()->getType(), KBD_EVENT);
    auto m = next();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getType(), MOUSE_EVENT);
}

TEST_F(GeneratorTest, MouseTransitions)
{
    // The rows run in order on one generator, so each is judged against the row before it. The
    // button field is the whole button mask. A mask that changes to exactly 1 gives CLICKED, any
    // other change of mask gives RELEASED, and an unchanged mask gives IDLE: going from 3 to 1 is
    // a click, from 2 to 3 a release.
    const MouseCase cases[] = {
        {"resting where the generator starts", 10, 10, 0, 0, 0, IDLE},
        {"left button down", 10, 10, 1, 1, 1, CLICKED},
        {"drag with the left button", 12, 10, 1, 1, 1, IDLE},
        {"no change", 12, 10, 1, 0, 0, IDLE},
        {"left button up", 12, 10, 0, 1, 0, RELEASED},
        {"move", 20, 30, 0, 1, 0, IDLE},
        {"right button down", 20, 30, 2, 1, 2, RELEASED},
        {"left while right is held", 20, 30, 3, 1, 3, RELEASED},
        {"right up, left still held", 20, 30, 1, 1, 1, CLICKED},
        {"middle instead", 25, 30, 4, 1, 4, RELEASED},
        {"all up and moved", 40, 41, 0, 1, 0, RELEASED},
    };
    for (const MouseCase& c : cases) {
        mousedrv_input(c.x, c.y, c.buttons);
        auto e = next();
        // Stops the test on a mismatch, so a null event gets past this line only in rows that
        // expect none.
        ASSERT_EQ(e != nullptr, c.expectEvent != 0) << c.what;
        if (!e)
            continue;
        auto& m = static_cast<MouseEvent&>(*e);
        EXPECT_EQ(m.getPosition(), Point(c.x, c.y)) << c.what;
        EXPECT_EQ(m.getButton(), c.button) << c.what;
        EXPECT_EQ(m.getButtonState(), c.transition) << c.what;
    }
}

TEST_F(GeneratorTest, ClientQueueIsFirstInFirstOut)
{
    EXPECT_EQ(gen.getNextClientEvent(), nullptr);
    gen.storeClientEvent(new TimeEvent(1));
    gen.storeClientEvent(new TimeEvent(2));
    // The declarators are initialised from left to right, so a takes the older event.
    std::unique_ptr<Event> a(gen.getNextClientEvent()), b(gen.getNextClientEvent());
    EXPECT_EQ(static_cast<TimeEvent&>(*a).getSec(), 1);
    EXPECT_EQ(static_cast<TimeEvent&>(*b).getSec(), 2);
    EXPECT_EQ(gen.getNextClientEvent(), nullptr);
}

namespace {

// The clock callback receives nothing but the structure to fill, so the test passes it the second
// through this variable.
unsigned char clockSecond;

void fakeClock(clocktime* t)
{
    t->ti_hour = 12;
    t->ti_min = 0;
    t->ti_hund = 0;
    t->ti_sec = clockSecond;
}

// Empties the client queue, deleting each event, and returns the seconds in the order they were
// stored.
std::vector<int> drainSeconds(EventGenerator& gen)
{
    std::vector<int> secs;
    while (Event* e = gen.getNextClientEvent()) {
        EXPECT_EQ(e->getType(), TIME_EVENT);
        secs.push_back(static_cast<TimeEvent*>(e)->getSec());
        delete e;
    }
    return secs;
}

} // namespace

TEST_F(GeneratorTest, OneTimeEventPerDistinctSecond)
{
    gen.setClock(fakeClock);
    // Traced through: second 0 asked three times gives one event, and two more calls give none; 1
    // gives one; the jump to 5 gives one, not four; asking again gives none; 0 differs from 5 and
    // gives one more. That makes 0, 1, 5, 0.
    struct Step {
        unsigned char second;
        int calls;
    } steps[] = {{0, 3}, {0, 2}, {1, 1}, {5, 4}, {5, 1}, {0, 1}};
    std::vector<int> secs;
    for (const Step& s : steps) {
        clockSecond = s.second;
        for (int i = 0; i < s.calls; i++)
            gen.generateTimeEvent();
        for (int sec : drainSeconds(gen))
            secs.push_back(sec);
    }
    EXPECT_EQ(secs, (std::vector<int>{0, 1, 5, 0}))
        << "the first call always produces one; a stall gives one event for the new second";
}
