// Scripts drive the program pass by pass: these tests stand in for the
// application loop (one key, else one mouse reading, per pass, then the
// platform's pass) and check what it reads on every pass.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform/console.h"
#include "platform/mousedrv.h"
#include "platform/script.h"
#include "platform_fixture.h"

namespace {

class Script : public PlatformTest {
protected:
    // Runs the loop for a number of passes and returns, per pass, what the
    // program read: "-" for nothing new. With readMouse false on a pass the
    // program is busy and reads nothing (as when the event queue is full).
    std::vector<std::string> run(int passes, const std::vector<int>& busyPasses = {})
    {
        std::vector<std::string> seen;
        for (int p = 1; p <= passes; ++p) {
            bool busy = false;
            for (int b : busyPasses)
                busy = busy || b == p;
            seen.push_back(busy ? "-" : readOnce());
            platform_pass();
        }
        return seen;
    }

    std::string readOnce()
    {
        if (kbhit()) {
            int a = getch();
            return a == 0 ? "key 0 " + std::to_string(getch()) : "key " + std::to_string(a);
        }
        int x, y, b;
        mousedrv_read(&x, &y, &b);
        if (x == lx && y == ly && b == lb)
            return "-";
        lx = x;
        ly = y;
        lb = b;
        return "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b);
    }

    int lx = 320, ly = 240, lb = 0;
};

TEST_F(Script, TypedTextKeysAndClicksArriveOnePerPass)
{
    ASSERT_TRUE(platform_load_script("# a comment\n"
                                     "type ab\n"
                                     "\n"
                                     "key Up\n"
                                     "click 100 50\n"
                                     "move 120 60\n"
                                     "wait 3\n"
                                     "press right\n"
                                     "release right\n"
                                     "press 7 8\n"
                                     "release left 9 9\n",
                                     "t"));
    std::vector<std::string> want = {
        "-", // the script starts at the end of the first pass
        "key 97",
        "key 98",
        "key 0 72",
        "mouse 100 50 0",
        "mouse 100 50 1",
        "mouse 100 50 0",
        "mouse 120 60 0",
        "-",
        "-",
        "-",
        "mouse 120 60 2",
        "mouse 120 60 0",
        "mouse 7 8 1",
        "mouse 9 9 0",
        "key 27", // the end of the script types escape
        "-",
        "-",
    };
    EXPECT_EQ(run(static_cast<int>(want.size())), want);
}

// A press and a release on successive passes would merge into nothing if
// the program missed a poll; the script waits until each change was read.
TEST_F(Script, PointerChangesWaitUntilTheProgramHasReadThem)
{
    ASSERT_TRUE(platform_load_script("click 10 20\n", "t"));
    std::vector<std::string> want = {
        "-", "mouse 10 20 0", "-", "-", "mouse 10 20 1", "mouse 10 20 0", "key 27",
    };
    EXPECT_EQ(run(7, {3, 4}), want);
}

TEST_F(Script, KeysWaitUntilTheBufferIsEmpty)
{
    ASSERT_TRUE(platform_load_script("key a\nmove 1 2\n", "t"));
    std::vector<std::string> want = {"-", "-", "-", "key 97", "mouse 1 2 0", "key 27"};
    EXPECT_EQ(run(6, {2, 3}), want);
}

TEST_F(Script, NamedKeysCharactersAndCodes)
{
    ASSERT_TRUE(platform_load_script("Escape\nkey Enter\nTab\nkey Backspace\nkey Home\n"
                                     "key PgUp\nkey Left\nkey Right\nkey End\nkey Down\n"
                                     "key PgDn\nkey Space\nkey #\nx\nkey 0 59\nkey 130 0\n"
                                     "type  two words\n",
                                     "t"));
    std::vector<std::string> want = {
        "-",        "key 27",   "key 13",   "key 9",    "key 8",    "key 0 71", "key 0 73",
        "key 0 75", "key 0 77", "key 0 79", "key 0 80", "key 0 81", "key 32",   "key 35",
        "key 120",  "key 0 59", "key 130",  "key 32",   "key 116",  "key 119",  "key 111",
        "key 32",   "key 119",  "key 111",  "key 114",  "key 100",  "key 115",  "key 27",
    };
    EXPECT_EQ(run(static_cast<int>(want.size())), want);
}

// Ctrl+A to Ctrl+Z are the characters 1 to 26, as the keyboard gives them,
// whatever the case of the word.
TEST_F(Script, ControlKeysAreTheirCharacters)
{
    ASSERT_TRUE(platform_load_script("key Ctrl+A\nctrl+z\nkey CTRL+c\n", "t"));
    std::vector<std::string> want = {"-", "key 1", "key 26", "key 3", "key 27"};
    EXPECT_EQ(run(static_cast<int>(want.size())), want);
}

// A double click is two presses and releases on the spot, each change read
// on its own pass so that none is merged away.
TEST_F(Script, ADoubleClickMovesThenClicksTwice)
{
    ASSERT_TRUE(platform_load_script("dblclick 30 40\ndblclick 30 40 right\n", "t"));
    std::vector<std::string> want = {
        "-", "mouse 30 40 0", "mouse 30 40 1", "mouse 30 40 0", "mouse 30 40 1", "mouse 30 40 0",
        "-", "mouse 30 40 2", "mouse 30 40 0", "mouse 30 40 2", "mouse 30 40 0", "key 27",
    };
    EXPECT_EQ(run(static_cast<int>(want.size()), {}), want);
}

TEST_F(Script, BadLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* text;
    } bad[] = {
        {"jump 3\n"},           {"move 10\n"},    {"move a b\n"},
        {"press sideways\n"},   {"wait\n"},       {"wait -1\n"},
        {"screenshot\n"},       {"key\n"},        {"key Nowhere\n"},
        {"click 1 2 3 4\n"},    {"press 5\n"},    {"release left 5\n"},
        {"press left 1 2 3\n"}, {"wait 0x1F\n"},  {"key 0x41 0\n"},
        {"move 1e2 5\n"},       {"dblclick 1\n"}, {"dblclick 1 2 up\n"},
        {"key Ctrl+\n"},        {"key Ctrl+1\n"}, {"key Ctrl+AB\n"},
    };
    for (const Case& c : bad) {
        ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.load(std::string("# ok\nkey a\n") + c.text, "s.txt", &error)) << c.text;
        EXPECT_EQ(error.rfind("s.txt:3: ", 0), 0u) << error;
    }
}

// Numbers are decimal: a leading zero makes no octal number.
TEST_F(Script, NumbersAreDecimal)
{
    ASSERT_TRUE(platform_load_script("key 010 0\nwait 08\nmove 010 09\n", "t"));
    std::vector<std::string> want(13, "-");
    want[1] = "key 10";
    want[10] = "mouse 10 9 0"; // after the 8 passes of the wait
    want[11] = "key 27";
    EXPECT_EQ(run(13), want);
}

// A NUL byte would end the script for C; the whole rest (screenshots
// included) would be lost without a word.
TEST_F(Script, ANulByteIsAnErrorOfItsLine)
{
    ScriptPlayer p;
    std::string error;
    EXPECT_FALSE(p.load(std::string("wait 3\n#x\0y\nscreenshot a.png\n", 29), "s.txt", &error));
    EXPECT_EQ(error, "s.txt:2: a NUL byte; a script is text");
}

// An unknown word is quoted, but not at any length: a message is one short
// line.
TEST_F(Script, AnUnknownWordIsQuotedShort)
{
    ScriptPlayer p;
    std::string error;
    EXPECT_FALSE(p.load("key a\n" + std::string(10 << 20, 'w') + "\x1b[2J\n", "s.txt", &error));
    EXPECT_EQ(error, "s.txt:2: unknown command '" + std::string(40, 'w') + "...'");
    EXPECT_FALSE(p.load("ju\x1bmp\n", "s.txt", &error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'ju?mp'");
}

TEST_F(Script, ABlockedReadAdvancesTheScript)
{
    ASSERT_TRUE(platform_load_script("wait 50\nmove 5 5\nkey z\n", "t"));
    EXPECT_EQ(getch(), 'z');
    EXPECT_EQ(getch(), 27);
}

// What the recorder writes, replayed, reaches the program on the passes
// the live input did.
TEST_F(Script, RecordedInputReplaysOnTheSamePasses)
{
    ScratchDir scratch;
    std::string path = scratch.file("record.txt");
    ScriptRecorder rec;
    ASSERT_TRUE(rec.open(path.c_str()));
    rec.key('q', 0, 3);
    rec.pointer(40, 41, 0, 6);
    rec.pointer(40, 41, 1, 7);
    rec.pointer(50, 41, 0, 12);
    rec.key(0, 0x4B, 15);
    rec.key(1, 0, 16);
    EXPECT_TRUE(rec.close());
    EXPECT_NE(slurp(path).find("key Ctrl+A\n"), std::string::npos) << slurp(path);
    ASSERT_TRUE(platform_load_script(slurp(path).c_str(), "rec"));
    std::vector<std::string> got = run(19);
    std::vector<std::string> want(19, "-");
    want[3] = "key 113";
    want[6] = "mouse 40 41 0";
    want[7] = "mouse 40 41 1";
    want[12] = "mouse 50 41 0"; // the move and the release arrive together
    want[15] = "key 0 75";
    want[16] = "key 1";
    want[17] = "key 27";
    EXPECT_EQ(got, want) << slurp(path);
}

// A recording that stops taking data (here: the file size limit) says so
// once, on standard error, and records no more.
TEST_F(Script, ARecordingThatCannotBeWrittenSaysSo)
{
    ScratchDir scratch;
    std::string path = scratch.file("record.txt");
    ScriptRecorder rec;
    ASSERT_TRUE(rec.open(path.c_str()));
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 200;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();
    for (unsigned long pass = 1; pass <= 100; ++pass)
        rec.key('a', 0, pass);
    EXPECT_TRUE(rec.close());
    std::string said = ::testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(said, "kinemax: cannot write the recording " + path +
                        ": File too large; recording stopped\n");
    EXPECT_LE(slurp(path).size(), 200u);
}

} // namespace

namespace {

// A device wait spins on kbhit inside one pass until a key comes; the
// script's next key must reach it.
TEST_F(Script, ASpinningKeyTestSeesTheScriptsKeys)
{
    ASSERT_TRUE(platform_load_script("wait 3\nkey k\n", "t"));
    long spins = 0;
    while (!kbhit() && spins < 100000000)
        ++spins;
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'k');
}

TEST_F(Script, OrdinaryPassesDoNotAdvanceItEarly)
{
    ASSERT_TRUE(platform_load_script("wait 3\nkey k\n", "t"));
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 50; ++i)
            EXPECT_FALSE(kbhit()) << "pass " << p;
        platform_pass();
    }
    platform_pass();
    EXPECT_TRUE(kbhit());
}

} // namespace

namespace {

// The escape key the script types itself may be answered with a question;
// the one typed because the script has run out marks the input as ended,
// so that the program ends instead of waiting for an answer. Live input
// never ends.
TEST_F(Script, TheInputEndsWithTheClosingEscapeOnly)
{
    EXPECT_EQ(platform_input_ended(), 0);
    ASSERT_TRUE(platform_load_script("key Escape\nwait 2\n", "t"));
    std::vector<std::string> seen;
    std::vector<int> ended;
    for (int p = 0; p < 7; ++p) {
        seen.push_back(readOnce());
        ended.push_back(platform_input_ended());
        platform_pass();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "key 27", "-", "-", "key 27", "-", "-"}));
    EXPECT_EQ(ended, (std::vector<int>{0, 0, 0, 0, 1, 1, 1}));
    platform_reset();
    EXPECT_EQ(platform_input_ended(), 0);
}

} // namespace
