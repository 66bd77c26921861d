// ModelEngine: the machinery of one model's force scans, held by the model:
// the worker pool its pair scans run on, the busy-machine check that decides
// when they go parallel, their settings, and the count of changes to the
// model's lists. Two models in one process share none of it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "model/workerpool.h"

// How many threads a scan uses by default, the caller included:
// KINEMAX_THREADS from the environment when it holds a number from 1 up,
// else the machine's cores less one (one is left for the window), at least
// 1. Read once.
int default_engine_threads();

class ModelEngine {
public:
    ModelEngine();
    ~ModelEngine();
    ModelEngine(const ModelEngine&) = delete;
    ModelEngine& operator=(const ModelEngine&) = delete;

    // How many threads force_scan uses, the caller included; 1 is the
    // serial engine. 0 restores the default.
    void set_threads(int threads);
    int threads() const;

    // The smallest number of pair matches that a scan evaluates in
    // parallel; below it the pool's hand-over costs more than it saves. 0
    // restores the measured defaults: one for the evaluation, a larger one
    // for adding the results up in parallel too (add_up_min_pairs); a
    // number set serves both.
    void set_min_pairs(int pairs);
    int min_pairs() const;
    std::size_t add_up_min_pairs() const;

    // The busy-machine check (on by default): parallel scans are compared,
    // by windows of a few, with what serial scans would have taken (the
    // calling thread's own speed in them, or the last timed serial scan).
    // When parallel was not faster, as when other work keeps the cores busy
    // and a descheduled worker holds a chunk, scans stay serial for long
    // enough that the lost time is at most a twentieth of the serial time
    // spent, then try again; and only as many threads take part as really
    // got to work. Turned off, every scan of enough pairs is parallel on
    // every thread. Setting it starts the check afresh.
    void set_gate(bool on);

    // Whether a window of `pairs` matches goes parallel: more than one
    // thread, at least min_pairs() matches, and the check above (which
    // counts the call). could_share asks the first two only.
    bool parallel_wanted(std::size_t pairs);
    bool could_share(std::size_t pairs) const;

    // The most pair matches evaluated at once: the pairs of a large model
    // are taken a window at a time, so that the results of one window are
    // all the memory the scan keeps. 0 restores the default; tests set small
    // windows to make many.
    static constexpr std::size_t DEFAULT_PAIR_WINDOW = std::size_t(1) << 19;
    void set_pair_window(std::size_t matches);
    std::size_t pair_window() const;

    // Times a serial scan of `pairs` matches for the check, from its
    // construction to done(), which a scan that met no error calls.
    class SerialClock {
    public:
        SerialClock(ModelEngine& engine, std::size_t pairs);
        void done();

    private:
        ModelEngine& engine;
        std::size_t pairs;
        bool timing;
        std::chrono::steady_clock::time_point start;
    };

    // The pool, made at the first use and made again when the number of
    // threads changes.
    WorkerPool& pool();

    // What a parallel scan of `pairs` matches in `chunks` chunks took, for
    // the check.
    void record_parallel(const WorkerPool::Stats& stats, int chunks, std::size_t pairs);

    // Bumped by every change of the model's lists that goes through the
    // model; what is derived from the lists can tell from it when to look
    // again.
    void lists_changed() { ++generation; }
    unsigned long lists_generation() const { return generation; }

private:
    void reset_window();
    void adjust_participants();

    int threads_setting = 0; // 0: the default
    int min_pairs_setting = 0;
    std::size_t pair_window_setting = 0;
    std::unique_ptr<WorkerPool> workers;
    int workers_made_for = 0;

    bool gate_on = true;
    long gate_closed_for = 0;     // serial scans left before the next try
    int gate_strikes = 0;         // windows lost in a row
    int window_scans = 0;         // the window so far: parallel scans,
    double window_wall = 0;       // their time
    double window_serial = 0;     // and what serial scans would have taken
    int window_chunks = 0;        // chunks of the window's scans
    int window_caller_chunks = 0; // and how many of them the caller ran
    double serial_per_pair = 0;   // seconds per match of the last timed serial scan
    bool serial_due = true;       // the next scan is to be serial and timed
    int windows_left;             // windows before the next timed serial scan

    unsigned long generation = 0;
};
