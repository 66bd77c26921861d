// Fuzzer of the input script language. Every input is parsed as a script;
// one that loads and writes no screenshot (a fuzzed file name could be any
// path) is played to its end with the program reading every key and
// pointer change, while the recorder writes what the program read. The
// recording is then loaded and played in turn: it must give the program
// the same keys and pointer changes in the same order, followed by the one
// escape key every script ends with.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {

// The most passes a played script is given; a script of N commands needs
// a few passes per command, so this cuts only scripts of thousands.
const int MAX_PASSES = 20000;

std::string recording;

bool writes_screenshot(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("screenshot") != std::string::npos;
}

// The program's side: each pass it reads every key and the pointer, and
// notes (and records, when asked) what it got.
class Program {
public:
    explicit Program(ScriptRecorder* r) : recorder(r) {}

    void pass(unsigned long number)
    {
        while (kbhit()) {
            int a = getch();
            int s = a == 0 ? getch() : 0;
            seen.push_back("key " + std::to_string(a) + " " + std::to_string(s));
            if (recorder)
                recorder->key(a, s, number);
        }
        int nx, ny, nb;
        mousedrv_read(&nx, &ny, &nb);
        if (nx == x && ny == y && nb == b)
            return;
        x = nx;
        y = ny;
        b = nb;
        seen.push_back("mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(b));
        if (recorder)
            recorder->pointer(x, y, b, number);
    }

    std::vector<std::string> seen;

private:
    ScriptRecorder* recorder;
    int x = 320, y = 240, b = 0;
};

void play(ScriptPlayer& player, Program& program)
{
    unsigned long pass = 1;
    for (; pass <= MAX_PASSES && player.force(); ++pass)
        program.pass(pass);
    if (!player.finished())
        __builtin_trap();
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void round_trip(ScriptPlayer& player)
{
    ScriptRecorder recorder;
    if (!recorder.open(recording.c_str()))
        __builtin_trap();
    Program live(&recorder);
    play(player, live);
    recorder.close();
    platform_reset();

    std::string text = slurp(recording);
    ScriptPlayer replay;
    std::string error;
    if (!replay.load(text, "recording", &error)) {
        std::fprintf(stderr, "recording does not load: %s\n%s", error.c_str(), text.c_str());
        __builtin_trap();
    }
    Program again(nullptr);
    play(replay, again);
    live.seen.push_back("key 27 0");
    if (again.seen != live.seen) {
        std::fprintf(stderr, "replay differs from the recorded run; recording:\n%s", text.c_str());
        __builtin_trap();
    }
}

void remove_recording()
{
    std::remove(recording.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/kinemax-script-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    close(fd);
    recording = name;
    std::atexit(remove_recording);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    ScriptPlayer player;
    std::string error;
    int loaded = player.load(text, "fuzz", &error);
    if (!loaded && error.compare(0, 5, "fuzz:") != 0)
        __builtin_trap();
    if (loaded && !writes_screenshot(text) && size < 4096 && !recording.empty())
        round_trip(player);
    platform_reset();
    return 0;
}
