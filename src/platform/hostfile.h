// What the program's own files need of the system beyond the C library:
// making a written file durable, telling whether a stream is a terminal,
// and ending a long run on a stop signal only once its output is written.
#pragma once
#include <csignal>
#include <cstdio>

// Flushes `file` and waits until the system has it on the disk (fsync);
// 0 on success, else -1 with errno set. The model file's save installs it.
int host_sync_file(std::FILE* file);

// 1 when `file` is a terminal (standard error during a batch run, say).
int host_is_terminal(std::FILE* file);

// From now on SIGINT, SIGTERM and SIGHUP set *flag to their number instead
// of ending the program, so that the program can finish what it writes and
// then end; the same signal a second time ends it at once. A signal that
// was ignored when the program started (nohup) stays ignored.
void host_catch_stop_signals(volatile std::sig_atomic_t* flag);

// Ends the program as `signal` ends it when nothing catches it, so that
// whoever waits for it sees that signal (status 128 + its number in a
// shell).
void host_end_by_signal(int signal);
