// Program entry: installs the handler for exhausted memory, lets the platform
// take its options, creates the main client and runs the application loop.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "atddrvr/maxim.h"
#include "model/batch.h"
#include "model/modelfile.h"
#include "platform/hostfile.h"
#include "platform/platform.h"
#include "toolkit/applic.h"
#include "toolkit/client.h"

namespace {

// Stands in for the main window until it exists: a client that opens no
// windows and works on every second pass, doing nothing in its turns. The
// loop and the window manager still run, so the desktop shows and the
// escape key ends the program.
class StartClient : public Client {
public:
    StartClient() : Client(2) {}
};

// kinemax --batch ...: the model with no display, its table on standard
// output (docs/batch.md). The converter's readings come from its
// replacement source, so that no port is tried and nothing but the table
// reaches standard output.
int batch(int argc, char** argv)
{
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
    int status = run_batch(options, stdout, stderr, fetch_maxim, host_is_terminal(stderr));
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
    set_model_file_sync(host_sync_file);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    // The application's client list owns and destroys its clients at exit,
    // so the main client lives on the heap.
    new StartClient;
    theApplication.run();
}
