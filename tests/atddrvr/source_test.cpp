// Where readings come from without a converter: the choice made from the
// settings, the fallback when the port device cannot be used, and the
// replacement sources.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "atddrvr/maxim.h"
#include "platform/parport.h"

namespace {

// Takes n readings straight from one source, bypassing the settings. The source keeps its place
// between calls, and the caller still owns it.
std::vector<int> take(SampleSource* source, int n)
{
    std::vector<int> samples;
    for (int i = 0; i < n; i++)
        samples.push_back(source->next());
    return samples;
}

// Takes n readings the way the program does, through fetch_maxim(). The first call after the reset
// in SetUp() is where the settings take effect and where a fallback message is printed, so a test
// has to make its settings and start capturing output before it calls this.
std::vector<int> fetch(int n)
{
    std::vector<int> samples;
    for (int i = 0; i < n; i++)
        samples.push_back(fetch_maxim());
    return samples;
}

// Sets the two settings for one test and puts the old values back after it.
class ConverterSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        save("KINEMAX_PARPORT");
        save("KINEMAX_ADC_SOURCE");
        // Drops whatever an earlier test left connected. Without this the first fetch could go on
        // with the earlier test's source instead of acting on the settings made after this point.
        maxim_connect(nullptr, nullptr);
    }
    void TearDown() override
    {
        // A variable that did not exist before the test is removed again, not set to an empty
        // text, because the two are different states of the environment.
        for (auto& [name, old] : saved)
            old.first ? setenv(name.c_str(), old.second.c_str(), 1) : unsetenv(name.c_str());
        // Comes after the settings are restored, so that a source chosen under this test's
        // settings does not serve the next one.
        maxim_connect(nullptr, nullptr);
    }
    // A null value removes the variable, which is how a test asks for the default.
    void set(const char* name, const char* value)
    {
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    void save(const char* name)
    {
        // The text is copied at once: the pointer from getenv() may no longer hold the old value
        // after a later setenv() of the same name.
        const char* old = getenv(name);
        saved.push_back({name, {old != nullptr, old ? old : ""}});
    }
    // Name, then whether the variable existed, then its old text. The flag tells an unset variable
    // from an empty one.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

TEST_F(ConverterSettings, MissingDeviceFallsBackAndSaysSoOnce)
{
    set("KINEMAX_PARPORT", "/nonexistent/parport7");
    set("KINEMAX_ADC_SOURCE", "sine:1000:4");
    testing::internal::CaptureStdout();
    // A period of 4 moves a quarter turn per reading around the centre 2048: 2048, 2048 + 1000,
    // 2048, 2048 - 1000, and 2048 again. Five readings with one message in the output show that
    // the failure is reported by the first fetch alone.
    EXPECT_EQ(fetch(5), (std::vector<int>{2048, 3048, 2048, 1048, 2048}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A/D converter: cannot open /nonexistent/parport7: No such file or directory;"
              " readings come from sine:1000:4\n");
}

TEST_F(ConverterSettings, DeviceThatIsNoPortFallsBack)
{
    set("KINEMAX_PARPORT", "/dev/null");
    set("KINEMAX_ADC_SOURCE", "file:samples.txt");
    testing::internal::CaptureStdout();
    // /dev/null can be opened, so this failure comes one step later than a missing device, when
    // the port is claimed. The sample file has a relative name, so the test must run in the
    // directory that holds samples.txt.
    EXPECT_EQ(fetch(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A/D converter: cannot claim /dev/null: Inappropriate ioctl for device;"
              " readings come from file:samples.txt\n");
}

TEST_F(ConverterSettings, NoPortWantedUsesTheSourceSilently)
{
    set("KINEMAX_PARPORT", "none");
    set("KINEMAX_ADC_SOURCE", "sine:100:4:10");
    testing::internal::CaptureStdout();
    // The third field moves the centre to 10. The fourth reading would be 10 - 100 = -90 and is
    // held at 0.
    EXPECT_EQ(fetch(4), (std::vector<int>{10, 110, 10, 0}));
    // Choosing "none" is no failure, so nothing is reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ConverterSettings, DefaultSourceSweepsTheWholeRange)
{
    set("KINEMAX_PARPORT", "none");
    set("KINEMAX_ADC_SOURCE", nullptr);
    // With no source set, sine:2047:200 applies. Reading 50 is a quarter period in, 2048 + 2047 =
    // 4095; reading 150 is three quarters in, 2048 - 2047 = 1; reading 200 begins the second
    // period.
    std::vector<int> samples = fetch(201);
    EXPECT_EQ(samples[0], 2048);
    EXPECT_EQ(samples[50], 4095);
    EXPECT_EQ(samples[100], 2048);
    EXPECT_EQ(samples[150], 1);
    EXPECT_EQ(samples[200], 2048);
}

TEST_F(ConverterSettings, BadSourceSettingFallsBackToTheDefault)
{
    set("KINEMAX_PARPORT", "none");
    set("KINEMAX_ADC_SOURCE", "file:nosuchfile.txt");
    testing::internal::CaptureStdout();
    // Reading 50 is the peak of the default sine, which tells it from a source stuck at one value.
    EXPECT_EQ(fetch(51)[50], 4095);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A/D converter: KINEMAX_ADC_SOURCE: cannot open the sample file"
              " \"nosuchfile.txt\": No such file or directory; using sine:2047:200\n");
}

TEST_F(ConverterSettings, PortDeviceSetting)
{
    set("KINEMAX_PARPORT", nullptr);
    // The environment is read anew at each of these calls: the answers follow the setting with no
    // reset in between. An empty setting counts as none.
    EXPECT_STREQ(parport_device(), "/dev/parport0");
    set("KINEMAX_PARPORT", "");
    EXPECT_STREQ(parport_device(), "/dev/parport0");
    set("KINEMAX_PARPORT", "/dev/parport1");
    EXPECT_STREQ(parport_device(), "/dev/parport1");
}

TEST(PortDevice, RefusalsSayWhy)
{
    struct Case {
        const char* device;
        const char* why;
    };
    // The three devices fail in different ways: no such path, a device that opens but does not
    // know the port's requests, and a directory, which cannot be opened for writing.
    const Case cases[] = {
        {"/nonexistent/parport0", "cannot open /nonexistent/parport0: No such file or directory"},
        {"/dev/null", "cannot claim /dev/null: Inappropriate ioctl for device"},
        {".", "cannot open .: Is a directory"},
    };
    for (const Case& c : cases) {
        std::string why;
        std::unique_ptr<ParPort> port(parport_open(c.device, &why));
        EXPECT_EQ(port, nullptr) << c.device;
        EXPECT_EQ(why, c.why);
    }
}

TEST(SampleSources, SineValues)
{
    struct Case {
        const char* setting;
        std::vector<int> samples;
    };
    // With sine:100:2.5:0.5 a reading advances 144 degrees. Reading 0 is 0.5, rounded up to 1;
    // reading 1 is 0.5 + 58.8 = 59.3, so 59; reading 2 is negative and held at 0; reading 3 is 0.5
    // + 95.1 = 95.6, so 96.
    const Case cases[] = {
        {"sine:1000:4", {2048, 3048, 2048, 1048, 2048}},
        {"sine:1000:4:100", {100, 1100, 100, 0, 100}}, // held at 0
        {"sine:5000:4", {2048, 4095, 2048, 0, 2048}},  // held at both ends
        {"sine:-1000:4", {2048, 1048, 2048, 3048}},
        {"sine:0.4:8", {2048, 2048, 2048, 2048}}, // rounded to the nearest count
        {"sine:100:2.5:0.5", {1, 59, 0, 96, 0}},  // a period of no whole number of readings
        {"sine:0:10:9999", {4095, 4095}},
        {"sine:1e3:4", {2048, 3048}},
    };
    for (const Case& c : cases) {
        std::string why;
        std::unique_ptr<SampleSource> source(make_sample_source(c.setting, &why));
        // Has to be fatal, since take() would call through a null pointer.
        ASSERT_NE(source, nullptr) << c.setting << ": " << why;
        EXPECT_EQ(take(source.get(), c.samples.size()), c.samples) << c.setting;
    }
}

TEST(SampleSources, FileValuesRoundClampAndRepeat)
{
    std::string why;
    std::unique_ptr<SampleSource> source(make_sample_source("file:samples.txt", &why));
    ASSERT_NE(source, nullptr) << why;
    // Readings nine and ten are 0 and 1 again: at its end the file starts over.
    EXPECT_EQ(take(source.get(), 10), (std::vector<int>{0, 1, 2048, 4095, 0, 4095, 13, 12, 0, 1}));
}

TEST(SampleSources, SettingsThatCannotBeUsed)
{
    struct Case {
        const char* setting;
        const char* reason;
    };
    // The reasons are fragments of the full messages. The periods 1e-310 and 1e-300 are positive
    // and so pass the test for a positive PERIOD; a separate check on the phase refuses them.
    const Case cases[] = {
        {"", "names no sample source"},
        {"square:1:2", "names no sample source"},
        {"Sine:1000:4", "names no sample source"},
        {"sine", "names no sample source"},
        {"sine:1000", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:1000:0", "positive PERIOD"},
        {"sine:1000:-4", "positive PERIOD"},
        {"sine:x:4", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:1000:4:", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:1000:4:5:6", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:nan:4", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:inf:4", "is not sine:AMPLITUDE:PERIOD"},
        {"sine:1000:4x", "is not sine:AMPLITUDE:PERIOD"},
        {"file:", "cannot open the sample file \"\""},
        {"file:nosuchfile.txt", "cannot open the sample file \"nosuchfile.txt\""},
        {"file:.", "cannot open the sample file \".\": Is a directory"},
        {"sine:1000:1e-310", "PERIOD large enough to compute its phase"},
        {"sine:1000:1e-300", "PERIOD large enough to compute its phase"},
        {"file:badsamples.txt", "line 3 of \"badsamples.txt\" is no number"},
        {"file:nosamples.txt", "the sample file \"nosamples.txt\" holds no samples"},
    };
    for (const Case& c : cases) {
        std::string why;
        std::unique_ptr<SampleSource> source(make_sample_source(c.setting, &why));
        EXPECT_EQ(source, nullptr) << c.setting;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.setting << ": " << why;
    }
}

// A FIFO in the place of the sample file would hang the open for ever.
TEST(SampleSources, AFifoIsRefusedAtOnce)
{
    ScratchDir scratch;
    std::string fifo = scratch.file("samples");
    // Without the FIFO the source would be refused as a missing file, and the test would show
    // nothing about FIFOs.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    alarm(20); // a hanging open ends the test instead of the suite's time
    std::string why;
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and nobody
    // does here. The refusal therefore has to come without such a wait.
    std::unique_ptr<SampleSource> source(make_sample_source(("file:" + fifo).c_str(), &why));
    // Cancels the alarm, which would otherwise end the whole test process during some later test.
    alarm(0);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(why, "cannot open the sample file \"" + fifo + "\": Not a regular file");
}

} // namespace
