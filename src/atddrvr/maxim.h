// Driver for the 12-bit serial A/D converter wired to the parallel port,
// and the replacement sample sources used where no port can be opened.
//
// The model reads the converter for its graphs of the particle "signal":
// PhysicsModel::poll() returns fetch_maxim(). The driver has no GUI
// dependency; it needs only the port stand-in and kbhit().
#pragma once
#include <string>

class ParPort;

// The data register's lines, named after the pins of the 25-pin socket.
// The whole byte is written after each change of one line, so the other
// lines keep their level. Reading `byte` after setting a line relies on
// g++ allowing type punning through a union and placing bit fields from
// bit 0 up.
union base_0_maxim {
    int byte;
    struct {
        unsigned w2_clock : 1;  // D0, pin 2: serial clock
        unsigned w3_cs_neg : 1; // D1, pin 3: chip select, active low
        unsigned unused2 : 1;
        unsigned w5_power : 1; // D3, pin 5: converter supply, held at 1
        unsigned w6_power : 1; // D4, pin 6: converter supply, held at 1
        unsigned unused5 : 1;
        unsigned unused6 : 1;
        unsigned unused7 : 1;
    };
};

// The status register's lines; only pin 10 carries the converter's output.
union base_1_maxim {
    int byte;
    struct {
        unsigned unused0 : 1;
        unsigned unused1 : 1;
        unsigned unused2 : 1;
        unsigned unused3 : 1;
        unsigned unused5 : 1;
        unsigned unused6 : 1;
        unsigned w10_dataout : 1; // pin 10: data out, high at end of conversion
        unsigned unused7 : 1;
    };
};

// A sample: bits 11 ... 0 hold the result, bits 12 ... 15 stay 0.
union sample_maxim {
    int word;
    struct {
        unsigned b0 : 1, b1 : 1, b2 : 1, b3 : 1, b4 : 1, b5 : 1, b6 : 1, b7 : 1;
        unsigned b8 : 1, b9 : 1, b10 : 1, b11 : 1, b12 : 1, b13 : 1, b14 : 1, b15 : 1;
    };
};

// One reading, 0 ... 4095, unscaled. The first call decides where readings
// come from: the converter on the port device parport_device() names
// (KINEMAX_PARPORT, default /dev/parport0), or, when that device cannot be
// used, the replacement source the KINEMAX_ADC_SOURCE setting names
// (default MAXIM_DEFAULT_SOURCE); the reason is told once on standard
// output. With the converter, the call blocks until the conversion ends or
// a key is waiting; the key stays in the keyboard buffer. If the port fails
// later, readings go on from the replacement source.
int fetch_maxim(void);

// One clock pulse on the port in use: clock line high, then low.
void clock_pulse_maxim(void);

// A stand-in for the converter: each call of next() gives the next sample,
// 0 ... 4095.
class SampleSource {
public:
    virtual ~SampleSource() {}
    virtual int next() = 0;
};

// A full-range test signal: 1 ... 4095 and back in 200 readings.
#define MAXIM_DEFAULT_SOURCE "sine:2047:200"

// Makes the source a setting names:
//   "sine:AMPLITUDE:PERIOD[:OFFSET]"  reading k (from 0) is
//       OFFSET + AMPLITUDE * sin(2 pi k / PERIOD); PERIOD counts readings
//       and must be positive; OFFSET is 2048 unless given;
//   "file:PATH"  the numbers of the text file PATH, one per line (blank
//       lines skipped), over and over.
// Values are held within 0 ... 4095 and rounded to the nearest count.
// Returns null, with the reason in *why, for a setting it cannot use.
SampleSource* make_sample_source(const char* setting, std::string* why);

// Wires the driver to PORT (a simulated converter, say), or to SOURCE when
// PORT is null, as a freshly started driver: all lines recorded as low.
// Both stay the caller's and must outlive their use. Two nulls forget the
// wiring: the next fetch reads the settings again.
void maxim_connect(ParPort* port, SampleSource* source);

// Replaces the test that ends the wait for the end of conversion (kbhit);
// null restores kbhit.
void maxim_key_test(int (*keyWaiting)(void));
