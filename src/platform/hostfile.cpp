/*
 * Wraps the POSIX calls for syncing files, detecting terminals and handling stop signals; a caught
 * signal only stores its number through the caller's pointer, which must stay valid from then on.
 */
#include "platform/hostfile.h"

#include <initializer_list>
#include <signal.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t* stopFlag = nullptr;

// Only what is safe in a handler: the number is stored, nothing more.
void noteStop(int signal)
{
    *stopFlag = signal;
}

} // namespace

int host_sync_file(std::FILE* file)
{
    // fsync covers only what has left the stdio buffer.
    if (std::fflush(file) != 0)
        return -1;
    return fsync(fileno(file));
}

int host_is_terminal(std::FILE* file)
{
    return isatty(fileno(file));
}

void host_catch_stop_signals(volatile std::sig_atomic_t* flag)
{
    // Set before any handler is installed, because noteStop dereferences it unchecked.
    stopFlag = flag;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = noteStop;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action on first delivery, so a repeat kills.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

void host_end_by_signal(int signal)
{
    // Death by signal skips stdio's exit-time flush.
    std::fflush(nullptr);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // While blocked, the raised signal would just stay pending.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}
