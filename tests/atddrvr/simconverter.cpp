/*
 * Turns the edges between successive data-register writes into selection, conversion and bit
 * shifting, while status reads report the output level and, being the one clock a conversion has,
 * count its busy time down.
 */
#include "simconverter.h"

namespace {
const unsigned char CLOCK = 0x01, SELECT_NEG = 0x02, POWER = 0x18, DATA_OUT = 0x40;
}

void SimConverter::writeData(unsigned char byte)
{
    log.push_back({'W', byte});
    unsigned char before = lines;
    lines = byte;
    if ((lines & POWER) != POWER) {
        selected = 0;
        out = 0;
        return;
    }
    lineChanges(before, lines);
}

void SimConverter::lineChanges(unsigned char before, unsigned char after)
{
    if ((before & SELECT_NEG) && !(after & SELECT_NEG)) {
        selected = 1;
        latched = sample & 0xFFF;
        busyLeft = busyReads;
        bitsShifted = 0;
        out = busyLeft == 0;
    } else if (!(before & SELECT_NEG) && (after & SELECT_NEG)) {
        selected = 0;
        out = 1;
    }
    if (selected && busyLeft != 0 && !(before & CLOCK) && (after & CLOCK))
        clockEdgesDuringConversion++;
    if (selected && busyLeft == 0 && (before & CLOCK) && !(after & CLOCK))
        clockFalls();
}

void SimConverter::clockFalls()
{
    // With 0x800 latched, the first fall shifts by 11 and gives 1, the next eleven give 0.
    out = bitsShifted < 12 ? (latched >> (11 - bitsShifted)) & 1 : 0;
    bitsShifted++;
}

unsigned char SimConverter::readStatus()
{
    // The level is taken before the countdown: with busyReads 2, two reads return low and the
    // third is the first high one.
    int line = out;
    if (selected && busyLeft > 0 && --busyLeft == 0)
        out = 1;
    if (stuckDataLine >= 0)
        line = stuckDataLine;
    unsigned char byte = (otherStatusBits & ~DATA_OUT) | (line ? DATA_OUT : 0);
    log.push_back({'R', byte});
    return byte;
}
