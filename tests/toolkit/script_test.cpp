// A script that types and clicks reaches the event generator as exactly the
// events a user would have made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "toolkit/applic.h"
#include "toolkit/event.h"

namespace {

// Turns an event into text so that a whole sequence can be compared in one EXPECT_EQ and a
// mismatch is readable. The type is tested before each cast; an event of another kind gives only
// its type number.
std::string describe(const Event& e)
{
    if (e.getType() == KBD_EVENT)
        return "key " + std::to_string(static_cast<const KbdEvent&>(e).val());
    if (e.getType() == MOUSE_EVENT) {
        auto& m = static_cast<const MouseEvent&>(e);
        // Indexed by the button state, so the words must stand in the order of the enum's values.
        const char* t[] = {"idle", "clicked", "released"};
        return std::string("mouse ") + std::to_string(m.getPosition().x) + "," +
               std::to_string(m.getPosition().y) + " " + std::to_string(m.getButton()) + " " +
               t[m.getButtonState()];
    }
    return "type " + std::to_string(e.getType());
}

// Runs the generator's side of the loop under the script until the escape
// key that ends every script.
std::vector<std::string> playScript(const char* script)
{
    platform_reset();
    mousedrv_input(10, 10, 0); // where a new generator believes the pointer
    int x, y, b;
    mousedrv_read(&x, &y, &b);
    EXPECT_EQ(platform_load_script(script, "test"), 1);
    EventGenerator gen;
    std::vector<std::string> events;
    // The limit ends the loop if the escape never arrives; the list then lacks its last entry and
    // the comparison fails instead of the test hanging.
    for (int pass = 0; pass < 1000; pass++) {
        // The caller owns the event it gets, and a pass without one yields null and records
        // nothing.
        std::unique_ptr<Event> e(gen.getNextGUIEvent());
        if (e)
            events.push_back(describe(*e));
        // The escape is recorded before the loop stops, which is why each expected list ends with
        // "key 27".
        if (e && e->getType() == KBD_EVENT && static_cast<KbdEvent&>(*e).val() == ESC)
            break;
        platform_pass();
    }
    platform_reset();
    mousedrv_input(10, 10, 0);
    return events;
}

} // namespace

TEST(Script, TypingAndClickingGiveExactlyTheseEvents)
{
    // The wait adds no event, and the click adds no second idle event because the move has already
    // brought the pointer to 100, 120. The right button shows up as button 2, but its press
    // carries the state "released".
    std::vector<std::string> events = playScript("type hi\n"
                                                 "key Up\n"
                                                 "wait 3\n"
                                                 "move 100 120\n"
                                                 "click 100 120\n"
                                                 "press right\n"
                                                 "release right\n"
                                                 "key Enter\n");
    EXPECT_EQ(events,
              (std::vector<std::string>{"key 104", "key 105", "key 18432", "mouse 100,120 0 idle",
                                        "mouse 100,120 1 clicked", "mouse 100,120 0 released",
                                        "mouse 100,120 2 released", "mouse 100,120 0 released",
                                        "key 13", "key 27"}));
}

TEST(Script, AClickElsewhereMovesThenPresses)
{
    // The pointer starts at 10, 10, so the click first gives an idle event at the new place and
    // only then the press.
    std::vector<std::string> events = playScript("click 30 40\n");
    EXPECT_EQ(events, (std::vector<std::string>{"mouse 30,40 0 idle", "mouse 30,40 1 clicked",
                                                "mouse 30,40 0 released", "key 27"}));
}

TEST(ScriptDeathTest, TheLoopRunsUntilTheScriptsEscape)
{
    // The statement runs in a child process, so the exit does not end the test program. If run()
    // returned instead of exiting with code 1, the test would fail.
    EXPECT_EXIT(
        {
            platform_reset();
            platform_load_script("type abc\nclick 5 5\nwait 10\n", "test");
            theApplication.run();
        },
        ::testing::ExitedWithCode(1), "");
}
