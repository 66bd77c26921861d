#include "model/pairscan.h"

#include <algorithm>
#include <unordered_map>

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

} // namespace

void PairScan::evaluate(ModelEngine& engine, const MatchTable& match_table, Force* forces,
                        const double* time, const double* step)
{
    const std::vector<MatchTable::PairMatch>& pairs = match_table.pairs;
    table = &match_table;
    irregular.store(false, std::memory_order_relaxed);
    int depth = 0;
    for (Force* f = forces; f; f = f->next_force)
        for (int axis = 0; axis < 3; ++axis)
            depth = std::max(depth, f->code(axis, 1).depth());
    WorkerPool& workers = engine.pool();
    int threads = workers.threads();
    stacks.resize(static_cast<std::size_t>(threads));
    for (std::vector<double>& s : stacks)
        s.resize(static_cast<std::size_t>(depth) + 1);
    results.resize(pairs.size());
    matches = &pairs;
    timetemp = time;
    dt = step;
    chunk_size = std::max(MIN_CHUNK, pairs.size() / (threads * CHUNKS_PER_THREAD));
    std::size_t chunks = (pairs.size() + chunk_size - 1) / chunk_size;
    if (chunks > static_cast<std::size_t>(WorkerPool::MAX_CHUNKS)) {
        chunk_size = (pairs.size() + WorkerPool::MAX_CHUNKS - 1) / WorkerPool::MAX_CHUNKS;
        chunks = (pairs.size() + chunk_size - 1) / chunk_size;
    }
    WorkerPool::Stats stats;
    workers.run(static_cast<int>(chunks), run_chunk, this, &stats);
    engine.record_parallel(stats, static_cast<int>(chunks), pairs.size());
}

void PairScan::run_chunk(void* self, int chunk, int thread)
{
    PairScan* scan = static_cast<PairScan*>(self);
    std::size_t from = static_cast<std::size_t>(chunk) * scan->chunk_size;
    std::size_t to = std::min(from + scan->chunk_size, scan->matches->size());
    double* stack = scan->stacks[static_cast<std::size_t>(thread)].data();
    for (std::size_t k = from; k < to; ++k)
        scan->evaluate_match(k, stack);
}

// What calculate_force2 computes for one match, kept instead of added.
void PairScan::evaluate_match(std::size_t k, double* stack)
{
    const MatchTable::PairMatch& m = (*matches)[k];
    PairResult& r = results[k];
    r.error = FORMULA_OK;
    r.error_axis = 3;
    r.zero_mass = m.p1->m == 0 || m.p2->m == 0;
    if (r.zero_mass) {
        irregular.store(true, std::memory_order_relaxed);
        return;
    }
    FormulaFrame frame = formula_frame(timetemp, dt, m.p1, m.p2, m.q1, m.q2);
    for (int i = 0; i < 3; ++i) {
        double v;
        int error = m.force->code(i, 1).evaluate(frame, &v, stack);
        if (error != FORMULA_OK) {
            r.error = error;
            r.error_axis = i;
            irregular.store(true, std::memory_order_relaxed);
            return;
        }
        r.gain2[i] = v / m.p2->m;
        r.loss1[i] = v / m.p1->m;
    }
}

int PairScan::add_up(ModelEngine& engine)
{
    if (matches->size() < engine.add_up_min_pairs() || irregular.load(std::memory_order_relaxed))
        return 0;
    if (indexed_rebuild != table->rebuilds || particles.empty())
        index_particles();
    WorkerPool& workers = engine.pool();
    std::size_t n = particles.size();
    particles_per_chunk = std::max<std::size_t>(1, n / (workers.threads() * CHUNKS_PER_THREAD));
    std::size_t chunks = (n + particles_per_chunk - 1) / particles_per_chunk;
    WorkerPool::Stats stats;
    workers.run(static_cast<int>(chunks), add_up_chunk, this, &stats);
    return 1;
}

void PairScan::index_particles()
{
    std::unordered_map<Particle*, std::size_t> index;
    particles.clear();
    std::vector<std::size_t> count;
    for (const MatchTable::PairMatch& m : *matches)
        for (Particle* p : {m.p1, m.p2})
            if (index.emplace(p, particles.size()).second) {
                particles.push_back(p);
                count.push_back(0);
            }
    for (const MatchTable::PairMatch& m : *matches) {
        ++count[index[m.p1]];
        ++count[index[m.p2]];
    }
    first.assign(particles.size() + 1, 0);
    for (std::size_t j = 0; j < particles.size(); ++j)
        first[j + 1] = first[j] + count[j];
    entries.resize(first.back());
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < matches->size(); ++k) {
        const MatchTable::PairMatch& m = (*matches)[k];
        entries[fill[index[m.p1]]++] = 2 * k;
        entries[fill[index[m.p2]]++] = 2 * k + 1;
    }
    indexed_rebuild = table->rebuilds;
}

// A particle's share of calculate_force2's sums: A = r / m2 + A where it is
// particle 2, A = A - r / m1 where it is particle 1, match after match.
void PairScan::add_up_chunk(void* self, int chunk, int /*thread*/)
{
    PairScan* scan = static_cast<PairScan*>(self);
    std::size_t from = static_cast<std::size_t>(chunk) * scan->particles_per_chunk;
    std::size_t to = std::min(from + scan->particles_per_chunk, scan->particles.size());
    for (std::size_t j = from; j < to; ++j) {
        Particle* p = scan->particles[j];
        double A[3] = {p->fx, p->fy, p->fz};
        for (std::size_t e = scan->first[j]; e < scan->first[j + 1]; ++e) {
            std::size_t entry = scan->entries[e];
            const PairResult& r = scan->results[entry / 2];
            if (entry % 2)
                for (int i = 0; i < 3; ++i)
                    A[i] = formula_add(r.gain2[i], A[i]);
            else
                for (int i = 0; i < 3; ++i)
                    A[i] = A[i] - r.loss1[i];
        }
        p->fx = A[0];
        p->fy = A[1];
        p->fz = A[2];
    }
}
