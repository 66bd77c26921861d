// The parallel port in a browser: a page reaches no hardware, so no port
// can be opened; the converter falls back as it does without a device.
#include <cstdlib>

#include "platform/parport.h"

const char* parport_device(void)
{
    const char* setting = std::getenv("KINEMAX_PARPORT");
    return setting && *setting ? setting : "/dev/parport0";
}

ParPort* parport_open(const char* device, std::string* why)
{
    *why = std::string("cannot open ") + device + ": a browser page has no parallel port";
    return nullptr;
}
