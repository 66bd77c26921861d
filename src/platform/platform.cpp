// Start-up options, the per-pass hook and resource lookup. The state that
// global constructors may reach before main (the pass counter, the script
// flag) is plain data; the rest lives in a function-local object. The
// presenter and the input source are chosen here, once; the loop only
// calls them.
#include "platform/platform.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/mousedrv.h"
#include "platform/presenter.h"
#include "platform/script.h"

namespace {

unsigned long passCount = 0;
int scriptActive = 0;
// Calls of kbhit with no key since the last pass.
unsigned long emptyPolls = 0;
// A pass's own polls are few; beyond this many the program is waiting.
const unsigned long SPIN_POLLS = 1000;

using Clock = std::chrono::steady_clock;

struct Host {
    // Never null: headless with live input until configured otherwise.
    std::unique_ptr<Presenter> presenter{new HeadlessPresenter};
    std::unique_ptr<InputSource> input{new LiveInput};
    std::unique_ptr<ScriptRecorder> recorder;
    int passesPerSecond = 0;
    Clock::time_point deadline = Clock::now();
    std::string dataDir;
    int dataDirSet = 0;
};

Host& state()
{
    static Host h;
    return h;
}

struct Options {
    int headless = 0;
    std::string script, record;
    int passesPerSecond = -1; // -1: the default for the presenter
    int scale = 0;
};

void fail(const std::string& message)
{
    std::fprintf(stderr, "kinemax: %s\n", message.c_str());
}

// Takes the value of "--name VALUE" or "--name=VALUE" at argv[*i].
int optionValue(int argc, char** argv, int* i, const char* name, std::string* value)
{
    size_t n = std::strlen(name);
    if (std::strncmp(argv[*i], name, n) != 0)
        return 0;
    if (argv[*i][n] == '=') {
        *value = argv[*i] + n + 1;
        return 1;
    }
    if (argv[*i][n] != '\0')
        return 0;
    if (*i + 1 >= argc) {
        *value = "";
        return 1;
    }
    *value = argv[++*i];
    return 1;
}

int number(const std::string& s, int lo, int hi, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < lo || v > hi)
        return 0;
    *out = static_cast<int>(v);
    return 1;
}

// Removes the platform's options from argv; 0 after printing a bad one.
int parseOptions(int* argc, char** argv, Options* o)
{
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        std::string v;
        if (std::strcmp(argv[i], "--headless") == 0) {
            o->headless = 1;
        } else if (optionValue(*argc, argv, &i, "--script", &o->script)) {
            if (o->script.empty())
                return fail("--script needs a file"), 0;
        } else if (optionValue(*argc, argv, &i, "--record", &o->record)) {
            if (o->record.empty())
                return fail("--record needs a file"), 0;
        } else if (optionValue(*argc, argv, &i, "--passes-per-second", &v)) {
            if (!number(v, 0, 1000000, &o->passesPerSecond))
                return fail("--passes-per-second needs a number from 0 (unlimited) up"), 0;
        } else if (optionValue(*argc, argv, &i, "--scale", &v)) {
            if (!number(v, 1, 16, &o->scale))
                return fail("--scale needs a number from 1 to 16"), 0;
        } else if (optionValue(*argc, argv, &i, "--threads", &v)) {
            // The model reads its thread count from the environment, as
            // batch runs and tests set it.
            int threads = 0;
            if (!number(v, 1, 1024, &threads))
                return fail("--threads needs a number from 1 (one thread) to 1024"), 0;
            setenv("KINEMAX_THREADS", v.c_str(), 1);
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    argv[kept] = nullptr;
    return 1;
}

void useScript(std::unique_ptr<ScriptInput> in)
{
    state().input = std::move(in);
    scriptActive = 1;
}

// The file's bytes go to the player as they are, NUL bytes included, so
// that it can refuse them.
int loadScriptFile(const std::string& path)
{
    std::unique_ptr<ScriptInput> in(new ScriptInput);
    std::string error;
    if (!in->loadFile(path, &error))
        return fail(error), 0;
    useScript(std::move(in));
    return 1;
}

void shutdown()
{
    Host& h = state();
    if (h.recorder)
        h.recorder->close();
    h.presenter.reset(new HeadlessPresenter);
}

// The program's teardown steps: plain data, so that the toolkit's globals
// may add theirs while they are made, before main.
const int MAX_TEARDOWN = 16;
PlatformTeardown teardownSteps[MAX_TEARDOWN] = {};
int teardownCount = 0;
int ending = 0;

PlatformFallback fallback = nullptr;
PlatformArgumentCheck argumentCheck = nullptr;

// The window unless --headless is given; without a display a script, or
// the program's fallback, can still drive a headless run.
int openPresenter(const Options& o)
{
    if (o.headless && o.script.empty())
        return fail("--headless needs an input script: kinemax --headless --script FILE"), 0;
    std::unique_ptr<Presenter> p;
    if (!o.headless) {
        std::string why;
        p = display_open(o.scale, &why);
        const char* instead = !p && o.script.empty() && fallback ? fallback(why.c_str()) : nullptr;
        if (instead && !platform_load_script(instead, "the demonstration"))
            return 0;
        if (!p && o.script.empty() && !instead)
            return fail("no display (" + why +
                        "); to run without one, give an input script: "
                        "kinemax --headless --script FILE"),
                   0;
    }
    if (!p)
        p.reset(new HeadlessPresenter);
    state().presenter = std::move(p);
    return 1;
}

// Waits out the rest of this pass's share of a second; unpaced, the
// presenter decides whether to rest.
void pace()
{
    Host& h = state();
    if (h.presenter->paces())
        return;
    if (h.passesPerSecond == 0) {
        h.presenter->rest();
        return;
    }
    Clock::time_point now = Clock::now();
    h.deadline += std::chrono::nanoseconds(1000000000LL / h.passesPerSecond);
    if (h.deadline + std::chrono::milliseconds(50) < now)
        h.deadline = now; // fell behind: no burst of passes to catch up
    if (h.deadline > now)
        std::this_thread::sleep_until(h.deadline);
}

std::string exeDataDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    std::string exe(buf, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash) + "/../share/kinemax";
}

int readOnly(const char* mode)
{
    return !std::strchr(mode, 'w') && !std::strchr(mode, 'a') && !std::strchr(mode, '+');
}

// Resources are read only from regular files: a FIFO in their place would
// hang the program in the open, and a directory would read as empty.
FILE* openResource(const std::string& path, const char* mode)
{
    return readOnly(mode) ? file_open_regular(path.c_str(), mode) : std::fopen(path.c_str(), mode);
}

// DOS file names ignore case; a name that is not there exactly may still be
// there in other letters.
FILE* openIgnoringCase(const std::string& dir, const char* name, const char* mode,
                       std::string* path = nullptr)
{
    std::string tried = dir + "/" + name;
    FILE* f = openResource(tried, mode);
    DIR* d = f ? nullptr : opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (strcasecmp(e->d_name, name) == 0) {
            tried = dir + "/" + e->d_name;
            f = openResource(tried, mode);
            break;
        }
    if (d)
        closedir(d);
    if (f && path)
        *path = tried;
    return f;
}

} // namespace

namespace host {

unsigned long passes()
{
    return passCount;
}

int scripted()
{
    return scriptActive;
}

int waitForInput()
{
    Host& h = state();
    return h.input->wait(*h.presenter);
}

void keyPolled()
{
    if (++emptyPolls < SPIN_POLLS || emptyPolls % SPIN_POLLS != 0)
        return;
    Host& h = state();
    h.input->spin(*h.presenter);
}

void warpPointer(int x, int y)
{
    Host& h = state();
    h.input->warp(*h.presenter, x, y);
}

void recordKey(int ascii, int scancode)
{
    Host& h = state();
    if (h.recorder)
        h.recorder->key(ascii, scancode, passCount);
}

void recordPointer(int x, int y, int buttons)
{
    Host& h = state();
    if (h.recorder)
        h.recorder->pointer(x, y, buttons, passCount);
}

} // namespace host

int platform_input_ended(void)
{
    return scriptActive && state().input->ended();
}

void platform_set_fallback(PlatformFallback f)
{
    fallback = f;
}

void platform_set_argument_check(PlatformArgumentCheck check)
{
    argumentCheck = check;
}

int platform_configure(int* argc, char** argv)
{
    Options o;
    if (!parseOptions(argc, argv, &o))
        return 0;
    // Before anything is opened: a bad word must not first create the
    // recording, open a window or play the demonstration.
    if (argumentCheck && !argumentCheck(*argc, argv))
        return 0;
    if (!o.record.empty() && !o.script.empty())
        return fail("--record writes live input; it cannot be combined with --script"), 0;
    if (!o.script.empty() && !loadScriptFile(o.script))
        return 0;
    Host& h = state();
    if (!o.record.empty()) {
        h.recorder.reset(new ScriptRecorder);
        if (!h.recorder->open(o.record.c_str()))
            return fail("cannot write " + o.record + ": " + std::strerror(errno)), 0;
    }
    if (!openPresenter(o))
        return 0;
    h.passesPerSecond =
        o.passesPerSecond >= 0 ? o.passesPerSecond : h.presenter->defaultPassesPerSecond();
    h.deadline = Clock::now();
    static int registered = 0;
    if (!registered++)
        std::atexit(shutdown);
    return 1;
}

void platform_pass(void)
{
    Host& h = state();
    ++passCount;
    emptyPolls = 0;
    h.input->pass(*h.presenter);
    h.presenter->present();
    pace();
}

void platform_run(PlatformLoopPass pass)
{
    Host& h = state();
    h.presenter->run(pass, h.passesPerSecond);
    // A host that runs the loop takes control back for good; nothing of
    // this call's frame may be used after it.
    std::abort();
}

void platform_add_teardown(PlatformTeardown step)
{
    if (!step)
        return;
    if (teardownCount == MAX_TEARDOWN) {
        std::fputs("kinemax: too many teardown steps\n", stderr);
        std::abort();
    }
    teardownSteps[teardownCount++] = step;
}

// The teardown runs here, in the program's order, rather than in static
// destructors: a host that never ends the process (a browser page) runs
// none of those, and its files must still be complete. A step that ends
// the program again (memory exhausted on the way out) ends it at once.
void platform_exit(int status)
{
    if (ending++)
        std::exit(status);
    while (teardownCount > 0)
        teardownSteps[--teardownCount]();
    Host& h = state();
    if (h.recorder)
        h.recorder->close();
    std::unique_ptr<Presenter> shown = std::move(h.presenter);
    h.presenter.reset(new HeadlessPresenter);
    shown->end(status);
    shown.reset();
    std::exit(status);
}

int platform_load_script(const char* text, const char* name)
{
    std::unique_ptr<ScriptInput> in(new ScriptInput);
    std::string error;
    if (!in->load(text ? text : "", name ? name : "script", &error))
        return fail(error), 0;
    useScript(std::move(in));
    return 1;
}

void platform_reset(void)
{
    Host& h = state();
    if (h.recorder)
        h.recorder->close();
    h.recorder.reset();
    h.input.reset(new LiveInput);
    h.presenter.reset(new HeadlessPresenter);
    h.passesPerSecond = 0;
    scriptActive = 0;
    passCount = 0;
    emptyPolls = 0;
    console_clear_keys();
    int x, y, b;
    mousedrv_input(320, 240, 0);
    mousedrv_read(&x, &y, &b);
    mousedrv_reset();
}

const char* platform_data_dir(void)
{
    Host& h = state();
    return h.dataDirSet ? h.dataDir.c_str() : KINEMAX_DATA_DIR;
}

void platform_set_data_dir(const char* dir)
{
    Host& h = state();
    h.dataDirSet = dir != nullptr;
    h.dataDir = dir ? dir : "";
}

// The current directory first, as the program always did; then the data
// directory built in, then the one installed beside the program. Only
// plain names are looked up elsewhere, and only for reading.
FILE* platform_open_resource(const char* name, const char* mode)
{
    if (!name || !mode || !*name)
        return nullptr;
    FILE* f = openResource(name, mode);
    if (f || std::strchr(name, '/') || !readOnly(mode))
        return f;
    for (int place = 0; !f && place < RESOURCE_PLACES; ++place)
        f = platform_open_resource_in(name, place, nullptr);
    return f;
}

FILE* platform_open_resource_in(const char* name, int place, std::string* where)
{
    if (!name || !*name)
        return nullptr;
    std::string dir;
    if (place == 0)
        dir = ".";
    else if (place == 1)
        dir = platform_data_dir();
    else if (place == 2 && !state().dataDirSet)
        dir = exeDataDir();
    if (dir.empty())
        return nullptr;
    return openIgnoringCase(dir, name, "r", where);
}
