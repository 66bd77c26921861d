// Parallel port stand-in: the data register (0x378 on a PC's first port) and
// the status register (0x379), reached through Linux's ppdev interface so
// that no root rights are needed.
#pragma once
#include <string>

// The two registers a device wired to the port uses. The program's port is
// a ppdev device; tests put a simulated device behind the same interface.
class ParPort {
public:
    virtual ~ParPort() {}
    virtual void writeData(unsigned char byte) = 0;
    virtual unsigned char readStatus() = 0;
    // 1 once a register access has failed (the device went away); the
    // registers then read 0 and writes are dropped.
    virtual int failed() const { return 0; }
};

// The port device to use: the KINEMAX_PARPORT setting when it is set and
// not empty, else "/dev/parport0". "none" means: try no port at all.
const char* parport_device(void);

// Opens and claims DEVICE for this program, data lines driven as outputs.
// Returns null when that is impossible, with the reason in *why. Deleting
// the port releases and closes the device.
ParPort* parport_open(const char* device, std::string* why);
