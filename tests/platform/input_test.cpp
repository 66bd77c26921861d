// The keyboard buffer, the mouse driver's counting rule and the clock.
#include "platform/console.h"
#include "platform/mousedrv.h"
#include "platform_fixture.h"

namespace {

using Keyboard = PlatformTest;
using MouseDriver = PlatformTest;
using Clock = PlatformTest;

// An extended key is pushed with first argument 0 and takes two reads, so the three pushes below
// give four getch results.
TEST_F(Keyboard, ExtendedKeysArriveAsZeroThenTheirCode)
{
    console_push_key('a', 0);
    console_push_key(0, 0x48);
    console_push_key(13, 0);
    const int want[] = {'a', 0, 0x48, 13};
    for (int w : want) {
        ASSERT_TRUE(kbhit());
        EXPECT_EQ(getch(), w);
    }
    EXPECT_FALSE(kbhit());
}

// One extended key counts as one waiting key even after its leading 0 was read; the count falls to
// 0 only with the second half.
TEST_F(Keyboard, HalfReadExtendedKeyStillCountsAsWaiting)
{
    console_push_key(0, 0x50);
    EXPECT_EQ(getch(), 0);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(console_keys_waiting(), 1);
    EXPECT_EQ(getch(), 0x50);
    EXPECT_EQ(console_keys_waiting(), 0);
}

TEST_F(Keyboard, FullBufferDropsFurtherKeysAndKeepsTheOrder)
{
    // Each push adds its result, 1 for a stored key and 0 for a dropped one, so 300 pushes sum to
    // the capacity of 256.
    int stored = 0;
    for (int i = 0; i < 300; ++i)
        stored += console_push_key('0' + i % 10, 0);
    EXPECT_EQ(stored, 256);
    // The oldest keys must survive: the first read is '0' from i = 0. Had later keys overwritten
    // them, it would be '4' from i = 44.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(getch(), '0' + i % 10);
    EXPECT_FALSE(kbhit());
}

// Nothing can ever arrive without a window or a script: a blocking read
// answers escape instead of hanging.
TEST_F(Keyboard, BlockingReadWithoutAnySourceGivesEscape)
{
    EXPECT_EQ(getch(), 27);
}

TEST_F(MouseDriver, CursorFollowsTheHideCount)
{
    // Shows do not pile up: after two in a row a single hide still hides. Hides do: two of them
    // need two shows. As a count, reset gives -1, a show raises it to at most 0, a hide lowers it,
    // and the cursor is visible at 0. The last four steps run -1, -2, -1, 0.
    struct Step {
        char op;
        int visible;
    } steps[] = {
        {'r', 0}, {'s', 1}, {'s', 1}, {'h', 0}, {'h', 0}, {'s', 0}, {'s', 1},
        {'h', 0}, {'s', 1}, {'r', 0}, {'h', 0}, {'s', 0}, {'s', 1},
    };
    int i = 0;
    for (const Step& s : steps) {
        if (s.op == 'r') {
            EXPECT_NE(mousedrv_reset(), 0);
        }
        if (s.op == 's')
            mousedrv_show();
        if (s.op == 'h')
            mousedrv_hide();
        EXPECT_EQ(mousedrv_visible(), s.visible) << "step " << i++;
    }
}

TEST_F(MouseDriver, ResetCentresThePointerAndMoveClampsToTheScreen)
{
    // Moves the pointer off the centre first, so that the reset has something to undo.
    mousedrv_input(10, 20, 0);
    mousedrv_reset();
    int x, y, b;
    mousedrv_read(&x, &y, &b);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    mousedrv_move(-5, 900);
    mousedrv_read(&x, &y, &b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 479);
}

TEST_F(MouseDriver, ChangesStayUnreadUntilTheProgramReads)
{
    // The position and the button both differ from the reset state, so this counts as a change.
    mousedrv_input(100, 50, 1);
    EXPECT_TRUE(mousedrv_unread());
    int x, y, b;
    mousedrv_state(&x, &y, &b);
    EXPECT_TRUE(mousedrv_unread()) << "looking at the state is not a read";
    mousedrv_read(&x, &y, &b);
    EXPECT_FALSE(mousedrv_unread());
    EXPECT_EQ(b, 1);
    mousedrv_input(100, 50, 1);
    EXPECT_FALSE(mousedrv_unread()) << "no change, nothing to read";
    mousedrv_move(7, 7);
    EXPECT_FALSE(mousedrv_unread()) << "the program's own move is no news to it";
}

TEST_F(Clock, ScriptedClockAdvancesOneSecondPerTwoHundredPasses)
{
    // The wait outlasts the 12200 passes made below, so the script does not end while the clock is
    // checked.
    ASSERT_TRUE(platform_load_script("wait 100000\n", "clock"));
    clocktime t;
    gettime(&t);
    EXPECT_EQ(t.ti_hour, 12);
    EXPECT_EQ(t.ti_min, 0);
    EXPECT_EQ(t.ti_sec, 0);
    // A pass is worth 5 ms: 199 of them make 995 ms, which reads as 99 hundredths and still second
    // 0.
    for (int i = 0; i < 199; ++i)
        platform_pass();
    gettime(&t);
    EXPECT_EQ(t.ti_sec, 0);
    EXPECT_EQ(t.ti_hund, 99);
    platform_pass();
    gettime(&t);
    EXPECT_EQ(t.ti_sec, 1);
    // 12000 passes are 60 seconds, taking the clock from 12:00:01 to 12:01:01.
    for (int i = 0; i < 200 * 60; ++i)
        platform_pass();
    gettime(&t);
    EXPECT_EQ(t.ti_min, 1);
    EXPECT_EQ(t.ti_sec, 1);
}

TEST_F(Clock, LiveClockHasSecondsAndHundredths)
{
    // Without a script the time is not predictable, so only the ranges are checked.
    clocktime t;
    gettime(&t);
    EXPECT_LT(t.ti_sec, 60);
    EXPECT_LT(t.ti_hund, 100);
    EXPECT_LT(t.ti_hour, 24);
}

} // namespace
