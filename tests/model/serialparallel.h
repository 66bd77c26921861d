// Two models built alike and stepped side by side, model 0 with the serial
// scan and model 1 with every scan of enough pairs parallel, both on four
// threads: every step must leave the same bits, reports, bells, notes and
// (no) output in both.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "modeltest.h"

// How model 1 of SerialAndParallel scans.
struct ScanSettings {
    bool gate = false;      // the busy-machine check; off, every scan of model 1 is parallel
    std::size_t window = 0; // matches per window of the pair scan; 0 the default
};

struct SerialAndParallel {
    RecordingReporter reporter[2];
    PhysicsModel model[2];
    std::string out[2];
    SerialAndParallel(void (*build)(PhysicsModel&), int method,
                      ScanSettings settings = ScanSettings())
    {
        for (int e = 0; e < 2; ++e) {
            model[e].engine().set_threads(4);
            model[e].engine().set_gate(settings.gate);
            model[e].engine().set_min_pairs(e ? 1 : std::numeric_limits<int>::max());
            model[e].engine().set_pair_window(settings.window);
            model[e].set_reporter(&reporter[e]);
            build(model[e]);
            model[e].integration_method = method;
            model[e].reset();
            model[e].simulation_stage = STAGE_RUNNING;
        }
    }
    bool step(int i)
    {
        int r[2];
        for (int e = 0; e < 2; ++e) {
            testing::internal::CaptureStdout();
            r[e] = model[e].oneMoreStep();
            out[e] += testing::internal::GetCapturedStdout();
        }
        bool same = r[0] == r[1] && same_model(model[0], model[1]) &&
                    reporter[0].messages == reporter[1].messages &&
                    reporter[0].bells == reporter[1].bells &&
                    reporter[0].notes == reporter[1].notes && out[0].empty() && out[1].empty();
        EXPECT_TRUE(same) << "step " << i;
        return same;
    }
};
