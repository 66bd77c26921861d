// Program entry: installs the handler for exhausted memory, lets the platform
// take its options, creates the main client and runs the application loop.
#include <cstdlib>
#include <new>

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

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(my_handler);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    // The application's client list owns and destroys its clients at exit,
    // so the main client lives on the heap.
    new StartClient;
    theApplication.run();
}
