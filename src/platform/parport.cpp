#include "platform/parport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A port claimed through ppdev for as long as the object lives. The device
// node only needs to be readable and writable by the user (on Debian: the
// "lp" group), unlike direct port access.
class PpdevPort : public ParPort {
public:
    explicit PpdevPort(int fd) : fd(fd) {}
    ~PpdevPort() override
    {
        ioctl(fd, PPRELEASE);
        close(fd);
    }
    void writeData(unsigned char byte) override
    {
        if (!broken && ioctl(fd, PPWDATA, &byte) != 0)
            broken = 1;
    }
    unsigned char readStatus() override
    {
        unsigned char status = 0;
        if (!broken && ioctl(fd, PPRSTATUS, &status) != 0)
            broken = 1;
        return broken ? 0 : status;
    }
    int failed() const override { return broken; }

private:
    int fd;
    int broken = 0;
};

// Fills *why with what failed and the system's reason, then gives the
// device back (FD is -1 when it was never opened); returns null.
ParPort* refuse(const char* what, const char* device, std::string* why, int fd = -1,
                int claimed = 0)
{
    *why = std::string(what) + " " + device + ": " + std::strerror(errno);
    if (claimed)
        ioctl(fd, PPRELEASE);
    if (fd >= 0)
        close(fd);
    return nullptr;
}

} // namespace

const char* parport_device(void)
{
    const char* setting = std::getenv("KINEMAX_PARPORT");
    return setting && *setting ? setting : "/dev/parport0";
}

// Non-blocking, so that a setting naming a pipe cannot hang the program.
ParPort* parport_open(const char* device, std::string* why)
{
    int fd = open(device, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse("cannot open", device, why);
    if (ioctl(fd, PPCLAIM) != 0)
        return refuse("cannot claim", device, why, fd);
    int forward = 0;
    if (ioctl(fd, PPDATADIR, &forward) != 0)
        return refuse("cannot drive the data lines of", device, why, fd, 1);
    return new PpdevPort(fd);
}
