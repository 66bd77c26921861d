// The two symplectic methods: one step against the arithmetic written out,
// their orders measured by halving the step against the closed form of an
// oscillator, and the energy of the orbit example kept over 100 periods,
// where the explicit Euler method lets it drift.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modelfiletest.h"
#include "platform/files.h"
#include "modeltest.h"

namespace {

class Symplectic : public ::testing::Test {
protected:
    void SetUp() override { model.set_reporter(&reporter); }
    RecordingReporter reporter;
    PhysicsModel model;
};

// x'' = -x from x = 1 at rest: x(t) = cos t. The error at t = 1 with n steps.
double oscillator_error(int method, int n)
{
    PhysicsModel m;
    Particle* p = add_body(m, "p", 1, {1, 0, 0}, {0, 0, 0});
    add_field(m, "mass", "-x", "0", "0");
    m.integration_method = method;
    m.resetdt = 1.0 / n;
    m.start_run();
    if (!run_steps(m, n + 1))
        return NAN;
    return std::fabs(p->x - std::cos(1.0));
}

// The orbit example's energy: kinetic energy of both bodies and the
// potential -m1 m2 / r of the gravitation through "mass" (G = 1).
double orbit_energy(PhysicsModel& m)
{
    Particle* a = m.headParticle;
    Particle* b = a->nextParticle;
    double r = std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) +
                         (a->z - b->z) * (a->z - b->z));
    auto kinetic = [](Particle* p) {
        return 0.5 * p->m * (p->vx * p->vx + p->vy * p->vy + p->vz * p->vz);
    };
    return kinetic(a) + kinetic(b) - a->m * b->m / r;
}

// The largest relative energy error over `periods` periods of the orbit
// example (period about 65 s) with its own step.
double orbit_energy_error(int method, int periods)
{
    FileModel fm;
    std::string path = std::string(KINEMAX_EXAMPLES_DIR) + "/orbit.kmx";
    ModelFileHead head = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    if (load_model_file(path.c_str(), fm.model, &head, file_open_regular) != MODEL_FILE_READ)
        return NAN;
    PhysicsModel& m = fm.model;
    m.integration_method = method;
    m.start_run();
    m.oneMoreStep();
    double e0 = orbit_energy(m);
    double worst = 0;
    while (m.time_counter < periods * 65.0) {
        if (!m.oneMoreStep())
            return NAN;
        worst = std::fmax(worst, std::fabs((orbit_energy(m) - e0) / e0));
    }
    return worst;
}

} // namespace

// From rest under -9.81 with dt = 0.01, after the preparation and one step:
// Euler-Cromer moves the position with the new velocity, velocity Verlet
// with the half-step one; the preparation moves nothing.
TEST_F(Symplectic, OneStepAsWrittenOut)
{
    const struct {
        int method;
        double y;
    } cases[] = {{METHOD_CROMER, -0.0981 * 0.01}, {METHOD_VERLET, (-0.0981 * 0.5) * 0.01}};
    Particle* p = add_body(model, "p", 2, {0, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "0", "-9.81*mass", "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        model.integration_method = c.method;
        model.restart_run();
        ASSERT_TRUE(model.oneMoreStep());
        EXPECT_EQ(model.time_counter, 0.0);
        EXPECT_EQ(p->y, 0.0);
        ASSERT_TRUE(model.oneMoreStep());
        EXPECT_EQ(model.time_counter, 0.01);
        EXPECT_EQ(p->vy, (-9.81 * 2 / 2) * 0.01);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->x, 0.01);
        EXPECT_EQ(p->ytemp, p->y);
        EXPECT_EQ(p->k1y, p->vy);
        EXPECT_EQ(model.timetemp, model.time_counter);
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// Velocity Verlet sees the forces at the end of the step with the half-step
// velocity: a drag -v is felt with that velocity in the second half kick.
TEST_F(Symplectic, VerletSecondKickUsesTheHalfStepVelocity)
{
    Particle* p = add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
    add_field(model, "mass", "-vx", "0", "0");
    model.integration_method = METHOD_VERLET;
    model.resetdt = 0.1;
    model.start_run();
    ASSERT_TRUE(run_steps(model, 2));
    double half = (-1.0 * 0.5) * 0.1 + 1.0;
    EXPECT_EQ(p->x, half * 0.1);
    EXPECT_EQ(p->vx, (-half * 0.5) * 0.1 + half);
    EXPECT_EQ(p->fx, -half);
}

// Halving the step divides the error by 2 for Euler-Cromer and by 4 for
// velocity Verlet (orders 1 and 2).
TEST(SymplecticOrder, MeasuredByHalvingTheStep)
{
    const struct {
        int method;
        double order;
    } cases[] = {{METHOD_CROMER, 1}, {METHOD_VERLET, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        for (int n : {100, 200, 400}) {
            double ratio = oscillator_error(c.method, n) / oscillator_error(c.method, 2 * n);
            EXPECT_NEAR(std::log2(ratio), c.order, 0.05) << n << " steps";
        }
    }
}

// Over 100 periods of the orbit the energy of the symplectic methods stays
// within a bound that does not grow (the largest error over 100 periods is
// that of the first 10), where explicit Euler drifts far.
TEST(SymplecticOrder, OrbitEnergyStaysBounded)
{
    EXPECT_GT(orbit_energy_error(METHOD_EULER, 100), 0.5);
    const struct {
        int method;
        double bound;
    } cases[] = {{METHOD_CROMER, 0.01}, {METHOD_VERLET, 1e-4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        double ten = orbit_energy_error(c.method, 10);
        double hundred = orbit_energy_error(c.method, 100);
        EXPECT_LT(hundred, c.bound);
        EXPECT_LT(hundred, ten * 1.5);
    }
}
