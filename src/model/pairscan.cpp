#include "model/pairscan.h"

#include <algorithm>

#include "model/engine.h"
#include "model/force.h"
#include "model/formcode.h"
#include "model/particle.h"
#include "model/quantity.h"
#include "model/workerpool.h"

namespace {

// Chunks per thread: enough that a slow thread's share is taken over by the
// others, few enough that claiming costs nothing.
const int CHUNKS_PER_THREAD = 8;
const std::size_t MIN_CHUNK = 8;

// Doubles in the space between two threads' work spaces: two cache lines,
// as a core may fetch lines in pairs.
const std::size_t WORK_GAP = 16;

} // namespace

void PairScan::evaluate(ModelEngine& engine, const MatchTable& match_table, std::size_t from,
                        std::size_t to, Force* forces, const double* time, const double* step)
{
    table = &match_table;
    first = from;
    last = to;
    if (match_table.regular()) {
        std::size_t per_pair = match_table.matches_per_pair();
        first_row = match_table.row_of(from / per_pair);
        last_row = match_table.row_of((to - 1) / per_pair);
    }
    irregular.store(false, std::memory_order_relaxed);
    std::size_t work = 1;
    for (Force* f = forces; f; f = f->next_force)
        work = std::max(work, f->code(1).work_size());
    WorkerPool& workers = engine.pool();
    int threads = workers.threads();
    work_stride = (work + WORK_GAP - 1) / WORK_GAP * WORK_GAP + WORK_GAP;
    work_block.resize(WORK_GAP + static_cast<std::size_t>(threads) * work_stride);
    std::size_t count = to - from;
    results.resize(count);
    timetemp = time;
    dt = step;
    chunk_size = std::max(MIN_CHUNK, count / (threads * CHUNKS_PER_THREAD));
    std::size_t chunks = (count + chunk_size - 1) / chunk_size;
    if (chunks > static_cast<std::size_t>(WorkerPool::MAX_CHUNKS)) {
        chunk_size = (count + WorkerPool::MAX_CHUNKS - 1) / WorkerPool::MAX_CHUNKS;
        chunks = (count + chunk_size - 1) / chunk_size;
    }
    WorkerPool::Stats stats;
    workers.run(static_cast<int>(chunks), run_chunk, this, &stats);
    engine.record_parallel(stats, static_cast<int>(chunks), count);
}

void PairScan::run_chunk(void* self, int chunk, int thread)
{
    PairScan* scan = static_cast<PairScan*>(self);
    std::size_t from = static_cast<std::size_t>(chunk) * scan->chunk_size;
    std::size_t to = std::min(from + scan->chunk_size, scan->results.size());
    double* work =
        scan->work_block.data() + WORK_GAP + static_cast<std::size_t>(thread) * scan->work_stride;
    if (Force* force = scan->table->only_force()) {
        scan->evaluate_rows(from, to, force, work);
        return;
    }
    MatchTable::Cursor at = scan->table->cursor(scan->first + from);
    for (std::size_t k = from; k < to; ++k) {
        if (k > from)
            scan->table->advance(at);
        scan->evaluate_match(scan->table->match(at), scan->results[k], work);
    }
}

// The results [from, to) of a regular table of one match per pair, whose
// pairs are found row by row, as the serial scan walks them.
void PairScan::evaluate_rows(std::size_t from, std::size_t to, Force* force, double* work)
{
    const MatchTable& t = *table;
    std::size_t n = t.member_count();
    std::size_t k = from;
    for (std::size_t row = t.row_of(first + from); k < to; ++row) {
        std::size_t j = row + 1 + (first + k - t.row_start(row));
        std::size_t end = std::min(n, j + (to - k));
        MatchTable::PairMatch m{t.member(row), nullptr, t.quantity1(row), nullptr, force};
        for (; j < end; ++j, ++k) {
            m.p2 = t.member(j);
            m.q2 = t.quantity2(j);
            evaluate_match(m, results[k], work);
        }
    }
}

// What calculate_force2 computes for one match, kept instead of added.
void PairScan::evaluate_match(const MatchTable::PairMatch& m, PairResult& r, double* work)
{
    r.error = FORMULA_OK;
    r.error_axis = 3;
    r.zero_mass = m.p1->m == 0 || m.p2->m == 0;
    if (r.zero_mass) {
        irregular.store(true, std::memory_order_relaxed);
        return;
    }
    FormulaFrame frame = formula_frame(timetemp, dt, m.p1, m.p2, m.q1, m.q2, work);
    double v[3];
    int done = 0;
    int error = m.force->code(1).evaluate_all(frame, v, work, &done);
    for (int i = 0; i < done; ++i) {
        r.gain2[i] = v[i] / m.p2->m;
        r.loss1[i] = v[i] / m.p1->m;
    }
    if (error != FORMULA_OK) {
        r.error = error;
        r.error_axis = done;
        irregular.store(true, std::memory_order_relaxed);
    }
}

int PairScan::add_up(ModelEngine& engine)
{
    if (!table->regular() || results.size() < engine.add_up_min_pairs() ||
        irregular.load(std::memory_order_relaxed))
        return 0;
    WorkerPool& workers = engine.pool();
    // Every member from the window's first row on may gain from it.
    std::size_t n = table->member_count() - first_row;
    members_per_chunk = std::max<std::size_t>(1, n / (workers.threads() * CHUNKS_PER_THREAD));
    std::size_t chunks = (n + members_per_chunk - 1) / members_per_chunk;
    WorkerPool::Stats stats;
    workers.run(static_cast<int>(chunks), add_up_chunk, this, &stats);
    return 1;
}

void PairScan::add_up_chunk(void* self, int chunk, int /*thread*/)
{
    PairScan* scan = static_cast<PairScan*>(self);
    std::size_t from = scan->first_row + static_cast<std::size_t>(chunk) * scan->members_per_chunk;
    std::size_t to = std::min(from + scan->members_per_chunk, scan->table->member_count());
    for (std::size_t m = from; m < to; ++m)
        scan->add_up_particle(m);
}

// A particle's share of calculate_force2's sums, match after match: first
// A = r / m2 + A where it is particle 2 (the pairs of the rows before its
// own, row by row), then A = A - r / m1 over its own row, where it is
// particle 1.
void PairScan::add_up_particle(std::size_t member)
{
    const MatchTable& t = *table;
    std::size_t per_pair = t.matches_per_pair();
    Particle* p = t.member(member);
    double A[3] = {p->fx, p->fy, p->fz};
    std::size_t rows_end = std::min(member, last_row + 1);
    for (std::size_t i = first_row; i < rows_end; ++i) {
        std::size_t base = (t.row_start(i) + (member - i - 1)) * per_pair;
        std::size_t from = std::max(base, first), to = std::min(base + per_pair, last);
        for (std::size_t k = from; k < to; ++k) {
            const PairResult& r = results[k - first];
            for (int c = 0; c < 3; ++c)
                A[c] = formula_add(r.gain2[c], A[c]);
        }
    }
    if (member <= last_row) {
        std::size_t from = std::max(t.row_start(member) * per_pair, first);
        std::size_t to = std::min(t.row_start(member + 1) * per_pair, last);
        for (std::size_t k = from; k < to; ++k) {
            const PairResult& r = results[k - first];
            for (int c = 0; c < 3; ++c)
                A[c] = A[c] - r.loss1[c];
        }
    }
    p->fx = A[0];
    p->fy = A[1];
    p->fz = A[2];
}
