/*
 * Applies POSIX descriptor calls to stdio streams.
 */
#include "platform/hostfile.h"

#include <unistd.h>

int host_sync_file(std::FILE* file)
{
    // fsync cannot see stdio's unflushed buffer.
    if (std::fflush(file) != 0)
        return -1;
    return fsync(fileno(file));
}

int host_is_terminal(std::FILE* file)
{
    return isatty(fileno(file));
}
