// WorkerPool: a few persistent threads that share one piece of work with the
// thread that asks for it. force_scan hands it the pair forces of a large
// model; nothing else in the model runs on more than one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // One piece of work: called once for every chunk, on the thread that
    // claimed it; `thread` is 0 for the caller of run and 1 ... threads()-1
    // for the workers, so that each can keep scratch space of its own.
    typedef void (*ChunkFn)(void* context, int chunk, int thread);
    static const int MAX_CHUNKS = 0xffff;

    // What the caller of run did itself: the chunks it ran and the seconds
    // it spent in them, and the seconds from start to finish.
    struct Stats {
        int caller_chunks;
        double caller_seconds;
        double wall_seconds;
    };

    // `threads` counts the caller: threads - 1 workers are started (none for
    // 1). They live until the pool is destroyed.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers.size()) + 1; }

    // Whether workers look for the next job a little while before they
    // sleep (the default): worth it on a machine with idle cores, a theft
    // of time from others on a busy one.
    void set_spinning(bool on) { spinning.store(on, std::memory_order_relaxed); }

    // How many of the workers take part (all, at first): on a machine whose
    // other work leaves few cores, fewer threads collide less with each
    // other and with the caller. From 0 to threads() - 1.
    void set_active(int n);
    int active() const { return active_workers.load(std::memory_order_relaxed); }

    // Runs fn(context, c, thread) for every chunk c of 0 ... chunks-1 and
    // returns when all have returned. The caller works too; every thread
    // claims one chunk at a time, so a worker that is slow to wake or is
    // descheduled leaves the rest to the others. At most MAX_CHUNKS chunks.
    // Not reentrant: one caller.
    void run(int chunks, ChunkFn fn, void* context, Stats* stats);

private:
    void work_loop(int thread);
    std::uint64_t wait_for_job(std::uint32_t seen, int thread);
    int run_chunks(std::uint32_t epoch, int thread);
    void wake(int thread);

    // The current job in one word: its epoch (the upper 32 bits, 0 before
    // the first job), its number of chunks and the next unclaimed chunk (16
    // bits each). A worker claims by compare-and-swap on the whole word, so
    // one still busy with an older job can claim nothing of the new one, and
    // whoever claims a chunk has read the job's function and context, which
    // are written before the epoch is published, for that very job.
    std::atomic<std::uint64_t> state{0};
    std::atomic<ChunkFn> job_fn{nullptr};
    std::atomic<void*> job_context{nullptr};
    std::atomic<int> done{0}; // chunks of the current job finished
    std::uint32_t epoch = 0;  // the caller's count of jobs

    // Workers that found nothing to do spin briefly, then sleep, each on its
    // own bed: a new job wakes worker 1, and worker k wakes 2k and 2k + 1,
    // so the caller makes one wake-up call and all are up after a few.
    struct Bed {
        std::mutex mutex;
        std::condition_variable wake;
        bool asleep = false;
    };
    std::vector<std::unique_ptr<Bed>> beds; // beds[k - 1] is worker k's
    std::atomic<int> active_workers{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> spinning{true};

    std::vector<std::thread> workers;
};
