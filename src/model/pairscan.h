// PairScan: the pair forces of one force_scan evaluated on several threads.
// A pair formula reads only the evaluation state, the time and the pair's
// quantities, none of which a scan changes, so every match can be evaluated
// on its own; the results are kept in match order, and the model adds them
// to the particles on its own thread in the serial engine's order, so that
// every bit, every "zero mass " and the first error are the serial ones.
#pragma once

#include <cstddef>
#include <vector>

#include "model/matchtable.h"

class Force;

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
// measured default.
void set_parallel_min_pairs(int pairs);
int parallel_min_pairs();

// The busy-machine check (on by default): every parallel scan compares its
// time with what the calling thread's own speed says a serial scan would
// have taken. When parallel was not faster, as when other work keeps the
// cores busy and a descheduled worker holds a chunk, scans stay serial for
// long enough that the lost time is at most a twentieth of the serial time
// spent, then try again. Tests turn it off to make every scan of enough
// pairs parallel.
void set_parallel_gate(bool on);

class PairScan {
public:
    // Whether a scan of `pairs` matches goes parallel: more than one engine
    // thread, at least parallel_min_pairs() matches, and the check above.
    static bool wanted(std::size_t pairs);

    // Evaluates every match into results, in order. The compiled forms of
    // the forces of the list `forces` are brought up to date first, on the
    // calling thread. `time` and `step` are the model's timetemp and dt.
    void evaluate(const std::vector<MatchTable::PairMatch>& pairs, Force* forces,
                  const double* time, const double* step);

    std::vector<PairResult> results;

private:
    static void run_chunk(void* self, int chunk, int thread);
    void evaluate_match(std::size_t k, double* stack);

    const std::vector<MatchTable::PairMatch>* matches = nullptr;
    const double* timetemp = nullptr;
    const double* dt = nullptr;
    std::size_t chunk_size = 1;
    std::vector<std::vector<double>> stacks; // one formula stack per thread
};
