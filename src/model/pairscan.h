// PairScan: the pair forces of one force_scan evaluated on several threads.
// A pair formula reads only the evaluation state, the time and the pair's
// quantities, none of which a scan changes, so every match can be evaluated
// on its own; the results are kept in match order, and the model adds them
// to the particles on its own thread in the serial engine's order, so that
// every bit, every "zero mass " and the first error are the serial ones.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "model/matchtable.h"

class Force;
class ModelEngine;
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

// Whether a window goes parallel, and on how many threads, the model's
// ModelEngine decides (engine.h); the scan runs on its pool.
class PairScan {
public:
    // Evaluates the pair matches [from, to) of `table` into results, in
    // order (results[k - from] for match k), on the engine's pool. The
    // compiled forms of the forces of the list `forces` are brought up to
    // date first, on the calling thread. `time` and `step` are the model's
    // timetemp and dt.
    void evaluate(ModelEngine& engine, const MatchTable& table, std::size_t from, std::size_t to,
                  Force* forces, const double* time, const double* step);

    // Adds the window's results to the particles' accelerations, each
    // particle on one thread, in match order, with the serial engine's
    // operations: each particle sees the same sums in the same order, so the
    // bits are the same. Only for a regular table's results without an error
    // or a zero mass; returns 0, having added nothing, when there is one (or
    // when the window is too small for it to pay), and the model then adds
    // them up itself.
    int add_up(ModelEngine& engine);

    std::vector<PairResult> results;

private:
    static void run_chunk(void* self, int chunk, int thread);
    static void add_up_chunk(void* self, int chunk, int thread);
    void evaluate_match(const MatchTable::PairMatch& m, PairResult& r, double* work);
    void evaluate_rows(std::size_t from, std::size_t to, Force* force, double* work);
    void add_up_particle(std::size_t member);

    const MatchTable* table = nullptr;
    std::size_t first = 0, last = 0; // the window [first, last)
    std::size_t first_row = 0, last_row = 0;
    std::atomic<bool> irregular{false}; // a result with an error or a zero mass
    std::size_t members_per_chunk = 1;

    const double* timetemp = nullptr;
    const double* dt = nullptr;
    std::size_t chunk_size = 1;
    // One formula work space per thread, in one block, each on cache lines
    // of its own: threads writing into one line slow each other down.
    std::vector<double> work_block;
    std::size_t work_stride = 0;
};
