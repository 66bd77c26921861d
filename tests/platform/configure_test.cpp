// Start-up options: what platform_configure takes from the command line,
// what it refuses, and the headless run it sets up.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform/console.h"
#include "platform_fixture.h"

namespace {

class Configure : public PlatformTest {
protected:
    // Calls platform_configure on the given arguments; returns its result
    // and leaves what it left of argv in args, its message in said.
    int configure(std::vector<std::string> in)
    {
        in.insert(in.begin(), "kinemax");
        std::vector<char*> argv;
        for (std::string& s : in)
            argv.push_back(&s[0]);
        argv.push_back(nullptr);
        int argc = static_cast<int>(in.size());
        ::testing::internal::CaptureStderr();
        int ok = platform_configure(&argc, argv.data());
        said = ::testing::internal::GetCapturedStderr();
        args.assign(argv.begin() + 1, argv.begin() + argc);
        return ok;
    }

    // A script file of the case's own, in its scratch directory.
    std::string scriptFile(const std::string& text)
    {
        std::string path = scratch.file("script" + std::to_string(++made) + ".txt");
        std::ofstream(path) << text;
        return path;
    }

    ScratchDir scratch;
    int made = 0;
    std::vector<std::string> args;
    std::string said;
};

TEST_F(Configure, TakesItsOptionsAndLeavesTheRest)
{
    std::string s = scriptFile("key x\n");
    ASSERT_TRUE(
        configure({"model.kin", "--headless", "--script", s, "-v", "--passes-per-second=0"}))
        << said;
    EXPECT_EQ(args, (std::vector<std::string>{"model.kin", "-v"}));
    platform_pass();
    EXPECT_EQ(getch(), 'x');
}

// --threads hands the model's thread count on through KINEMAX_THREADS, the
// variable that batch runs and tests set.
TEST_F(Configure, ThreadsGoToTheModelsVariable)
{
    std::string s = scriptFile("key x\n");
    ASSERT_TRUE(configure({"--headless", "--script", s, "--threads", "3"})) << said;
    const char* set = std::getenv("KINEMAX_THREADS");
    EXPECT_STREQ(set, "3");
    EXPECT_TRUE(args.empty());
    unsetenv("KINEMAX_THREADS");
}

TEST_F(Configure, RefusesWhatCannotWork)
{
    std::string s = scriptFile("key x\n");
    std::string bad = scriptFile("fly away\n");
    std::string nul = scriptFile(std::string("wait 3\n#x\0y\nscreenshot a.png\n", 29));
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless"}, "--headless needs an input script"},
        {{"--script"}, "--script needs a file"},
        {{"--headless", "--script", "/no/such/file"}, "cannot read script /no/such/file"},
        {{"--headless", "--script", bad}, ":1: unknown command 'fly'"},
        {{"--headless", "--script", nul}, ":2: a NUL byte"},
        {{"--headless", "--script", "."}, "cannot read script .: Is a directory"},
        {{"--headless", "--script", "/dev/zero"}, "cannot read script /dev/zero: Not a regular"},
        {{"--headless", "--script", "/dev/null"}, "cannot read script /dev/null: Not a regular"},
        {{"--record", "/dev/full"}, "cannot write /dev/full: No space left on device"},
        {{"--record", "/no/such/dir/r.txt"}, "cannot write /no/such/dir/r.txt: No such file"},
        {{"--headless", "--script", s, "--passes-per-second", "fast"}, "--passes-per-second needs"},
        {{"--headless", "--script", s, "--passes-per-second", "-3"}, "--passes-per-second needs"},
        {{"--headless", "--script", s, "--scale", "0"}, "--scale needs"},
        {{"--headless", "--script", s, "--threads", "0"}, "--threads needs"},
        {{"--headless", "--script", s, "--threads", "1025"}, "from 1 (one thread) to 1024"},
        {{"--headless", "--script", s, "--threads=many"}, "--threads needs"},
        {{"--script", s, "--record", "/tmp/x"}, "cannot be combined"},
    };
    for (const Case& c : cases) {
        platform_reset();
        EXPECT_FALSE(configure(c.args)) << c.says;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

// The program's own check of the words left sees them before anything is
// opened: a word it refuses ends the start-up with no recording created.
std::vector<std::string> checked;
int refuseAll(int argc, char** argv)
{
    checked.assign(argv + 1, argv + argc);
    return 0;
}

TEST_F(Configure, TheProgramsCheckComesBeforeAnythingIsOpened)
{
    std::string record = scriptFile("");
    std::remove(record.c_str());
    platform_set_argument_check(refuseAll);
    EXPECT_FALSE(configure({"--record", record, "--bogus", "--threads", "2", "m.kmx"}));
    platform_set_argument_check(nullptr);
    EXPECT_EQ(checked, (std::vector<std::string>{"--bogus", "m.kmx"}));
    EXPECT_NE(access(record.c_str(), F_OK), 0) << "the recording was created";
}

TEST_F(Configure, WithoutADisplayOrAScriptSaysHowToRunHeadless)
{
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_FALSE(configure({}));
    unsetenv("SDL_VIDEODRIVER");
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(said.rfind("kinemax: no display", 0), 0u) << said;
    EXPECT_NE(said.find("--headless --script FILE"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(Configure, AScriptWithoutADisplayRunsHeadless)
{
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string s = scriptFile("key y\n");
    EXPECT_TRUE(configure({"--script", s})) << said;
    unsetenv("SDL_VIDEODRIVER");
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    platform_pass();
    EXPECT_EQ(getch(), 'y');
}

// Without a display or a script the program's fallback is asked, told
// why, and the script it gives is played headless; a fallback that gives
// none leaves the start-up failing as before.
const char* demoKeys(const char* why)
{
    static std::string reason;
    reason = why;
    return why && *why ? "key d\n" : nullptr;
}

const char* noDemo(const char*)
{
    return nullptr;
}

TEST_F(Configure, WithoutADisplayTheProgramsFallbackPlaysInstead)
{
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform_set_fallback(noDemo);
    EXPECT_FALSE(configure({}));
    platform_reset();
    platform_set_fallback(demoKeys);
    EXPECT_TRUE(configure({})) << said;
    platform_set_fallback(nullptr);
    unsetenv("SDL_VIDEODRIVER");
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    platform_pass();
    EXPECT_EQ(getch(), 'd');
}

} // namespace
