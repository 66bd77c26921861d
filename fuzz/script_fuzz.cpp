// Fuzzer of the input script language: every input is parsed as a script
// and, when it loads and writes no screenshot (a fuzzed file name could be
// any path), played to its end with the program taking everything it gives.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {

// The most passes a played script is given; a script of N commands needs
// a few passes per command, so this cuts only scripts of thousands.
const int MAX_PASSES = 20000;

bool writes_screenshot(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("screenshot") != std::string::npos;
}

// The program's side of a pass: it reads every key and the pointer.
void take_input() {
    while (kbhit())
        getch();
    int x, y, b;
    mousedrv_read(&x, &y, &b);
}

void play(ScriptPlayer& player) {
    for (int pass = 0; pass < MAX_PASSES && player.force(); ++pass)
        take_input();
    if (!player.finished())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ScriptPlayer player;
    std::string error;
    int loaded = player.load(text, "fuzz", &error);
    if (!loaded && error.compare(0, 5, "fuzz:") != 0)
        __builtin_trap();
    if (loaded && !writes_screenshot(text) && size < 4096)
        play(player);
    platform_reset();
    return 0;
}
