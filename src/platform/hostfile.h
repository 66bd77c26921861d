// What the program's own files need of the system beyond the C library:
// making a written file durable, and telling whether a stream is a
// terminal.
#pragma once
#include <cstdio>

// Flushes `file` and waits until the system has it on the disk (fsync);
// 0 on success, else -1 with errno set. The model file's save installs it.
int host_sync_file(std::FILE* file);

// 1 when `file` is a terminal (standard error during a batch run, say).
int host_is_terminal(std::FILE* file);
