// The end of the program and its loop: platform_exit runs the program's
// teardown steps, last added first and each once, before the process's own
// exit handlers, and platform_run passes until the program ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

void say(const char* what)
{
    std::fputs(what, stderr);
    std::fflush(stderr);
}

void stepA()
{
    say("A");
}
void stepB()
{
    say("B");
}
void handler()
{
    say("handler");
}
void endsAgain()
{
    say("again ");
    platform_exit(5);
}

int passes = 0;
void countedPass()
{
    if (++passes == 7) {
        std::fprintf(stderr, "ended after %d passes", passes);
        platform_exit(0);
    }
}

} // namespace

TEST(PlatformExitDeathTest, TheTeardownRunsLastStepFirstBeforeTheExitHandlers)
{
    EXPECT_EXIT(
        {
            std::atexit(handler);
            platform_add_teardown(stepA);
            platform_add_teardown(stepB);
            platform_exit(3);
        },
        ::testing::ExitedWithCode(3), "^BAhandler$");
}

TEST(PlatformExitDeathTest, AStepThatEndsTheProgramAgainEndsItAtOnce)
{
    EXPECT_EXIT(
        {
            platform_add_teardown(stepA);
            platform_add_teardown(endsAgain);
            platform_exit(2);
        },
        ::testing::ExitedWithCode(5), "^again $");
}

TEST(PlatformExitDeathTest, TheLoopPassesUntilTheProgramEnds)
{
    EXPECT_EXIT(platform_run(countedPass), ::testing::ExitedWithCode(0), "^ended after 7 passes$");
}
