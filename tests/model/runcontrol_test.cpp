// The adaptive method's step control and its limits, and the run control:
// states, reset, the read-out labels and the converter hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeltest.h"

namespace {

class Adaptive : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        model.integration_method = METHOD_ADAPTIVE;
    }
    RecordingReporter reporter;
    PhysicsModel model;
};

// The steps taken and the next step chosen, by the method's own arithmetic,
// when every try succeeds at once with an error of 0.
std::vector<double> zero_error_steps(double dt, double dt_max, int n)
{
    std::vector<double> taken;
    for (int i = 0; i < n; ++i) {
        double emax = 1.1;
        dt = dt / (std::pow(emax, -0.25) * 0.9);
        dt = std::pow(emax, -0.25) * dt * 0.9;
        taken.push_back(dt);
        dt = dt * 4;
        if (dt > dt_max)
            dt = dt_max;
    }
    return taken;
}

} // namespace

// No fields: every velocity scale is 0 for a particle at rest, the error is
// 0 for a particle in uniform motion; either way each step is accepted at
// once and the next is four times larger, up to dt_max.
TEST_F(Adaptive, StepGrowsFourfoldUpToTheLimit)
{
    for (double v : {0.0, 3.0}) {
        PhysicsModel m;
        m.integration_method = METHOD_ADAPTIVE;
        Particle* p = add_body(m, "p", 1, {0, 0, 0}, {v, 0, 0});
        ASSERT_TRUE(m.oneMoreStep()); // preparation
        std::vector<double> expected = zero_error_steps(0.01, 0.1, 5);
        for (double step : expected) {
            double t0 = m.time_counter;
            ASSERT_TRUE(m.oneMoreStep());
            EXPECT_NEAR(m.time_counter - t0, step, 1e-15) << v;
            EXPECT_EQ(m.emax, 0.0) << v;
        }
        EXPECT_NEAR(expected[0], 0.01, 1e-17);
        EXPECT_NEAR(expected[1], 0.04, 1e-16);
        EXPECT_NEAR(expected[2], 0.1, 1e-16);
        EXPECT_EQ(m.dt, 0.1);
        EXPECT_EQ(m.resetdt, 0.01);
        EXPECT_NEAR(p->x, v * m.time_counter, 1e-14);
        EXPECT_EQ(p->xtemp, p->x);
        EXPECT_EQ(m.timetemp, m.time_counter);
    }
}

TEST_F(Adaptive, PreparationMovesNothing)
{
    Particle* p = add_body(model, "p", 1, {1, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "0-x", "0", "0");
    ASSERT_TRUE(model.oneMoreStep());
    EXPECT_EQ(model.time_counter, 0.0);
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(p->fx, -1.0);
    EXPECT_EQ(model.start_flag, 0);
}

// A step whose error is too large is tried again, smaller; the accepted
// step's error is within the tolerance.
TEST_F(Adaptive, RetriesUntilTheErrorFits)
{
    add_body(model, "p", 1, {1, 0, 0}, {0, 0, 0});
    add_field(model, "mass", "0-100*x", "0", "0");
    model.resetdt = 0.1;
    model.e = 1e-9;
    model.reset();
    ASSERT_TRUE(model.oneMoreStep());
    ASSERT_TRUE(model.oneMoreStep());
    EXPECT_LE(model.emax, 1.0);
    EXPECT_GT(model.time_counter, 0.0);
    EXPECT_LT(model.time_counter, 0.01);
}

// A tolerance of 0, below 0 or not a number is refused, as an error, before
// any try: the step loop cannot run away.
TEST_F(Adaptive, ToleranceMustBePositive)
{
    for (double tolerance : {0.0, -0.001, std::numeric_limits<double>::quiet_NaN()}) {
        RecordingReporter r;
        PhysicsModel m;
        m.set_reporter(&r);
        m.integration_method = METHOD_ADAPTIVE;
        m.simulation_stage = STAGE_RUNNING;
        Particle* p = add_body(m, "p", 1, {1, 0, 0}, {0, 0, 0});
        add_field(m, "mass", "0-x", "0", "0");
        m.e = tolerance;
        ASSERT_TRUE(m.oneMoreStep());
        EXPECT_FALSE(m.oneMoreStep()) << tolerance;
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.titles[0], "Error");
        EXPECT_EQ(r.messages[0], "tolerance must be above 0");
        EXPECT_EQ(r.bells, 1);
        EXPECT_EQ(m.simulation_stage, STAGE_STOPPED);
        EXPECT_EQ(m.start_flag, 1);
        EXPECT_EQ(p->x, 1.0);
    }
}

// An error that never falls below the tolerance: a jump of 1e12 in the
// acceleration at t = 0.0123. The steps close in on the jump until the step
// would fall below its lower limit; then the model stops with a message.
TEST_F(Adaptive, ShrinkingStepEndsWithAMessage)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "1e12*u(t-0.0123)", "0", "0");
    model.simulation_stage = STAGE_RUNNING;
    int calls = 0;
    while (calls < 100000 && model.oneMoreStep())
        ++calls;
    std::cout << "[ figures  ] steps before giving up at the jump: " << calls << "\n";
    EXPECT_LT(calls, 100000);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "step too small for tolerance");
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    EXPECT_EQ(model.time_counter, 0.0);
    EXPECT_EQ(model.dt, model.resetdt);
    EXPECT_EQ(p->x, 0.0);
}

// A tolerance met by nothing but exact arithmetic: the same outcome.
TEST_F(Adaptive, UnreachableToleranceEndsWithAMessage)
{
    add_body(model, "p", 1, {1, 0, 0}, {0, 1, 0});
    add_field(model, "mass", "0-x", "0-y", "0");
    model.e = 1e-300;
    int calls = 0;
    while (calls < 100000 && model.oneMoreStep())
        ++calls;
    EXPECT_LT(calls, 100000);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "step too small for tolerance");
}

// A velocity that decays into the subnormal range (fast drag, long run)
// makes its error scale subnormal too; the method carries on instead of
// shrinking the step until it gives up.
TEST_F(Adaptive, SubnormalVelocityDoesNotStopTheRun)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "0-60*vx", "0", "0");
    model.simulation_stage = STAGE_RUNNING;
    int calls = 0;
    while (calls < 20000 && model.time_counter < 15 && model.oneMoreStep())
        ++calls;
    EXPECT_EQ(reporter.messages, std::vector<std::string>());
    EXPECT_GE(model.time_counter, 15.0);
    EXPECT_LT(std::fabs(p->vx), std::numeric_limits<double>::min());
}

// A step that cannot move the time on stops the run with a message, for
// every method: the smallest subnormal step, which the adaptive method's
// half steps round to 0, and a step below half a rounding unit of the time.
// The adaptive method used to go on for ever at t = 0 and dt = 0.
TEST(StepThatCannotAdvance, StopsTheRunWithAMessage)
{
    struct Case {
        int method;
        double dt;
        double time; // the time from which the step is taken
    } cases[] = {
        {METHOD_ADAPTIVE, 4.9e-324, 0},    {METHOD_ADAPTIVE, 1e-300, 1},   {METHOD_EULER, 1e-20, 1},
        {METHOD_MODIFIED_EULER, 1e-20, 1}, {METHOD_RUNGE_KUTTA, 1e-20, 1},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        PhysicsModel model;
        model.set_reporter(&reporter);
        add_body(model, "p", 1, {1, 0, 0}, {0, 1, 0});
        add_field(model, "mass", "0-x", "0-y", "0");
        model.integration_method = c.method;
        model.resetdt = c.dt;
        model.start_run();
        ASSERT_TRUE(model.oneMoreStep()) << "the preparation";
        model.time_counter = c.time;
        int calls = 0;
        while (calls < 100 && model.oneMoreStep())
            ++calls;
        EXPECT_EQ(calls, 0) << c.method << " " << c.dt;
        EXPECT_EQ(reporter.messages, std::vector<std::string>{"step cannot advance the time"})
            << c.method << " " << c.dt;
        EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
        EXPECT_EQ(model.time_counter, 0.0);
    }
    // The smallest steps that do move the time on go on as before.
    for (int method : {METHOD_EULER, METHOD_RUNGE_KUTTA}) {
        RecordingReporter reporter;
        PhysicsModel model;
        model.set_reporter(&reporter);
        add_body(model, "p", 1, {1, 0, 0}, {0, 1, 0});
        model.integration_method = method;
        model.resetdt = 4.9e-324;
        model.start_run();
        EXPECT_TRUE(run_steps(model, 11)) << method;
        EXPECT_EQ(model.time_counter, 10 * 4.9e-324) << method;
        EXPECT_TRUE(reporter.messages.empty());
    }
}

// An evaluation error inside a try ends the whole step, reset.
TEST_F(Adaptive, ErrorInsideATry)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "1/(t-0.005)", "0", "0");
    int calls = 0;
    while (calls < 100 && model.oneMoreStep())
        ++calls;
    EXPECT_EQ(calls, 1); // the preparation; the first step's halves meet t = 0.005
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "run time error divide by zero");
    EXPECT_EQ(model.time_counter, 0.0);
    EXPECT_EQ(p->x, 0.0);
    EXPECT_EQ(model.start_flag, 1);
}

// --- run control -----------------------------------------------------------

namespace {

class RecordingReadout : public ModelReadout {
public:
    void setShowString(const char* text) override { shown.push_back(text); }
    void setShow(double value) override { shown.push_back(std::to_string(value)); }
    std::vector<std::string> shown;
};

class RunControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        model.set_readouts(&lx, &ly);
        p = add_body(model, "p", 1, {5, 6, 7}, {1, 0, 0});
    }
    // Runs a few steps so that time and state have moved.
    void advance()
    {
        ASSERT_TRUE(run_steps(model, 4));
        ASSERT_GT(model.time_counter, 0.0);
    }
    RecordingReporter reporter;
    RecordingReadout lx, ly;
    PhysicsModel model;
    Particle* p = nullptr;
};

} // namespace

TEST_F(RunControl, ResetRestoresInitialConditions)
{
    model.strobetime = 3;
    advance();
    p->previousx = 42;
    model.dt = 0.5;
    model.simulation_stage = STAGE_PAUSED;
    model.reset();
    EXPECT_EQ(model.time_counter, 0.0);
    EXPECT_EQ(model.strobetime, 0.0);
    EXPECT_EQ(model.dt, model.resetdt);
    EXPECT_EQ(model.start_flag, 1);
    EXPECT_EQ(p->x, 5.0);
    EXPECT_EQ(p->z, 7.0);
    EXPECT_EQ(p->vx, 1.0);
    EXPECT_EQ(p->previousx, 42.0); // the drawing state stays
    EXPECT_EQ(model.simulation_stage, STAGE_PAUSED);
    EXPECT_EQ(lx.shown, std::vector<std::string>{" "});
    EXPECT_EQ(ly.shown, std::vector<std::string>{" "});
}

TEST_F(RunControl, Transitions)
{
    struct Case {
        int from;
        void (PhysicsModel::*action)();
        int to;
        bool resets;
    } cases[] = {
        {STAGE_STOPPED, &PhysicsModel::start_run, STAGE_RUNNING, true},
        {STAGE_PAUSED, &PhysicsModel::start_run, STAGE_RUNNING, false},
        {STAGE_RUNNING, &PhysicsModel::start_run, STAGE_RUNNING, false},
        {STAGE_RUNNING, &PhysicsModel::pause_run, STAGE_PAUSED, false},
        {STAGE_PAUSED, &PhysicsModel::pause_run, STAGE_PAUSED, false},
        {STAGE_STOPPED, &PhysicsModel::pause_run, STAGE_STOPPED, false},
        {STAGE_RUNNING, &PhysicsModel::restart_run, STAGE_RUNNING, true},
        {STAGE_PAUSED, &PhysicsModel::restart_run, STAGE_RUNNING, true},
        {STAGE_STOPPED, &PhysicsModel::restart_run, STAGE_RUNNING, true},
    };
    for (const Case& c : cases) {
        model.reset();
        advance();
        double t = model.time_counter;
        model.simulation_stage = c.from;
        (model.*c.action)();
        EXPECT_EQ(model.simulation_stage, c.to) << c.from;
        EXPECT_EQ(model.time_counter, c.resets ? 0.0 : t) << c.from;
        EXPECT_EQ(p->x == 5.0, c.resets) << c.from;
    }
}

// Paused and continued, the run goes on exactly where it was.
TEST_F(RunControl, PauseContinuesTheSameRun)
{
    model.start_run();
    advance();
    double x = p->x, t = model.time_counter;
    model.pause_run();
    model.start_run();
    ASSERT_TRUE(model.oneMoreStep());
    EXPECT_EQ(p->x, 1.0 * model.dt + x);
    EXPECT_EQ(model.time_counter, model.dt + t);
}

TEST_F(RunControl, ErrorStopsFromAnyState)
{
    add_field(model, "mass", "1/0", "0", "0");
    for (int stage : {STAGE_STOPPED, STAGE_PAUSED, STAGE_RUNNING}) {
        model.simulation_stage = stage;
        EXPECT_FALSE(model.oneMoreStep());
        EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    }
    EXPECT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(lx.shown.size(), 3u);
}

namespace {
int fake_converter()
{
    return 4095;
}
} // namespace

TEST_F(RunControl, PollReadsTheInstalledSignalReader)
{
    EXPECT_EQ(model.poll(), 0);
    model.set_signal_source(fake_converter);
    EXPECT_EQ(model.poll(), 4095);
    model.set_signal_source(nullptr);
    EXPECT_EQ(model.poll(), 0);
}
