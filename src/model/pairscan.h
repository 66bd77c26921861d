// PairScan: the pair forces of one force_scan evaluated on several threads.
// A pair formula reads only the evaluation state, the time and the pair's
// quantities, none of which a scan changes, so every match can be evaluated
// on its own; the results are kept in match order, and the model adds them
// to the particles on its own thread in the serial engine's order, so that
// every bit, every "zero mass " and the first error are the serial ones.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

#include "model/matchtable.h"

class Force;
class Particle;

// One match's share: what particle 2 gains and particle 1 loses per axis
// (the component divided by each mass), or the error met at an axis, or a
// zero mass that skips the pair.
struct PairResult {
    double gain2[3]; // r / m2
    double loss1[3]; // r / m1
    int error;       // FORMULA_OK, or the error raised at error_axis
    int error_axis;  // axes before it were evaluated
    bool zero_mass;  // a mass is 0: nothing evaluated
};

// How many threads force_scan uses, the caller included; 1 is the serial
// engine. 0 restores the default: KINEMAX_THREADS from the environment when
// it holds a number from 1 up, else the machine's cores less one (one is
// left for the window), at least 1.
void set_engine_threads(int threads);
int engine_threads();

// The smallest number of pair matches that a scan evaluates in parallel;
// below it the pool's hand-over costs more than it saves. 0 restores the
// measured defaults: one for the evaluation, a larger one for adding the
// results up in parallel too (PairScan::add_up); a number set serves both.
void set_parallel_min_pairs(int pairs);
int parallel_min_pairs();

// The busy-machine check (on by default): parallel scans are compared, by
// windows of a few, with what serial scans would have taken (the calling
// thread's own speed in them, or the last timed serial scan). When parallel
// was not faster, as when other work keeps the cores busy and a descheduled
// worker holds a chunk, scans stay serial for long enough that the lost time
// is at most a twentieth of the serial time spent, then try again; and only
// as many threads take part as really got to work. Tests turn it off to make
// every scan of enough pairs parallel on every thread.
void set_parallel_gate(bool on);

class PairScan {
public:
    // Whether a window of `pairs` matches goes parallel: more than one
    // engine thread, at least parallel_min_pairs() matches, and the check
    // above (which counts the call). could_share asks the first two only.
    static bool wanted(std::size_t pairs);
    static bool could_share(std::size_t pairs);

    // Times a serial scan of `pairs` matches for the check, from its
    // construction to done(), which a scan that met no error calls.
    class SerialClock {
    public:
        explicit SerialClock(std::size_t pairs);
        void done();

    private:
        std::size_t pairs;
        bool timing;
        std::chrono::steady_clock::time_point start;
    };

    // The most matches evaluated at once: the pairs of a large model are
    // taken a window at a time, so that the results of one window are all
    // the memory the scan keeps. set_window(0) restores the default; tests
    // set small windows to make many.
    static const std::size_t DEFAULT_WINDOW = std::size_t(1) << 19;
    static void set_window(std::size_t matches);
    static std::size_t window();

    // Evaluates the pair matches [from, to) of `table` into results, in
    // order (results[k - from] for match k). The compiled forms
    // of the forces of the list `forces` are brought up to date first, on
    // the calling thread. `time` and `step` are the model's timetemp and dt.
    void evaluate(const MatchTable& table, std::size_t from, std::size_t to, Force* forces,
                  const double* time, const double* step);

    // Adds the window's results to the particles' accelerations, each
    // particle on one thread, in match order, with the serial engine's
    // operations: each particle sees the same sums in the same order, so the
    // bits are the same. Only for a regular table's results without an error
    // or a zero mass; returns 0, having added nothing, when there is one (or
    // when the window is too small for it to pay), and the model then adds
    // them up itself.
    int add_up();

    std::vector<PairResult> results;

private:
    static void run_chunk(void* self, int chunk, int thread);
    static void add_up_chunk(void* self, int chunk, int thread);
    void evaluate_match(const MatchTable::PairMatch& m, PairResult& r, double* work);
    void add_up_particle(std::size_t member);

    const MatchTable* table = nullptr;
    std::size_t first = 0, last = 0; // the window [first, last)
    std::size_t first_row = 0, last_row = 0;
    std::atomic<bool> irregular{false}; // a result with an error or a zero mass
    std::size_t members_per_chunk = 1;

    const double* timetemp = nullptr;
    const double* dt = nullptr;
    std::size_t chunk_size = 1;
    std::vector<std::vector<double>> work_spaces; // one formula work space per thread
};
