#include "model/pairscan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "model/force.h"
#include "model/formcode.h"
#include "model/particle.h"
#include "model/quantity.h"
#include "model/workerpool.h"

namespace {

// Measured on a 15-core machine (docs/benchmarks.md): with each value
// computed once, a gravitation-like force on 105 matches is slower in
// parallel, on 190 a little faster, on 435 faster; this keeps the small
// models serial.
const int DEFAULT_MIN_PAIRS = 150;

// Chunks per thread: enough that a slow thread's share is taken over by the
// others, few enough that claiming costs nothing.
const int CHUNKS_PER_THREAD = 8;
const std::size_t MIN_CHUNK = 8;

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
// every GATE_RECALIBRATE windows, is made serial to be timed.
const int GATE_WINDOW = 8;
const int GATE_RECALIBRATE = 32;
const double GATE_SLACK = 2;
const double GATE_PAYBACK = 20;
const long GATE_MIN_SCANS = 4;
const long GATE_MAX_SCANS = 1000000;

int threads_setting = 0; // 0: the default
std::size_t pair_window_setting = 0;
int min_pairs_setting = 0;
bool gate_on = true;
long gate_closed_for = 0;     // serial scans left before the next try
int window_scans = 0;         // the window so far: parallel scans,
double window_wall = 0;       // their time
double window_serial = 0;     // and what serial scans would have taken
int window_chunks = 0;        // chunks of the window's scans
int window_caller_chunks = 0; // and how many of them the caller ran
double serial_per_pair = 0;   // seconds per match of the last timed serial scan
bool serial_due = true;       // the next scan is to be serial and timed
int windows_left = GATE_RECALIBRATE;

int default_threads()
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

// The pool lives until the program ends; it is replaced when the number of
// threads changes. It is never destroyed at exit: its sleeping workers end
// with the process.
WorkerPool* the_pool = nullptr;

WorkerPool& pool()
{
    static int made_for = 0;
    int n = engine_threads();
    if (!the_pool || made_for != n) {
        delete the_pool;
        the_pool = new WorkerPool(n);
        made_for = n;
    }
    return *the_pool;
}

void gate_reset_window()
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
void adjust_participants()
{
    WorkerPool& workers = pool();
    double achieved = double(window_chunks) / window_caller_chunks;
    int taking_part = workers.active() + 1;
    if (achieved < 0.6 * taking_part && taking_part > 2)
        taking_part = std::max(2, static_cast<int>(std::ceil(achieved * 1.3)));
    else if (achieved > 0.8 * taking_part)
        taking_part = std::min(workers.threads(), 2 * taking_part);
    workers.set_active(taking_part - 1);
}

// The calling thread's chunks took so long; a serial scan runs all of them.
// A thread that shares its core with the workers is slowed too, so the
// timed serial scan may say less.
void gate_record(const WorkerPool::Stats& stats, int chunks, std::size_t pairs)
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
        gate_closed_for = static_cast<long>(
            std::min(std::max(scans, double(GATE_MIN_SCANS)), double(GATE_MAX_SCANS)));
    }
    // Workers spin for the next job only while parallel scans pay.
    pool().set_spinning(lost <= 0);
    adjust_participants();
    gate_reset_window();
    if (--windows_left == 0) {
        windows_left = GATE_RECALIBRATE;
        serial_due = true;
    }
}

} // namespace

void set_engine_threads(int threads)
{
    threads_setting = threads > 0 ? threads : 0;
}

int engine_threads()
{
    static const int fallback = default_threads();
    return threads_setting ? threads_setting : fallback;
}

void set_parallel_min_pairs(int pairs)
{
    min_pairs_setting = pairs > 0 ? pairs : 0;
}

int parallel_min_pairs()
{
    return min_pairs_setting ? min_pairs_setting : DEFAULT_MIN_PAIRS;
}

void set_parallel_gate(bool on)
{
    gate_on = on;
    gate_closed_for = 0;
    gate_reset_window();
    serial_due = true;
    serial_per_pair = 0;
    windows_left = GATE_RECALIBRATE;
}

void PairScan::set_window(std::size_t matches)
{
    pair_window_setting = matches;
}

std::size_t PairScan::window()
{
    return pair_window_setting ? pair_window_setting : DEFAULT_WINDOW;
}

bool PairScan::could_share(std::size_t pairs)
{
    return engine_threads() >= 2 && pairs >= static_cast<std::size_t>(parallel_min_pairs());
}

bool PairScan::wanted(std::size_t pairs)
{
    if (engine_threads() < 2 || pairs < static_cast<std::size_t>(parallel_min_pairs()))
        return false;
    if (!gate_on)
        return true;
    if (gate_closed_for > 0) {
        --gate_closed_for;
        return false;
    }
    return !serial_due;
}

PairScan::SerialClock::SerialClock(std::size_t pairs)
    : pairs(pairs), timing(gate_on && engine_threads() >= 2 &&
                           pairs >= static_cast<std::size_t>(parallel_min_pairs()))
{
    if (timing)
        start = std::chrono::steady_clock::now();
}

void PairScan::SerialClock::done()
{
    if (!timing)
        return;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    serial_per_pair = took.count() / static_cast<double>(pairs);
    serial_due = false;
}

void PairScan::evaluate(const MatchTable& match_table, std::size_t from, std::size_t to,
                        Force* forces, const double* time, const double* step)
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
    WorkerPool& workers = pool();
    int threads = workers.threads();
    work_spaces.resize(static_cast<std::size_t>(threads));
    for (std::vector<double>& s : work_spaces)
        s.resize(work);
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
    gate_record(stats, static_cast<int>(chunks), count);
}

void PairScan::run_chunk(void* self, int chunk, int thread)
{
    PairScan* scan = static_cast<PairScan*>(self);
    std::size_t from = static_cast<std::size_t>(chunk) * scan->chunk_size;
    std::size_t to = std::min(from + scan->chunk_size, scan->results.size());
    double* work = scan->work_spaces[static_cast<std::size_t>(thread)].data();
    MatchTable::Cursor at = scan->table->cursor(scan->first + from);
    for (std::size_t k = from; k < to; ++k) {
        if (k > from)
            scan->table->advance(at);
        scan->evaluate_match(scan->table->match(at), scan->results[k], work);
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

int PairScan::add_up()
{
    std::size_t least = min_pairs_setting ? min_pairs_setting : ADD_UP_MIN_PAIRS;
    if (!table->regular() || results.size() < least || irregular.load(std::memory_order_relaxed))
        return 0;
    WorkerPool& workers = pool();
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
