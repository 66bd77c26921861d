// The page's file system (emscripten's, in memory and kept in IndexedDB)
// cannot reserve room for a file ahead of writing it, and its C library
// has no fallocate at all: it answers as a Linux file system without the
// operation does, so that a save in place takes its other way (the new
// text written after the old one first).
#include <fcntl.h>

#include <cerrno>

extern "C" int fallocate(int, int, off_t, off_t)
{
    errno = EOPNOTSUPP;
    return -1;
}
