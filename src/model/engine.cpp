#include "model/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Measured on a 15-core machine (docs/benchmarks.md): with each value
// computed once, a gravitation-like force on 105 matches is slower in
// parallel, on 190 a little faster, on 435 faster; this keeps the small
// models serial.
const int DEFAULT_MIN_PAIRS = 150;

// Below this many matches the model adds the results up itself: a second
// hand-over to the pool costs more than the sums.
const std::size_t ADD_UP_MIN_PAIRS = 4096;

// The gate judges parallel scans by windows of GATE_WINDOW: a window that
// took longer than serial scans would have closes it, and so does one that
// has already lost more than GATE_SLACK serial scans' time, so that a
// machine where parallel scans are far slower is noticed at the first. A
// single slow scan (a worker descheduled once) among faster ones does not
// close it. Closed, it lets as many serial scans pass as make the time lost
// at most 1/GATE_PAYBACK of theirs, then tries again. What a serial scan
// takes is known two ways: from the calling thread's own speed in the
// parallel scan, and from the time per match of the last serial scan,
// timed; the smaller counts. The first scan of enough matches, and one after
// every GATE_RECALIBRATE windows, is made serial to be timed. Each window
// lost right after another doubles the serial stretch, up to
// GATE_MAX_DOUBLINGS times, so that a machine busy for long loses ever less
// to the tries, while one busy only for a moment gets its threads back
// soon; a window that pays ends the doubling.
const int GATE_WINDOW = 8;
const int GATE_MAX_DOUBLINGS = 4;
const int GATE_RECALIBRATE = 32;
const double GATE_SLACK = 2;
const double GATE_PAYBACK = 20;
const long GATE_MIN_SCANS = 4;
const long GATE_MAX_SCANS = 1000000;

int threads_from_machine()
{
    const char* env = std::getenv("KINEMAX_THREADS");
    if (env && *env) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        if (!*end && n >= 1 && n <= 1024)
            return static_cast<int>(n);
    }
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 2 ? cores - 1 : 1;
}

} // namespace

int default_engine_threads()
{
    static const int fallback = threads_from_machine();
    return fallback;
}

ModelEngine::ModelEngine() : windows_left(GATE_RECALIBRATE) {}

// The pool's workers are told to stop and joined: a model takes its
// threads with it.
ModelEngine::~ModelEngine() {}

void ModelEngine::set_threads(int threads)
{
    threads_setting = threads > 0 ? threads : 0;
}

int ModelEngine::threads() const
{
    return threads_setting ? threads_setting : default_engine_threads();
}

void ModelEngine::set_min_pairs(int pairs)
{
    min_pairs_setting = pairs > 0 ? pairs : 0;
}

int ModelEngine::min_pairs() const
{
    return min_pairs_setting ? min_pairs_setting : DEFAULT_MIN_PAIRS;
}

std::size_t ModelEngine::add_up_min_pairs() const
{
    return min_pairs_setting ? static_cast<std::size_t>(min_pairs_setting) : ADD_UP_MIN_PAIRS;
}

void ModelEngine::set_gate(bool on)
{
    gate_on = on;
    gate_closed_for = 0;
    gate_strikes = 0;
    reset_window();
    serial_due = true;
    serial_per_pair = 0;
    windows_left = GATE_RECALIBRATE;
}

void ModelEngine::set_pair_window(std::size_t matches)
{
    pair_window_setting = matches;
}

std::size_t ModelEngine::pair_window() const
{
    return pair_window_setting ? pair_window_setting : DEFAULT_PAIR_WINDOW;
}

bool ModelEngine::could_share(std::size_t pairs) const
{
    return threads() >= 2 && pairs >= static_cast<std::size_t>(min_pairs());
}

bool ModelEngine::parallel_wanted(std::size_t pairs)
{
    if (threads() < 2 || pairs < static_cast<std::size_t>(min_pairs()))
        return false;
    if (!gate_on)
        return true;
    if (gate_closed_for > 0) {
        --gate_closed_for;
        return false;
    }
    return !serial_due;
}

ModelEngine::SerialClock::SerialClock(ModelEngine& engine, std::size_t pairs)
    : engine(engine), pairs(pairs), timing(engine.gate_on && engine.threads() >= 2 &&
                                           pairs >= static_cast<std::size_t>(engine.min_pairs()))
{
    if (timing)
        start = std::chrono::steady_clock::now();
}

void ModelEngine::SerialClock::done()
{
    if (!timing)
        return;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    engine.serial_per_pair = took.count() / static_cast<double>(pairs);
    engine.serial_due = false;
}

WorkerPool& ModelEngine::pool()
{
    int n = threads();
    if (!workers || workers_made_for != n) {
        workers.reset();
        workers.reset(new WorkerPool(n));
        workers_made_for = n;
    }
    return *workers;
}

void ModelEngine::reset_window()
{
    window_scans = 0;
    window_wall = window_serial = 0;
    window_chunks = window_caller_chunks = 0;
}

// The threads that take part follow what they achieved: with n threads
// sharing the chunks evenly the caller runs 1/n of them, so chunks over the
// caller's chunks is how many threads really worked. Where far fewer did
// than took part (the machine's other work leaves no cores), fewer take
// part; where nearly all did, more may.
void ModelEngine::adjust_participants()
{
    WorkerPool& pool_now = pool();
    double achieved = double(window_chunks) / window_caller_chunks;
    int taking_part = pool_now.active() + 1;
    if (achieved < 0.6 * taking_part && taking_part > 2)
        taking_part = std::max(2, static_cast<int>(std::ceil(achieved * 1.3)));
    else if (achieved > 0.8 * taking_part)
        taking_part = std::min(pool_now.threads(), 2 * taking_part);
    pool_now.set_active(taking_part - 1);
}

// The calling thread's chunks took so long; a serial scan runs all of them.
// A thread that shares its core with the workers is slowed too, so the
// timed serial scan may say less.
void ModelEngine::record_parallel(const WorkerPool::Stats& stats, int chunks, std::size_t pairs)
{
    if (!gate_on || stats.caller_chunks == 0 || stats.caller_seconds <= 0)
        return;
    double serial = stats.caller_seconds / stats.caller_chunks * chunks;
    if (serial_per_pair > 0)
        serial = std::min(serial, serial_per_pair * static_cast<double>(pairs));
    ++window_scans;
    window_wall += stats.wall_seconds;
    window_serial += serial;
    window_chunks += chunks;
    window_caller_chunks += stats.caller_chunks;
    double lost = window_wall - window_serial;
    double serial_scan = window_serial / window_scans;
    bool clearly_worse = lost > GATE_SLACK * serial_scan;
    if (!clearly_worse && window_scans < GATE_WINDOW)
        return;
    if (lost > 0) {
        double scans = std::ceil(GATE_PAYBACK * lost / serial_scan);
        scans = std::max(scans, double(GATE_MIN_SCANS)) * double(1 << gate_strikes);
        gate_closed_for = static_cast<long>(std::min(scans, double(GATE_MAX_SCANS)));
        gate_strikes = std::min(gate_strikes + 1, GATE_MAX_DOUBLINGS);
    } else {
        gate_strikes = 0;
    }
    // Workers spin for the next job only while parallel scans pay.
    pool().set_spinning(lost <= 0);
    adjust_participants();
    reset_window();
    if (--windows_left == 0) {
        windows_left = GATE_RECALIBRATE;
        serial_due = true;
    }
}
