// Opening input files that come from outside: a FIFO in the place of a file
// would hang the program in its open, and a directory or a device "opens"
// and reads as nothing (or for ever), so each reader says which kinds it
// takes.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Opens path for reading ("r" or "rb") only when it is a regular file. The
// open itself never blocks. Null on failure, with errno EISDIR for a
// directory and EINVAL for anything else that is not a regular file.
std::FILE* file_open_regular(const char* path, const char* mode);

// Opens path for writing ("w"): created when missing, emptied only when it
// is a regular file. The open itself never blocks (a FIFO with no reader
// would hold it for ever). Null on failure, with errno EISDIR for a
// directory, ENXIO for a FIFO that nobody reads and EINVAL for anything
// else that is not a regular file.
std::FILE* file_create_regular(const char* path);

// Reads the whole of path into *text: a regular file, or a pipe, read to
// its end, so that a script can come from another program. A directory is
// refused (EISDIR), and so is a device or a socket (EINVAL): /dev/null would
// read as nothing and /dev/zero for ever. 1 on success, else 0 with errno
// set.
int file_read_all(const char* path, std::string* text);

// The reason for a failure of the two above, in the system's words ("Is a
// directory", "No such file or directory"), and "Not a regular file".
std::string file_error(int err);

// What write puts into a stream, as text: the stream lives in memory, so
// nothing touches the disk. 1 on success; 0 when no such stream could be
// made (then *text is empty).
int file_render(const std::function<void(std::FILE*)>& write, std::string* text);
