#include "model/workerpool.h"

#include <chrono>
#include <system_error>

namespace {

typedef std::chrono::steady_clock Clock;

// How long a worker that has finished looks for the next job before it goes
// to sleep. Between the stages of one step the next job comes within
// microseconds; a paced run waits milliseconds between steps, and a worker
// spinning that long would take a core from the rest of the machine. Where
// the machine is busy (set_spinning) workers do not spin at all.
const std::chrono::microseconds SPIN_TIME(50);

// Spins of the caller waiting for the last chunks before it yields its core,
// which on a busy machine may let a descheduled worker finish.
const int SPINS_BEFORE_YIELD = 2000;

inline void cpu_relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

inline std::uint32_t epoch_of(std::uint64_t s)
{
    return static_cast<std::uint32_t>(s >> 32);
}

inline int chunk_of(std::uint64_t s)
{
    return static_cast<int>(s & 0xffffu);
}

inline int chunks_of(std::uint64_t s)
{
    return static_cast<int>((s >> 16) & 0xffffu);
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

// A system that refuses more threads leaves the pool with those it gave:
// the work is shared among fewer, never lost.
WorkerPool::WorkerPool(int threads)
{
    for (int t = 1; t < threads; ++t)
        beds.emplace_back(new Bed);
    try {
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(&WorkerPool::work_loop, this, t);
    } catch (const std::system_error&) {
    }
    active_workers.store(static_cast<int>(workers.size()));
}

WorkerPool::~WorkerPool()
{
    stopping.store(true);
    for (std::unique_ptr<Bed>& bed : beds) {
        std::lock_guard<std::mutex> lock(bed->mutex);
        bed->wake.notify_one();
    }
    for (std::thread& w : workers)
        w.join();
}

void WorkerPool::set_active(int n)
{
    int most = static_cast<int>(workers.size());
    active_workers.store(n < 0 ? 0 : n > most ? most : n);
}

void WorkerPool::run(int chunks, ChunkFn fn, void* context, Stats* stats)
{
    Clock::time_point start = Clock::now();
    done.store(0, std::memory_order_relaxed);
    job_fn.store(fn, std::memory_order_relaxed);
    job_context.store(context, std::memory_order_relaxed);
    ++epoch;
    state.store(static_cast<std::uint64_t>(epoch) << 32 | static_cast<std::uint64_t>(chunks) << 16);
    wake(1);
    Clock::time_point before = Clock::now();
    int own = run_chunks(epoch, 0);
    Clock::time_point after = Clock::now();
    for (int spins = 0; done.load(std::memory_order_acquire) < chunks; ++spins) {
        if (spins < SPINS_BEFORE_YIELD)
            cpu_relax();
        else
            std::this_thread::yield();
    }
    stats->caller_chunks = own;
    stats->caller_seconds = seconds(after - before);
    stats->wall_seconds = seconds(Clock::now() - start);
}

// A worker goes to bed and tests for a job under its bed's mutex, and a job
// is published before anyone looks at the bed: either the sleeper sees the
// job or the waker sees the sleeper and wakes it. On a busy machine a woken
// thread may take its waker's core, so the caller wakes one worker only.
void WorkerPool::wake(int thread)
{
    if (thread > active())
        return;
    Bed& bed = *beds[static_cast<std::size_t>(thread - 1)];
    std::lock_guard<std::mutex> lock(bed.mutex);
    if (bed.asleep)
        bed.wake.notify_one();
}

// Claims and runs chunks while the job of `job_epoch` has any left; returns
// how many this thread ran.
int WorkerPool::run_chunks(std::uint32_t job_epoch, int thread)
{
    ChunkFn fn = job_fn.load(std::memory_order_relaxed);
    void* context = job_context.load(std::memory_order_relaxed);
    int ran = 0;
    std::uint64_t s = state.load(std::memory_order_acquire);
    while (epoch_of(s) == job_epoch && chunk_of(s) < chunks_of(s)) {
        if (!state.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
            continue;
        fn(context, chunk_of(s), thread);
        ++ran;
        done.fetch_add(1, std::memory_order_release);
        s = state.load(std::memory_order_acquire);
    }
    return ran;
}

void WorkerPool::work_loop(int thread)
{
    std::uint32_t seen = 0;
    for (;;) {
        std::uint64_t s = wait_for_job(seen, thread);
        if (stopping.load())
            return;
        seen = epoch_of(s);
        if (chunk_of(s) < chunks_of(s)) {
            wake(2 * thread);
            wake(2 * thread + 1);
        }
        run_chunks(seen, thread);
    }
}

// The state of a job newer than `seen`, after a short spin or a sleep; a
// worker that is not to take part sleeps until it is.
std::uint64_t WorkerPool::wait_for_job(std::uint32_t seen, int thread)
{
    Clock::time_point until = Clock::now() + SPIN_TIME;
    for (int spins = 1; spinning.load(std::memory_order_relaxed) && thread <= active(); ++spins) {
        std::uint64_t s = state.load(std::memory_order_acquire);
        if (epoch_of(s) != seen || stopping.load(std::memory_order_relaxed))
            return s;
        cpu_relax();
        if (spins % 64 == 0 && Clock::now() > until)
            break;
    }
    Bed& bed = *beds[static_cast<std::size_t>(thread - 1)];
    std::unique_lock<std::mutex> lock(bed.mutex);
    bed.asleep = true;
    std::uint64_t s = 0;
    bed.wake.wait(lock, [&] {
        s = state.load();
        return (epoch_of(s) != seen && thread <= active()) || stopping.load();
    });
    bed.asleep = false;
    return s;
}
