// Force evaluation and the fixed-step methods: who acts on whom, the
// preparation step, one step of each method against the same arithmetic
// written out, and the sound handling of zero masses, errors during a step
// and values that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeltest.h"

namespace {

class Integrators : public ::testing::Test {
protected:
    void SetUp() override { model.set_reporter(&reporter); }
    RecordingReporter reporter;
    PhysicsModel model;
};

const int FIXED_METHODS[] = {METHOD_EULER, METHOD_MODIFIED_EULER, METHOD_RUNGE_KUTTA};
const int ALL_METHODS[] = {METHOD_EULER, METHOD_MODIFIED_EULER, METHOD_RUNGE_KUTTA,
                           METHOD_ADAPTIVE};

} // namespace

// --- force_scan ------------------------------------------------------------

TEST_F(Integrators, FieldActsOncePerMatchingQuantity)
{
    Particle* a = add_body(model, "a", 2, {0, 0, 0}, {0, 0, 0});
    Particle* b = add_body(model, "b", 4, {0, 0, 0}, {0, 0, 0});
    Particle* c = add_body(model, "c", 1, {0, 0, 0}, {0, 0, 0});
    b->add_quantity(new Quantity("Q", 1));
    c->add_quantity(new Quantity("Q", 1));
    c->add_quantity(new Quantity("Q", 1)); // two of one name: acted on twice
    add_field(model, "Q", "1", "2", "3");
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(a->fx, 0.0);
    EXPECT_EQ(b->fx, 1.0 / 4);
    EXPECT_EQ(b->fz, 3.0 / 4);
    EXPECT_EQ(c->fx, 2.0);
    EXPECT_EQ(c->fy, 4.0);
}

// The formula is the force of particle 1 (nearer the head) on particle 2.
TEST_F(Integrators, PairForceIsEqualAndOpposite)
{
    Particle* second = add_body(model, "second", 2, {0, 0, 0}, {0, 0, 0});
    Particle* first = add_body(model, "first", 4, {0, 0, 0}, {0, 0, 0});
    add_pair_force(model, "mass", "1", "0", "0");
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(second->fx, 1.0 / 2);
    EXPECT_EQ(first->fx, 0.0 - 1.0 / 4);
    ASSERT_TRUE(model.force_scan()); // each scan starts again from zero
    EXPECT_EQ(second->fx, 0.5);
}

TEST_F(Integrators, PairsNeedTheQuantityOnBoth)
{
    Particle* later = add_body(model, "later", 1, {0, 0, 0}, {0, 0, 0});
    Particle* head = add_body(model, "head", 1, {0, 0, 0}, {0, 0, 0});
    later->add_quantity(new Quantity("charge", 1));
    add_pair_force(model, "charge", "1", "1", "1");
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(later->fx, 0.0);
    EXPECT_EQ(head->fx, 0.0);
    head->add_quantity(new Quantity("charge", 1));
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(later->fx, 1.0);
    EXPECT_EQ(head->fx, -1.0);
}

// Three particles: every unordered pair once, each force of the shared name.
TEST_F(Integrators, EveryPairOnceWithEveryForceOfTheName)
{
    Particle* c = add_body(model, "c", 1, {0, 0, 0}, {0, 0, 0});
    Particle* b = add_body(model, "b", 1, {0, 0, 0}, {0, 0, 0});
    Particle* a = add_body(model, "a", 1, {0, 0, 0}, {0, 0, 0});
    add_pair_force(model, "mass", "1", "0", "0");
    add_pair_force(model, "mass", "10", "0", "0");
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(a->fx, -22.0); // first of (a,b) and (a,c)
    EXPECT_EQ(b->fx, 0.0);   // second of (a,b), first of (b,c)
    EXPECT_EQ(c->fx, 22.0);
}

// The order of force_scan, seen through which of two faulty formulas is
// reported: fields in list order (newest first), each field over all
// particles before the next field, every field before any force, and for
// each pair every force before the next pair. Particles "tail" (x = 0),
// "mid" (x = 1) and "head" (x = 2) stand in the list head, mid, tail.
TEST(ForceScan, OrderOfEvaluationWithBothEngines)
{
    struct Case {
        const char* fields[2]; // x formulas, added in this order (so [1] is first)
        const char* forces[2];
        const char* message;
    } cases[] = {
        {{"1/x", "zz"}, {nullptr, nullptr}, "unknown variable zz"},
        {{"zz", "1/x"}, {nullptr, nullptr}, "run time error divide by zero"},
        {{"1/x", nullptr}, {"ww", nullptr}, "run time error divide by zero"},
        {{nullptr, nullptr}, {"zz", "1/x2"}, "unknown variable zz"},
    };
    for (const Case& c : cases)
        for (int engine = 0; engine < 2; ++engine) {
            RecordingReporter reporter;
            PhysicsModel model;
            model.set_reporter(&reporter);
            model.reference_reader = engine;
            add_body(model, "tail", 1, {0, 0, 0}, {0, 0, 0});
            add_body(model, "mid", 1, {1, 0, 0}, {0, 0, 0});
            add_body(model, "head", 1, {2, 0, 0}, {0, 0, 0});
            for (const char* field : c.fields)
                if (field)
                    add_field(model, "mass", field, "0", "0");
            for (const char* force : c.forces)
                if (force)
                    add_pair_force(model, "mass", force, "0", "0");
            for (Particle* p = model.headParticle; p; p = p->nextParticle)
                p->xtemp = p->x;
            EXPECT_FALSE(model.force_scan()) << c.message;
            ASSERT_EQ(reporter.messages.size(), 1u);
            EXPECT_EQ(reporter.messages[0], c.message)
                << (c.fields[1] ? c.fields[1] : c.forces[1]) << " engine " << engine;
        }
}

// The forces on the last particle add up in the order of its partners in
// the list, head first: ((0 + 1) + 1e16) + -1e16 is 0, the other way round
// it would be 1.
TEST(ForceScan, PairContributionsAddUpHeadFirst)
{
    for (int engine = 0; engine < 2; ++engine) {
        PhysicsModel model;
        model.reference_reader = engine;
        Particle* last = add_body(model, "last", 1, {0, 0, 0}, {0, 0, 0});
        add_body(model, "c", 1, {-1e16, 0, 0}, {0, 0, 0});
        add_body(model, "b", 1, {1e16, 0, 0}, {0, 0, 0});
        add_body(model, "a", 1, {1, 0, 0}, {0, 0, 0});
        add_pair_force(model, "mass", "x1", "0", "0");
        for (Particle* p = model.headParticle; p; p = p->nextParticle)
            p->xtemp = p->x;
        ASSERT_TRUE(model.force_scan());
        EXPECT_EQ(last->fx, 0.0) << "engine " << engine;
    }
}

// A field skips a particle of mass 0 with a diagnostic; a pair with such a
// particle is skipped the same way, never divided by zero.
TEST_F(Integrators, ZeroMassIsSkipped)
{
    Particle* light = add_body(model, "light", 0, {0, 0, 0}, {0, 0, 0});
    Particle* heavy = add_body(model, "heavy", 2, {0, 0, 0}, {0, 0, 0});
    add_field(model, "mass", "1", "0", "0");
    add_pair_force(model, "mass", "0", "5", "0");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "every note goes through the reporter";
    EXPECT_EQ(reporter.notes, "zero mass zero mass ");
    EXPECT_EQ(light->fx, 0.0);
    EXPECT_EQ(light->fy, 0.0);
    EXPECT_EQ(heavy->fx, 0.5);
    EXPECT_EQ(heavy->fy, 0.0);
    for (int method : ALL_METHODS) {
        model.integration_method = method;
        model.reset();
        EXPECT_TRUE(run_steps(model, 5)) << method;
        EXPECT_TRUE(std::isfinite(light->x) && std::isfinite(light->vy)) << method;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// --- steps -----------------------------------------------------------------

TEST_F(Integrators, FreeParticlesMoveInAStraightLine)
{
    for (int method : ALL_METHODS) {
        PhysicsModel m;
        Particle* p = add_body(m, "p", 1, {0, 0, 0}, {1, 0, 0});
        m.integration_method = method;
        ASSERT_TRUE(run_steps(m, 2));
        EXPECT_NEAR(p->x, 0.01, 1e-17) << method;
        EXPECT_EQ(p->vx, 1.0) << method;
        EXPECT_EQ(p->y, 0.0) << method;
    }
}

TEST_F(Integrators, FirstCallAfterResetOnlyPrepares)
{
    for (int method : ALL_METHODS) {
        PhysicsModel m;
        Particle* p = add_body(m, "p", 1, {1, 2, 3}, {4, 5, 6});
        add_field(m, "mass", "0", "-9.81*mass", "0");
        m.integration_method = method;
        m.reset();
        ASSERT_TRUE(m.oneMoreStep());
        EXPECT_EQ(m.start_flag, 0) << method;
        EXPECT_EQ(m.time_counter, 0.0) << method;
        EXPECT_EQ(p->x, 1.0) << method;
        EXPECT_EQ(p->vz, 6.0) << method;
        EXPECT_EQ(p->xtemp, 1.0) << method;
        EXPECT_EQ(p->fy, -9.81) << method;
        ASSERT_TRUE(m.oneMoreStep());
        EXPECT_NEAR(m.time_counter, 0.01, 1e-15) << method;
    }
}

// One step of a falling particle (mass 2, from rest, dt 0.01), with the
// expected numbers written out in the methods' order of operations.
TEST_F(Integrators, FallingParticleOneStep)
{
    const double dt = 0.01;
    const double a = (-9.81 * 2.0) / 2.0 + 0.0;
    const double half_v = (a * 0.5) * dt + 0.0;
    struct Case {
        int method;
        double y, vy;
    } cases[] = {
        {METHOD_EULER, 0.0, a * dt + 0.0},
        {METHOD_MODIFIED_EULER, half_v * dt + 0.0, a * dt + 0.0},
        {METHOD_RUNGE_KUTTA,
         (((0.0 + half_v * 2) + half_v * 2) + (a * dt + 0.0)) * 0.16666666666666666 * dt + 0.0,
         (((a + a * 2) + a * 2) + a) * 0.16666666666666666 * dt + 0.0},
    };
    for (const Case& c : cases) {
        PhysicsModel m;
        Particle* p = add_body(m, "ball", 2, {0, 0, 0}, {0, 0, 0});
        add_field(m, "mass", "0", "-9.81*mass", "0");
        m.integration_method = c.method;
        ASSERT_TRUE(run_steps(m, 2));
        EXPECT_EQ(p->y, c.y) << c.method;
        EXPECT_EQ(p->vy, c.vy) << c.method;
        EXPECT_EQ(p->ytemp, p->y) << c.method;
        EXPECT_EQ(p->k1y, p->vy) << c.method;
        EXPECT_EQ(m.timetemp, m.time_counter) << c.method;
    }
    EXPECT_NEAR(cases[0].vy, -0.0981, 1e-15);
    EXPECT_NEAR(cases[1].y, -0.0004905, 1e-15);
    EXPECT_NEAR(cases[2].y, -0.0004905, 1e-15);
}

// The formulas see the stage times: t + dt/2 at the midpoint stages.
TEST_F(Integrators, StagesSeeTheirTimes)
{
    struct Case {
        int method;
        double vx; // acceleration t integrated over one step from t = 0.01
    } cases[] = {
        {METHOD_EULER, 0.01 * 0.1},
        {METHOD_MODIFIED_EULER, (0.01 + 0.1 * 0.5) * 0.1},
        {METHOD_RUNGE_KUTTA, (0.01 + 0.1 * 0.5) * 0.1},
    };
    for (const Case& c : cases) {
        PhysicsModel m;
        Particle* p = add_body(m, "p", 1, {0, 0, 0}, {0, 0, 0});
        add_field(m, "mass", "t", "0", "0");
        m.integration_method = c.method;
        m.resetdt = 0.01;
        m.reset();
        ASSERT_TRUE(run_steps(m, 2)); // now at t = 0.01
        double v0 = p->vx;
        m.dt = 0.1;
        ASSERT_TRUE(m.oneMoreStep());
        EXPECT_NEAR(p->vx - v0, c.vx, 1e-15) << c.method;
    }
}

// After the adaptive method, the first fixed step moves the position with
// the velocity at the start of the adaptive method's last step.
TEST_F(Integrators, SwitchFromAdaptiveUsesItsLastStartVelocity)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {0, 0, 0});
    add_field(model, "mass", "1", "0", "0");
    model.integration_method = METHOD_ADAPTIVE;
    ASSERT_TRUE(run_steps(model, 3));
    double start_velocity = p->k1x;
    EXPECT_LT(start_velocity, p->vx);
    double x = p->x;
    model.integration_method = METHOD_EULER;
    ASSERT_TRUE(model.oneMoreStep());
    EXPECT_EQ(p->x, start_velocity * model.dt + x);
    EXPECT_EQ(p->k1x, p->vx);
}

// An error in the middle of a step stops and resets the model; nothing of
// the step is applied afterwards. The field 1/(x-1) divides by zero when a
// stage of the particle (x = 0, vx = 50) reaches x = 1, within three steps.
TEST_F(Integrators, ErrorDuringAStepLeavesTheResetState)
{
    for (int method : FIXED_METHODS) {
        RecordingReporter r;
        PhysicsModel m;
        m.set_reporter(&r);
        Particle* p = add_body(m, "p", 1, {0, 0, 0}, {50, 0, 0});
        add_field(m, "mass", "0", "0", "1/(x-1)");
        m.integration_method = method;
        m.simulation_stage = STAGE_RUNNING;
        int calls = 0;
        while (calls < 10 && m.oneMoreStep())
            ++calls;
        EXPECT_LE(calls, 3) << method;
        ASSERT_EQ(r.messages.size(), 1u) << method;
        EXPECT_EQ(r.messages[0], "run time error divide by zero");
        EXPECT_EQ(m.simulation_stage, STAGE_STOPPED);
        EXPECT_EQ(m.time_counter, 0.0);
        EXPECT_EQ(m.start_flag, 1);
        EXPECT_EQ(p->x, 0.0);
        EXPECT_EQ(p->vx, 50.0);
        EXPECT_EQ(p->vz, 0.0);
    }
}

// Values that are not numbers or are infinite run through every method
// without hanging or being reported.
TEST_F(Integrators, NonNumbersNeverHang)
{
    const char* formulas[] = {"ln(0-1)", "exp 1000", "0-exp 1000", "x*exp 1000"};
    for (const char* formula : formulas)
        for (int method : ALL_METHODS) {
            PhysicsModel m;
            m.set_reporter(&reporter);
            Particle* p = add_body(m, "p", 1, {1, 0, 0}, {1, 0, 0});
            add_field(m, "mass", formula, "0", "0");
            m.integration_method = method;
            EXPECT_TRUE(run_steps(m, 50)) << formula << " " << method;
            EXPECT_GT(m.time_counter, 0.0) << formula << " " << method;
            EXPECT_FALSE(std::isfinite(p->vx)) << formula << " " << method;
        }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(Integrators, UnknownMethodDoesNothing)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
    for (int method : {0, METHOD_LAST + 1, -1}) {
        model.integration_method = method;
        EXPECT_TRUE(run_steps(model, 3));
        EXPECT_EQ(p->x, 0.0);
        EXPECT_EQ(model.start_flag, 1);
    }
}
