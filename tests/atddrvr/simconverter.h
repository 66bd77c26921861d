// A simulated 12-bit serial converter on a parallel port, for driving the
// driver without hardware. It answers the data lines as the chip does and
// records every register access.
#pragma once
#include <vector>

#include "platform/parport.h"

struct PortAccess {
    char kind;          // 'W' a write of the data register, 'R' a read of the status register
    unsigned char byte; // the byte written or read
    bool operator==(const PortAccess& o) const { return kind == o.kind && byte == o.byte; }
};

// Data lines: D0 clock, D1 chip select (active low), D3 and D4 supply; the
// chip's output is status bit 6. The chip works only while both supply
// lines are high. A falling chip select latches `sample` and starts a
// conversion, during which the output is low for `busyReads` status reads
// (-1: forever); then it goes high. Each falling clock edge after that
// shifts out the next result bit, most significant first, and 0 once all
// 12 are out. Raising chip select ends the cycle; the unselected output
// floats and reads high through the port's pull-up.
class SimConverter : public ParPort {
public:
    int sample = 0;
    int busyReads = 2;
    unsigned char otherStatusBits = 0x87; // status lines the chip does not drive
    int stuckDataLine = -1;               // 0 or 1: the output line is stuck there
    std::vector<PortAccess> log;
    int clockEdgesDuringConversion = 0; // rising clock edges before the end of conversion
    int bitsShifted = 0;                // falling clock edges of the current cycle

    void writeData(unsigned char byte) override;
    unsigned char readStatus() override;

private:
    void lineChanges(unsigned char before, unsigned char after);
    void clockFalls();

    unsigned char lines = 0;
    int selected = 0;
    int busyLeft = 0;
    int latched = 0;
    int out = 1;
};
