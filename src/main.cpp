// Program entry: installs the handler for exhausted memory, runs a batch
// (--batch) or answers --help, lets the platform take its options, creates
// the main window and runs the application loop. A model file named on the
// command line is loaded as if it had been chosen in the load dialog.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <stdlib.h>

#include "atddrvr/maxim.h"
#include "model/batch.h"
#include "model/modelfile.h"
#include "platform/files.h"
#include "platform/filesave.h"
#include "platform/hostfile.h"
#include "platform/platform.h"
#include "toolkit/applic.h"
#include "toolkit/misc.h"
#include "toolkit/winmgr.h"
#include "user1.h"

namespace {

// The model's names for the saver's refusals are the platform's.
static_assert(MODEL_SAVE_READ_ONLY == FILE_SAVE_READ_ONLY, "saver refusals agree");
static_assert(MODEL_SAVE_NOT_REGULAR == FILE_SAVE_NOT_REGULAR, "saver refusals agree");

const char* const USAGE =
    "usage: kinemax [OPTION]... [MODEL]\n"
    "\n"
    "Starts the physics laboratory; MODEL, a model file, is loaded as if it\n"
    "had been chosen in the load dialog. Without a display the program says\n"
    "so and plays a short demonstration headless, writing its screenshots.\n"
    "\n"
    "  --headless               no window; needs --script\n"
    "  --script FILE            play the input script FILE (docs/script.md)\n"
    "  --record FILE            write the live input to FILE as a script\n"
    "  --passes-per-second N    cap the loop at N passes a second (0: no cap)\n"
    "  --scale N                open the window at N times 640 x 480\n"
    "  --threads N              evaluate the pair forces on N threads (1: serial)\n"
    "  --help                   show this text and end\n"
    "\n"
    "kinemax --batch MODEL --steps N [--every K] [--particles]\n"
    "        [--method euler|modified|rk4|adaptive|cromer|verlet] [--dt D]\n"
    "        [--threads T] [--set NAME=VALUE ...] [--stop FORMULA] [--summary]\n"
    "  runs MODEL with no display for N steps and writes its graphs (and with\n"
    "  --particles every particle's state) every K steps as a CSV table to\n"
    "  standard output (docs/batch.md). --set changes a start value, quantity,\n"
    "  mass, the step or the method first (ball.vx=12, dt=0.001); --stop ends\n"
    "  the run where FORMULA falls to 0 or below for some particle; --summary\n"
    "  writes one row instead: the values set, the time, the particle, its state\n"
    "  (docs/sweeps.md).\n";

int wantsHelp(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0)
            return 1;
    return 0;
}

// What the platform left: at most one model file, and no options.
int modelArgument(int argc, char** argv, const char** model)
{
    *model = nullptr;
    // Looked for first: "kinemax --steps 5 --batch M" is a batch run with
    // its words in the wrong order, not an unknown option --steps.
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--batch") == 0) {
            std::fputs("kinemax: --batch must be the first word: "
                       "kinemax --batch MODEL --steps N [OPTION]...\n",
                       stderr);
            return 0;
        }
    for (int k = 1; k < argc; ++k) {
        if (argv[k][0] == '-' && argv[k][1] != '\0') {
            std::fprintf(stderr, "kinemax: unknown option %s (kinemax --help lists them)\n",
                         argv[k]);
            return 0;
        }
        if (*model) {
            std::fprintf(stderr, "kinemax: one model file at a time (%s, %s)\n", *model, argv[k]);
            return 0;
        }
        *model = argv[k];
    }
    return 1;
}

// The model file the command line names, found by the check the platform
// makes before it opens the window, the script or the recording.
const char* model = nullptr;

int checkArguments(int argc, char** argv)
{
    return modelArgument(argc, argv, &model);
}

// The first sight without a display: a short scripted demonstration played
// headless, with an example model, whose screenshots go to a fresh
// directory. The clicks are on the controls where the example's file puts
// the two windows.
const char* const DEMO_EXAMPLE = "orbit.kmx";
int demoPlaying = 0;

// The script names its screenshots only: the directory, which comes from
// TMPDIR and may hold any character (a line end and a command after it
// included), is handed to the platform as a path, never pasted into the
// script's text.
const char* const DEMO_SCRIPT = "wait 20\n"
                                "screenshot 1-loaded.png\n"
                                "click 144 289\n" // trails
                                "click 174 214\n" // RUN
                                "wait 600\n"
                                "screenshot 2-running-with-trails.png\n"
                                "click 64 181\n" // GRAPH
                                "wait 10\n"
                                "click 177 212\n" // the first graph of the list
                                "wait 10\n"
                                "screenshot 3-graph-dialog.png\n"
                                "key Escape\n";

// The reason the display could not be opened is the video library's,
// which means nothing to most users: they are told plainly that there is
// none. The demonstration is what the program offers, not a failure, so it
// ends with status 0.
const char* demoFallback(const char*)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kinemax-demo-XXXXXX";
    if (!mkdtemp(&dir[0]))
        return nullptr;
    if (!platform_set_screenshot_dir(dir.c_str())) {
        std::remove(dir.c_str());
        return nullptr;
    }
    std::fprintf(stderr,
                 "kinemax: no display was found, so a short demonstration plays without one.\n"
                 "kinemax: its screenshots go to %s/\n",
                 dir.c_str());
    demoPlaying = 1;
    return DEMO_SCRIPT;
}

// The example the demonstration shows when no model was named.
const char* demoModel()
{
    static std::string path;
    std::string name = std::string("examples/") + DEMO_EXAMPLE;
    path = name;
    if (std::FILE* f = std::fopen(name.c_str(), "r")) {
        std::fclose(f);
        return path.c_str();
    }
    path = std::string(platform_data_dir()) + "/" + name;
    return path.c_str();
}

// Standard output holds only the table: a failed allocation in a batch run
// is told on standard error, and the rows already written stay.
void batchOutOfMemory()
{
    std::fflush(stdout);
    std::fputs("kinemax: out of memory\n", stderr);
    std::_Exit(BATCH_OUT_OF_MEMORY);
}

// Set by a stop signal during a batch run.
volatile std::sig_atomic_t batchStop = 0;

// kinemax --batch ...: the model with no display, its table on standard
// output (docs/batch.md). The converter's readings come from its
// replacement source, so that no port is tried and nothing but the table
// reaches standard output. A stop signal ends the run after its step, with
// every row computed written, and then the program as the signal would.
int batch(int argc, char** argv)
{
    std::set_new_handler(batchOutOfMemory);
    BatchOptions options;
    std::string wrong = parse_batch_options(argc, argv, &options);
    if (!wrong.empty()) {
        std::fprintf(stderr, "kinemax: %s\n%s", wrong.c_str(), BATCH_USAGE);
        return BATCH_BAD_INPUT;
    }
    const char* setting = std::getenv("KINEMAX_ADC_SOURCE");
    std::string why;
    SampleSource* source = make_sample_source(setting ? setting : MAXIM_DEFAULT_SOURCE, &why);
    if (!source) {
        std::fprintf(stderr, "kinemax: KINEMAX_ADC_SOURCE: %s\n", why.c_str());
        return BATCH_BAD_INPUT;
    }
    maxim_connect(nullptr, source);
    options.stop = &batchStop;
    host_catch_stop_signals(&batchStop);
    int status = run_batch(options, stdout, stderr, fetch_maxim, file_open_regular,
                           host_is_terminal(stderr));
    if (batchStop)
        host_end_by_signal(batchStop);
    maxim_connect(nullptr, nullptr);
    delete source;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(my_handler);
    if (argc > 1 && std::strcmp(argv[1], "--batch") == 0)
        return batch(argc - 2, argv + 2);
    if (wantsHelp(argc, argv)) {
        std::fputs(USAGE, stdout);
        return EXIT_SUCCESS;
    }
    // Everything from here on draws: without its glyph set the program ends
    // as it starts.
    theScreen.requireGlyphs();
    set_model_file_saver(file_save);
    platform_set_fallback(demoFallback);
    platform_set_argument_check(checkArguments);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    // The application's client list owns and destroys its clients at exit,
    // so the main client lives on the heap.
    User1* user = new User1(2);
    if (model)
        user->loadChosen(model);
    else if (demoPlaying)
        user->loadChosen(demoModel());
    if (demoPlaying)
        theWinMgr.setExitStatus(0);
    theApplication.run();
}
