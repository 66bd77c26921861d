// Fuzzer of the start-up file "kinema.srt" as the main window reads it: the
// input is written as the file in a private directory, a User1 is built
// there (its constructor reads the file), and the name it took is checked
// against the rule the file has: the first line without the blanks around
// it, or the pattern "*.*" when that is empty. Then the palette's EXIT is
// clicked, which must write that name back as one line and post the escape
// key, and a second User1 must read the same name again.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen_util.h"
#include "toolkit/applic.h"
#include "user1.h"

namespace {

const char* const START_FILE = "kinema.srt";
// The middle of EXIT on the palette as it is built, the top window.
const Point EXIT_BUTTON(74, 281);

std::string directory, home;

void removeDirectory()
{
    std::remove((directory + "/" + START_FILE).c_str());
    rmdir(directory.c_str());
}

void fail(const char* what, const std::string& expected, const std::string& got)
{
    // libFuzzer writes the input that failed into the current directory;
    // the trap leaves no exit handler to take the private one away.
    if (chdir(home.c_str()) != 0)
        std::perror(home.c_str());
    removeDirectory();
    std::fprintf(
        stderr,
        "startfile_fuzz: %s\n  expected \"%s\" (%zu bytes)\n  got      \"%s\" (%zu bytes)\n", what,
        expected.c_str(), expected.size(), got.c_str(), got.size());
    __builtin_trap();
}

// The blanks taken off both ends of the line (its end is the line feed).
bool blank(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The first line of the file without the blanks around it, kept as a C
// string, so cut at a NUL byte; "*.*" when nothing is left of the line.
std::string expectedName(const std::uint8_t* data, std::size_t size)
{
    std::size_t end = 0;
    while (end < size && data[end] != '\n')
        ++end;
    std::size_t first = 0;
    while (first < end && blank(data[first]))
        ++first;
    if (first == end)
        return "*.*";
    std::size_t last = end;
    while (blank(data[last - 1]))
        --last;
    std::string line(reinterpret_cast<const char*>(data) + first, last - first);
    return line.substr(0, line.find('\0'));
}

void writeFile(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(START_FILE, "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string readFile()
{
    std::string s;
    if (std::FILE* f = std::fopen(START_FILE, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            s += static_cast<char>(c);
        std::fclose(f);
    }
    return s;
}

// A User1 with everything it leaves behind: its windows and the queued
// events.
void close(User1* user)
{
    theApplication.removeClient(user);
    delete user;
    while (View* w = theWinMgr.getTopWindow())
        theWinMgr.deleteWindow(w);
    drainClientQueue();
}

// A click on EXIT; 1 when it queued the escape key, and nothing else.
int clickExit()
{
    mouse(EXIT_BUTTON, CLICKED);
    mouse(EXIT_BUTTON, RELEASED);
    int escapes = 0, others = 0;
    // Only what was queued: an empty queue would hand out a fresh mouse
    // change instead.
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        if (e->getType() == KBD_EVENT && static_cast<KbdEvent*>(e)->val() == 27)
            ++escapes;
        else
            ++others;
        delete e;
    }
    return escapes == 1 && others == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/kinemax-startfile-fuzz-XXXXXX";
    char* here = getcwd(nullptr, 0);
    if (!here || !mkdtemp(name)) {
        std::free(here);
        return 0;
    }
    home = here;
    std::free(here);
    directory = name;
    std::atexit(removeDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The main window reads the file in the current directory; libFuzzer
    // finds its corpus from the one it was started in.
    if (directory.empty() || chdir(directory.c_str()) != 0)
        return 0;
    const std::string expected = expectedName(data, size);
    writeFile(data, size);
    User1* user = new User1(2);
    const std::string name = user->getFname();
    if (name != expected)
        fail("the name read from kinema.srt", expected, name);
    if (!clickExit())
        fail("EXIT did not post the one escape key", expected, name);
    const std::string written = readFile();
    if (written != name + "\n")
        fail("EXIT wrote", name + "\n", written);
    close(user);

    // A name EXIT wrote is read back as it was; an empty one, which writes
    // an empty line, starts the next run on the pattern.
    User1* again = new User1(2);
    const std::string reread = again->getFname();
    if (reread != (name.empty() ? std::string("*.*") : name))
        fail("the name read back after EXIT", name, reread);
    close(again);
    if (chdir(home.c_str()) != 0)
        __builtin_trap();
    return 0;
}
