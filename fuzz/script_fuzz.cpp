// Fuzzer of the input script language. Every input is written to a file and
// loaded through the player's own file loader (ScriptPlayer::loadFile, what
// --script uses), so that NUL bytes and lines of any length reach it. A
// script that loads must hold no NUL byte; a refusal is one line naming the
// file and the line, a few dozen characters beyond the name at most. One
// that loads and writes no screenshot (a fuzzed file name could be any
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
std::string scriptFile;

// The longest usage text and a quoted word of at most 40 characters with
// "...", the line number and the punctuation.
const size_t MESSAGE_BEYOND_NAME = 100;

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

void remove_files()
{
    std::remove(recording.c_str());
    std::remove(scriptFile.c_str());
}

std::string private_file()
{
    char name[] = "/tmp/kinemax-script-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return "";
    close(fd);
    return name;
}

void write_script(const std::string& text)
{
    FILE* f = std::fopen(scriptFile.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void check_refusal(const std::string& error)
{
    if (error.compare(0, scriptFile.size() + 1, scriptFile + ":") != 0 ||
        error.find('\n') != std::string::npos ||
        error.size() > scriptFile.size() + MESSAGE_BEYOND_NAME) {
        std::fprintf(stderr, "bad refusal (%zu bytes): %.200s\n", error.size(), error.c_str());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    recording = private_file();
    scriptFile = private_file();
    std::atexit(remove_files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (recording.empty() || scriptFile.empty())
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    write_script(text);
    ScriptPlayer player;
    std::string error;
    int loaded = player.loadFile(scriptFile, &error);
    if (!loaded)
        check_refusal(error);
    if (loaded && text.find('\0') != std::string::npos) {
        std::fprintf(stderr, "a script with a NUL byte loaded\n");
        __builtin_trap();
    }
    if (loaded && !writes_screenshot(text) && size < 4096)
        round_trip(player);
    platform_reset();
    return 0;
}
