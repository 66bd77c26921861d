/*
 * Matches a path against an open stream by what stat reports.
 */
#include "platform/fileid.h"

#include <sys/stat.h>

int file_same_as_open(const char* path, FILE* open)
{
    if (path == nullptr || open == nullptr)
        return 0;
    struct stat named, opened;
    if (stat(path, &named) != 0 || fstat(fileno(open), &opened) != 0)
        return 0;
    // Inode numbers are unique only within one device.
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}
