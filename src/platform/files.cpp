// Every open is followed by fstat on the same descriptor, so that what is
// tested is what was opened, whatever happens to the name meanwhile.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Closes fd and leaves err in errno, whatever the close does to it.
void refuse(int fd, int err)
{
    close(fd);
    errno = err;
}

// Why a whole-file read does not take what st describes; 0 for a regular
// file or a pipe.
int refusedForReading(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) ? 0 : EINVAL;
}

} // namespace

namespace {

// The stream of a descriptor opened with O_NONBLOCK, once it is known to be
// a regular file: blocking again, emptied first when `empty` is set (only
// after the check, so that nothing but a regular file is ever cut to
// nothing). Null, with errno set and the descriptor closed, for anything
// else.
std::FILE* regular_stream(int fd, const char* mode, int empty)
{
    if (fd < 0)
        return nullptr;
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
             (empty && ftruncate(fd, 0) != 0))
        err = errno;
    if (err) {
        refuse(fd, err);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, mode);
    if (!f)
        refuse(fd, errno);
    return f;
}

} // namespace

std::FILE* file_open_regular(const char* path, const char* mode)
{
    // O_NONBLOCK makes the open of a FIFO return at once instead of waiting
    // for a writer; a regular file is read as usual once it is cleared.
    return regular_stream(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC), mode, 0);
}

std::FILE* file_create_regular(const char* path)
{
    // Without O_NONBLOCK a FIFO with no reader would hold the open for ever.
    return regular_stream(open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666), "w", 1);
}

int file_read_all(const char* path, std::string* text)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    int err = fstat(fd, &st) != 0 ? errno : refusedForReading(st);
    if (err) {
        refuse(fd, err);
        return 0;
    }
    text->clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            refuse(fd, errno);
            return 0;
        }
        text->append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return 1;
}

std::string file_error(int err)
{
    return err == EINVAL ? "Not a regular file" : std::strerror(err);
}

int file_render(const std::function<void(std::FILE*)>& write, std::string* text)
{
    text->clear();
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    if (!f)
        return 0;
    write(f);
    int ok = std::fclose(f) == 0;
    if (ok)
        text->assign(buffer, size);
    std::free(buffer);
    return ok;
}
