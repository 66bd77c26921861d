// The converter protocol, driven against the simulated chip: the exact
// register accesses of a conversion, the assembled values, the wait for the
// end of conversion and a port that fails.
#include <gtest/gtest.h>

#include <vector>

#include "atddrvr/maxim.h"
#include "simconverter.h"

namespace {

// Data register bytes: supply (D3, D4) high, chip select (D1) and clock (D0).
const unsigned char IDLE = 0x18, DESELECTED = 0x1A, CLOCK_HIGH = 0x19;

// The key test reports a key from call keyAfter on; with keyAfter 0 only
// after so many calls that a driver that misses the end of conversion fails
// its test instead of hanging it.
int keyCalls = 0;
int keyAfter = 0;
int keyTest()
{
    keyCalls++;
    return keyCalls >= (keyAfter ? keyAfter : 100000);
}

class ConverterProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyCalls = 0;
        keyAfter = 0;
        maxim_connect(&chip, nullptr);
        maxim_key_test(keyTest);
    }
    void TearDown() override
    {
        maxim_connect(nullptr, nullptr);
        maxim_key_test(nullptr);
    }
    int count(char kind) const
    {
        int n = 0;
        for (const PortAccess& a : chip.log)
            n += a.kind == kind;
        return n;
    }
    SimConverter chip;
};

TEST_F(ConverterProtocol, FirstConversionMakesExactlyTheseAccesses)
{
    chip.sample = 0xAAA;
    chip.busyReads = 2;
    chip.otherStatusBits = 0x87;
    const unsigned char LOW = 0x87, HIGH = 0xC7;
    std::vector<PortAccess> expected = {
        {'W', 0x08}, {'W', 0x18},              // supply: D3, then D4
        {'W', 0x1A}, {'W', 0x18},              // chip select high, then low
        {'R', LOW},  {'R', LOW},  {'R', HIGH}, // converting, then done
        {'W', 0x19}, {'W', 0x18},              // the pulse before the first bit
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 11 = 1
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 10 = 0
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 9
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 8
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 7
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 6
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 5
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 4
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 3
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 2
        {'R', HIGH}, {'W', 0x19}, {'W', 0x18}, // bit 1
        {'R', LOW},  {'W', 0x19}, {'W', 0x18}, // bit 0
    };
    EXPECT_EQ(fetch_maxim(), 0xAAA);
    ASSERT_EQ(chip.log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_TRUE(chip.log[i] == expected[i])
            << "access " << i << ": got " << chip.log[i].kind << " 0x" << std::hex
            << int(chip.log[i].byte) << ", want " << expected[i].kind << " 0x"
            << int(expected[i].byte);
    EXPECT_EQ(keyCalls, 2) << "the key is asked once per low status read";
}

// Every conversion: 30 writes (2 supply, 2 chip select, 13 pulses), the
// wait's reads and 12 data reads; the chip sees no clock while converting
// and exactly 13 falling edges; the lines end with the supply high, chip
// selected and the clock low.
TEST_F(ConverterProtocol, AssemblesTheChipsValue)
{
    struct Case {
        int sample;
        int busyReads;
        unsigned char otherBits;
    };
    const Case cases[] = {
        {0, 1, 0x87},     {1, 0, 0xBF},     {2048, 3, 0x00}, {4095, 1, 0xFF},
        {0xAAA, 2, 0x3F}, {0x555, 7, 0x80}, {2047, 1, 0x87}, {0x801, 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << ", busy " << c.busyReads);
        chip.log.clear();
        chip.sample = c.sample;
        chip.busyReads = c.busyReads;
        chip.otherStatusBits = c.otherBits;
        EXPECT_EQ(fetch_maxim(), c.sample);
        EXPECT_EQ(count('W'), 30);
        EXPECT_EQ(count('R'), c.busyReads + 1 + 12);
        EXPECT_EQ(chip.clockEdgesDuringConversion, 0);
        EXPECT_EQ(chip.bitsShifted, 13);
        EXPECT_EQ(chip.log.back().byte, IDLE);
    }
}

TEST_F(ConverterProtocol, NextConversionRaisesAndLowersChipSelectAgain)
{
    chip.sample = 1234;
    EXPECT_EQ(fetch_maxim(), 1234);
    chip.log.clear();
    chip.sample = 4000;
    EXPECT_EQ(fetch_maxim(), 4000);
    ASSERT_GE(chip.log.size(), 4u);
    const PortAccess start[] = {{'W', IDLE}, {'W', IDLE}, {'W', DESELECTED}, {'W', IDLE}};
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(chip.log[i] == start[i]) << "access " << i;
}

TEST_F(ConverterProtocol, DataLineStuckHighReadsFullScale)
{
    chip.stuckDataLine = 1;
    chip.sample = 5;
    EXPECT_EQ(fetch_maxim(), 4095);
    EXPECT_EQ(count('R'), 1 + 12) << "a high line ends the wait at the first read";
    EXPECT_EQ(keyCalls, 0);
}

TEST_F(ConverterProtocol, DataLineStuckLowWaitsForAKey)
{
    chip.stuckDataLine = 0;
    keyAfter = 500;
    EXPECT_EQ(fetch_maxim(), 0);
    EXPECT_EQ(keyCalls, 500);
    EXPECT_EQ(count('R'), 500 + 12);
    EXPECT_EQ(count('W'), 30) << "after the key the pulses and data reads still follow";
}

TEST_F(ConverterProtocol, ConversionThatNeverEndsWaitsForAKey)
{
    chip.busyReads = -1;
    chip.sample = 4095;
    keyAfter = 3;
    EXPECT_EQ(fetch_maxim(), 0);
    EXPECT_EQ(keyCalls, 3);
}

TEST_F(ConverterProtocol, ChipWithoutSupplyGivesNothing)
{
    // The same chip wired to a port whose writes are lost never powers up;
    // this checks that the simulation, not only the driver, needs the supply.
    class DeadLines : public SimConverter {
    public:
        void writeData(unsigned char byte) override { SimConverter::writeData(byte & ~0x18); }
    } dead;
    dead.sample = 4095;
    keyAfter = 1;
    maxim_connect(&dead, nullptr);
    EXPECT_EQ(fetch_maxim(), 0);
}

// A port that stops answering after a number of accesses, as a device
// that is unplugged while the program runs.
class FailingPort : public SimConverter {
public:
    int accessesLeft = 10;
    void writeData(unsigned char byte) override
    {
        if (step())
            SimConverter::writeData(byte);
    }
    unsigned char readStatus() override { return step() ? SimConverter::readStatus() : 0; }
    int failed() const override { return accessesLeft < 0; }

private:
    int step() { return --accessesLeft >= 0; }
};

class FixedSource : public SampleSource {
public:
    int next() override { return 1234; }
};

TEST(ConverterPortFailure, ReadingsGoOnFromTheReplacementSource)
{
    FailingPort port;
    port.stuckDataLine = 0; // without the failure the wait would never end
    FixedSource source;
    maxim_connect(&port, &source);
    maxim_key_test(keyTest);
    keyCalls = 0;
    keyAfter = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(fetch_maxim(), 1234);
    EXPECT_EQ(fetch_maxim(), 1234);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said,
              "A/D converter: the port stopped answering; readings come from the given source\n");
    EXPECT_EQ(port.log.size(), 10u) << "the failed port is left alone";
    EXPECT_EQ(keyCalls, 6) << "the failure, not a key, ends the wait";
    maxim_connect(nullptr, nullptr);
    maxim_key_test(nullptr);
}

} // namespace
