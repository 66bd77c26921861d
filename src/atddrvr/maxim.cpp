#include "atddrvr/maxim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/parport.h"

namespace {

base_0_maxim base0; // copy of the last byte written to the data register
base_1_maxim base1; // the last byte read from the status register
sample_maxim value; // the sample being assembled

// Where readings come from. `port` and `source` only name; what the driver
// opened from the settings itself is held in the two owners.
struct Wiring {
    int chosen = 0;
    ParPort* port = nullptr;
    SampleSource* source = nullptr;
    std::string sourceName;
    std::unique_ptr<ParPort> ownPort;
    std::unique_ptr<SampleSource> ownSource;
    int (*keyWaiting)(void) = kbhit;
};
Wiring wiring;

// A pulse asked for before any reading has chosen a port goes nowhere.
void write_base0()
{
    if (wiring.port)
        wiring.port->writeData((unsigned char)base0.byte);
}
void read_base1()
{
    base1.byte = wiring.port->readStatus();
}

void tell(const std::string& text)
{
    std::printf("A/D converter: %s\n", text.c_str());
    std::fflush(stdout);
}

// The replacement source, made from the settings on first need.
SampleSource* replacement()
{
    if (wiring.source)
        return wiring.source;
    const char* setting = std::getenv("KINEMAX_ADC_SOURCE");
    if (!setting || !*setting)
        setting = MAXIM_DEFAULT_SOURCE;
    std::string why;
    wiring.ownSource.reset(make_sample_source(setting, &why));
    if (!wiring.ownSource) {
        tell("KINEMAX_ADC_SOURCE: " + why + "; using " MAXIM_DEFAULT_SOURCE);
        setting = MAXIM_DEFAULT_SOURCE;
        wiring.ownSource.reset(make_sample_source(setting, &why));
    }
    wiring.source = wiring.ownSource.get();
    wiring.sourceName = setting;
    return wiring.source;
}

// Leaves the port for good and says once where readings come from now.
void fall_back(const std::string& why)
{
    wiring.port = nullptr;
    wiring.ownPort.reset();
    replacement();
    tell(why + "; readings come from " + wiring.sourceName);
}

void choose_from_settings()
{
    wiring.chosen = 1;
    const char* device = parport_device();
    if (std::strcmp(device, "none") == 0)
        return;
    std::string why;
    wiring.ownPort.reset(parport_open(device, &why));
    wiring.port = wiring.ownPort.get();
    if (!wiring.port)
        fall_back(why);
}

// Waits for the converter's data line to go high, which ends a conversion.
// A waiting key ends the wait too, for a port with no converter on it.
void wait_end_of_conversion()
{
    do
        read_base1();
    while (!base1.w10_dataout && !wiring.port->failed() && !wiring.keyWaiting());
}

// One conversion on the port: power, a falling chip select to start, the
// wait, then 13 clock pulses, the 12 result bits read most significant
// first, each before the pulse that brings the next one.
int conversion()
{
    base0.w5_power = 1;
    write_base0();
    base0.w6_power = 1;
    write_base0();
    base0.w3_cs_neg = 1;
    write_base0();
    base0.w3_cs_neg = 0;
    write_base0();
    wait_end_of_conversion();
    value.word = 0;
    clock_pulse_maxim();
    for (int bit = 11; bit >= 0; bit--) {
        read_base1();
        value.word |= base1.w10_dataout << bit;
        clock_pulse_maxim();
    }
    return value.word;
}

int clamp_sample(double x)
{
    if (x < 0)
        return 0;
    if (x > 4095)
        return 4095;
    return (int)std::lround(x);
}

// Reads a whole field as a finite number; 1 on success.
int parse_number(const std::string& field, double* out)
{
    const char* text = field.c_str();
    char* end = nullptr;
    *out = std::strtod(text, &end);
    if (end == text || !std::isfinite(*out))
        return 0;
    while (*end == ' ' || *end == '\t' || *end == '\r')
        end++;
    return *end == '\0';
}

std::vector<std::string> split(const std::string& text, char mark)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = text.find(mark, start)) != std::string::npos; start = at + 1)
        fields.push_back(text.substr(start, at - start));
    fields.push_back(text.substr(start));
    return fields;
}

const double TWO_PI = 6.283185307179586;

class SineSource : public SampleSource {
public:
    SineSource(double amplitude, double period, double offset)
        : amplitude(amplitude), period(period), offset(offset)
    {}
    int next() override
    {
        double phase = TWO_PI * (double)k++ / period;
        return clamp_sample(offset + amplitude * std::sin(phase));
    }

private:
    double amplitude, period, offset;
    unsigned long k = 0;
};

class FileSource : public SampleSource {
public:
    explicit FileSource(std::vector<int> samples) : samples(std::move(samples)) {}
    int next() override
    {
        int sample = samples[at];
        at = (at + 1) % samples.size();
        return sample;
    }

private:
    std::vector<int> samples;
    size_t at = 0;
};

// A period so small (a subnormal, say) that the phase of a later reading
// overflows would give NaN readings; the largest phase is that of the last
// reading the counter can number.
int phase_finite(double period)
{
    return std::isfinite(TWO_PI * (double)std::numeric_limits<unsigned long>::max() / period);
}

SampleSource* make_sine(const std::string& setting, std::string* why)
{
    std::vector<std::string> fields = split(setting, ':');
    double number[3] = {0, 0, 2048};
    int ok = fields.size() == 3 || fields.size() == 4;
    for (size_t i = 1; ok && i < fields.size(); i++)
        ok = parse_number(fields[i], &number[i - 1]);
    if (ok && number[1] > 0 && phase_finite(number[1]))
        return new SineSource(number[0], number[1], number[2]);
    *why = "\"" + setting +
           "\" is not sine:AMPLITUDE:PERIOD[:OFFSET]"
           " with numbers and a positive PERIOD large enough to compute its phase";
    return nullptr;
}

int blank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// The whole file, or 0 with the reason. Only a regular file is read: a FIFO
// would hang the open, a directory read as empty.
int read_sample_file(const std::string& path, std::string* text, std::string* why)
{
    std::FILE* f = file_open_regular(path.c_str(), "r");
    if (!f) {
        *why = "cannot open the sample file \"" + path + "\": " + file_error(errno);
        return 0;
    }
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text->append(buf, n);
    int failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        *why = "cannot read the sample file \"" + path + "\"";
    return !failed;
}

SampleSource* make_file(const std::string& path, std::string* why)
{
    std::string text;
    if (!read_sample_file(path, &text, why))
        return nullptr;
    std::istringstream in(text);
    std::vector<int> samples;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        double x;
        if (blank(line))
            continue;
        if (!parse_number(line, &x)) {
            *why = "line " + std::to_string(number) + " of \"" + path + "\" is no number";
            return nullptr;
        }
        samples.push_back(clamp_sample(x));
    }
    if (samples.empty())
        *why = "the sample file \"" + path + "\" holds no samples";
    return samples.empty() ? nullptr : new FileSource(std::move(samples));
}

} // namespace

void clock_pulse_maxim(void)
{
    base0.w2_clock = 1;
    write_base0();
    base0.w2_clock = 0;
    write_base0();
}

int fetch_maxim(void)
{
    if (!wiring.chosen)
        choose_from_settings();
    if (!wiring.port)
        return replacement()->next();
    int sample = conversion();
    if (!wiring.port->failed())
        return sample;
    fall_back("the port stopped answering");
    return replacement()->next();
}

SampleSource* make_sample_source(const char* setting, std::string* why)
{
    std::string text = setting;
    if (text.compare(0, 5, "file:") == 0)
        return make_file(text.substr(5), why);
    if (text.compare(0, 5, "sine:") == 0)
        return make_sine(text, why);
    *why = "\"" + text +
           "\" names no sample source (sine:AMPLITUDE:PERIOD[:OFFSET]"
           " or file:PATH)";
    return nullptr;
}

void maxim_connect(ParPort* port, SampleSource* source)
{
    wiring.ownPort.reset();
    wiring.ownSource.reset();
    wiring.port = port;
    wiring.source = source;
    wiring.sourceName = "the given source";
    wiring.chosen = port || source;
    base0.byte = 0;
    base1.byte = 0;
    value.word = 0;
}

void maxim_key_test(int (*keyWaiting)(void))
{
    wiring.keyWaiting = keyWaiting ? keyWaiting : kbhit;
}
