// The engine each model holds: its threads, its busy-machine check and its
// count of list changes belong to that model alone, so that two models in
// one process neither share timing nor see each other's changes, and may
// even step at the same time on two threads.
#include "model/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "modeltest.h"

namespace {

// Twenty bodies under gravitation: 190 pair matches, enough for a parallel
// scan at any threshold the tests set.
void cloud(PhysicsModel& m)
{
    for (int i = 0; i < 20; ++i)
        add_body(m, "body", 1.0 + 0.25 * i, {i * 1.5, (i % 4) * 2.0 - 3, (i % 3) * 1.0},
                 {0.1 * (i % 5), -0.05 * i, 0.02 * i});
    add_pair_force(m, "mass", "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5");
    m.integration_method = METHOD_RUNGE_KUTTA;
    m.start_run();
}

// A scan that took a second while the caller ran all of its eight chunks
// in a millisecond: far slower than serial and no worker got to work, as on
// a machine whose other work keeps the cores.
void record_a_slow_parallel_scan(ModelEngine& e)
{
    WorkerPool::Stats slow = {8, 0.001, 1.0};
    e.record_parallel(slow, 8, 190);
}

// How many scans the check keeps serial before it lets one go parallel.
long serial_stretch(ModelEngine& e)
{
    long n = 0;
    while (!e.parallel_wanted(190) && n < 100000000)
        ++n;
    return n;
}

} // namespace

// On a machine that stays busy each lost try keeps the scans serial twice
// as long as the one before, up to sixteen times the first stretch; a
// window of parallel scans that pays starts again from the first.
TEST(ModelEngine, LostTriesInARowKeepTheScansSerialEverLonger)
{
    PhysicsModel m;
    ModelEngine& e = m.engine();
    e.set_threads(4);
    e.set_min_pairs(1);
    EXPECT_FALSE(e.parallel_wanted(190));
    {
        // A serial scan of 20 ms, so that a parallel one of 1 ms pays.
        ModelEngine::SerialClock clock(e, 190);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock.done();
    }
    ASSERT_TRUE(e.parallel_wanted(190));
    std::vector<long> stretches;
    for (int k = 0; k < 6; ++k) {
        record_a_slow_parallel_scan(e);
        stretches.push_back(serial_stretch(e));
    }
    ASSERT_GT(stretches[0], 4);
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(stretches[k], stretches[0] << std::min(k, 4)) << "try " << k;
    WorkerPool::Stats fast = {2, 0.005, 0.001};
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(e.parallel_wanted(190));
        e.record_parallel(fast, 8, 190);
    }
    record_a_slow_parallel_scan(e);
    EXPECT_EQ(serial_stretch(e), stretches[0]);
}

// One model's check closing after a slow parallel scan, and its pool
// taking fewer threads, leaves the other's check open and its pool whole;
// set_gate starts a model's check afresh without touching the other.
TEST(ModelEngine, TwoModelsDoNotShareTheBusyMachineCheck)
{
    PhysicsModel a, b;
    for (PhysicsModel* m : {&a, &b}) {
        m->engine().set_threads(4);
        m->engine().set_min_pairs(1);
        // The first scan of enough matches is made serial, to be timed.
        EXPECT_FALSE(m->engine().parallel_wanted(190));
        ModelEngine::SerialClock clock(m->engine(), 190);
        clock.done();
        EXPECT_TRUE(m->engine().parallel_wanted(190));
    }
    record_a_slow_parallel_scan(a.engine());
    EXPECT_FALSE(a.engine().parallel_wanted(190)) << "a's check has closed";
    EXPECT_TRUE(b.engine().parallel_wanted(190)) << "b's check is its own";
    EXPECT_EQ(a.engine().pool().active(), 1) << "a takes two threads, as one worked";
    EXPECT_EQ(b.engine().pool().active(), 3) << "b keeps all of its own";

    b.engine().set_gate(true);
    EXPECT_FALSE(a.engine().parallel_wanted(190));
}

// Every change of one model's lists is counted in that model only; the
// settings of one are not the other's.
TEST(ModelEngine, TwoModelsCountTheirOwnListChangesAndSettings)
{
    PhysicsModel a, b;
    unsigned long before = b.engine().lists_generation();
    add_body(a, "p", 1, {0, 0, 0}, {0, 0, 0});
    add_field(a, "mass", "0", "-1", "0");
    a.remove_particle("p");
    EXPECT_GT(a.engine().lists_generation(), 0u);
    EXPECT_EQ(b.engine().lists_generation(), before);

    a.engine().set_threads(3);
    a.engine().set_min_pairs(7);
    EXPECT_EQ(a.engine().threads(), 3);
    EXPECT_EQ(a.engine().min_pairs(), 7);
    EXPECT_EQ(b.engine().threads(), default_engine_threads());
    EXPECT_EQ(b.engine().min_pairs(), PhysicsModel().engine().min_pairs());
}

// Two models whose every pair scan is parallel, each on its own pool,
// stepping at the same time on two threads: each gives the bits it gives
// stepping alone with the serial scan. With one pool for the process, two
// callers at once would take each other's chunks.
TEST(ModelEngine, TwoModelsStepAtTheSameTimeWithTheSerialBits)
{
    const int steps = 40;
    PhysicsModel alone;
    alone.engine().set_min_pairs(std::numeric_limits<int>::max());
    cloud(alone);
    ASSERT_EQ(run_steps(alone, steps), 1);

    RecordingReporter reporter[2];
    PhysicsModel model[2];
    for (int k = 0; k < 2; ++k) {
        model[k].set_reporter(&reporter[k]);
        model[k].engine().set_threads(3);
        model[k].engine().set_gate(false);
        model[k].engine().set_min_pairs(1);
        cloud(model[k]);
    }
    int ok[2] = {0, 0};
    std::thread first([&] { ok[0] = run_steps(model[0], steps); });
    std::thread second([&] { ok[1] = run_steps(model[1], steps); });
    first.join();
    second.join();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(ok[k], 1) << "model " << k;
        EXPECT_TRUE(same_model(alone, model[k])) << "model " << k;
        EXPECT_TRUE(reporter[k].messages.empty()) << "model " << k;
        EXPECT_EQ(reporter[k].notes, "") << "model " << k;
    }
}
