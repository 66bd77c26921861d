// Batch runs: a model file run with no display for a number of steps, its
// graphs and particles written as a table (CSV) for teachers, for checking
// models and for benchmarks. docs/batch.md describes the command
//
//     kinemax --batch MODEL --steps N [--every K] [--particles]
//             [--method euler|modified|rk4|adaptive|cromer|verlet] [--dt D]
//             [--threads T] [--set NAME=VALUE ...] [--stop FORMULA] [--summary]
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/modelfile.h"
#include "model/phymodel.h"

struct BatchOptions {
    std::string model;      // the model file
    long steps = -1;        // steps that advance the time; required
    long every = 1;         // a row after every `every`-th step
    bool particles = false; // also every particle's position and velocity
    int method = 0;         // METHOD_*; 0 keeps the file's
    double dt = 0;          // the step; 0 keeps the file's
    int threads = 0;        // engine threads (engine.h); 0 keeps KINEMAX_THREADS
    // NAME=VALUE overrides of the model, applied in order after it is read.
    std::vector<std::pair<std::string, std::string>> sets;
    bool has_stop_formula = false; // a stop condition given: it replaces the model's
    std::string stop_formula;
    bool summary = false; // one row for the run instead of the table
    // When not null and nonzero (a signal handler sets it), the run ends
    // after the step it is in, with every row computed written.
    const volatile std::sig_atomic_t* stop = nullptr;
};

// Applies one override: "dt", "method" (a method's batch name) or
// "PARTICLE.NAME", where NAME is x, y, z, vx, vy or vz (a start value),
// mass (the mass and its "mass" quantity, as the particle dialog keeps
// them) or one of the particle's quantities. Returns "" or what is wrong.
std::string apply_batch_setting(PhysicsModel& model, const std::string& name,
                                const std::string& value);

// The command's words after "--batch". Returns "" with the options filled
// in, or what is wrong with them.
std::string parse_batch_options(int argc, char** argv, BatchOptions* options);

// The usage lines for an error message.
extern const char* const BATCH_USAGE;

// Exit statuses of a batch run; BATCH_STOPPED is none: the caller of a
// stopped run ends as the signal that stopped it would have ended it.
enum {
    BATCH_OK = 0,
    BATCH_FORMULA_ERROR = 1,
    BATCH_BAD_INPUT = 2,
    BATCH_OUT_OF_MEMORY = 3,
    BATCH_STOPPED = -1
};

// Loads the model file, applies the overrides, starts it as RUN does and
// runs it, writing the table to `out` and every message, the bell and the
// model's diagnostics to `err`. The converter is read through `signal` (may
// be null), the model file opened through `open` (modelfile.h). With
// `progress`, a run longer than a second shows its progress on `err` (for
// a terminal). Rows reach `out` whole and at least once a second (it is
// flushed when a second has passed since it was last flushed). When the
// stop condition stops the run, its row is the last (whatever --every
// says), one line on `err` names the particle and the time, and the status
// is BATCH_OK; with `summary` the one row is the overrides' values, the
// stop time, the particle and its x, y, z, vx, vy, vz (the end time and
// empty fields when nothing stopped it). Returns BATCH_OK;
// BATCH_FORMULA_ERROR after a formula error (the rows written before it
// stay); BATCH_STOPPED when `options.stop` ended the run (the rows computed
// are written); BATCH_BAD_INPUT when the file cannot be read, an override
// or the method is wrong, or the table cannot be written.
int run_batch(const BatchOptions& options, std::FILE* out, std::FILE* err, SignalReader signal,
              RegularFileOpener open, bool progress);
