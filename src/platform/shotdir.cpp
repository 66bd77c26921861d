/*
 * Holds the chosen screenshot directory open as a descriptor, so relative names still resolve
 * there after the working directory changes.
 */
#include "platform/shotdir.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

// The directory of relative screenshot names, held open, or -1.
int screenshotDir = -1;

} // namespace

int platform_set_screenshot_dir(const char* dir)
{
    if (screenshotDir >= 0)
        close(screenshotDir);
    screenshotDir = dir ? open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    // After a failed open the previous directory is gone too, and relative names use the working
    // directory.
    return !dir || screenshotDir >= 0;
}

std::FILE* screenshot_file(const char* path)
{
    int fd = openat(screenshotDir >= 0 ? screenshotDir : AT_FDCWD, path,
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    // A failed fdopen leaves the descriptor open.
    if (!f && fd >= 0)
        close(fd);
    return f;
}
