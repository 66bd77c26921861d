// Physics with known answers: a projectile against its closed form, the
// convergence orders of the fixed-step methods, the energy of a harmonic
// oscillator over 1000 periods against each method's exact amplification,
// a Kepler orbit with the adaptive method, and a determinism check. The
// measured figures are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "modeltest.h"

namespace {

const double PI = 3.14159265358979323846;

const char* method_name(int method)
{
    switch (method) {
    case METHOD_EULER:
        return "Euler";
    case METHOD_MODIFIED_EULER:
        return "modified Euler";
    case METHOD_RUNGE_KUTTA:
        return "Runge-Kutta 4";
    default:
        return "adaptive";
    }
}

void figure(const std::string& key, double value)
{
    std::cout << "[ figures  ] " << key << " = " << std::setprecision(6) << value << "\n";
    ::testing::Test::RecordProperty(key, std::to_string(value));
}

// A model of one particle in a field, run for `steps` steps after the
// preparation.
struct OneBody {
    PhysicsModel model;
    Particle* p;
    OneBody(int method, double dt, Vec3 pos, Vec3 vel, const char* fx, const char* fy)
    {
        p = add_body(model, "p", 1, pos, vel);
        add_field(model, "mass", fx, fy, "0");
        model.integration_method = method;
        model.resetdt = dt;
        model.reset();
    }
    bool run(long steps)
    {
        if (!model.oneMoreStep())
            return false;
        for (long i = 0; i < steps; ++i)
            if (!model.oneMoreStep())
                return false;
        return true;
    }
};

} // namespace

// Thrown at (5, 10) under g = 9.81, for one second. The position is
// quadratic in time, which the midpoint and Runge-Kutta methods integrate
// exactly; Euler's error is g t dt / 2, halving with dt.
TEST(Physics, ProjectileAgainstClosedForm)
{
    const double g = 9.81;
    struct Case {
        int method;
        double bound; // largest allowed error of y at the smallest step
    } cases[] = {{METHOD_EULER, 0.02}, {METHOD_MODIFIED_EULER, 1e-12}, {METHOD_RUNGE_KUTTA, 1e-12}};
    for (const Case& c : cases) {
        double previous = 0;
        for (double dt : {0.01, 0.005, 0.0025}) {
            OneBody b(c.method, dt, {0, 0, 0}, {5, 10, 0}, "0", "-9.81*mass");
            ASSERT_TRUE(b.run(std::lround(1 / dt)));
            double t = b.model.time_counter;
            double ex = std::fabs(b.p->x - 5 * t);
            double ey = std::fabs(b.p->y - (10 * t - 0.5 * g * t * t));
            double ev = std::fabs(b.p->vy - (10 - g * t));
            std::ostringstream key;
            key << "projectile " << method_name(c.method) << " dt " << dt;
            figure(key.str() + " error y", ey);
            EXPECT_LT(ex, 1e-12);
            EXPECT_LT(ev, 1e-12);
            if (c.method == METHOD_EULER) {
                EXPECT_NEAR(ey, g * t * dt / 2, 1e-9);
                if (previous > 0) {
                    figure(key.str() + " error ratio", previous / ey);
                    EXPECT_NEAR(previous / ey, 2.0, 1e-6);
                }
            } else {
                EXPECT_LT(ey, 1e-12);
            }
            previous = ey;
        }
        EXPECT_LT(previous, c.bound);
    }
}

// x'' = -x from (1, 0) to t = 1; the global error is compared with
// (cos t, -sin t) at the model's own final time.
TEST(Physics, ConvergenceOrdersOnHarmonicOscillator)
{
    struct Case {
        int method;
        double order;
    } cases[] = {{METHOD_EULER, 1}, {METHOD_MODIFIED_EULER, 2}, {METHOD_RUNGE_KUTTA, 4}};
    for (const Case& c : cases) {
        double previous = 0, order = 0;
        for (double dt : {0.1, 0.05, 0.025, 0.0125}) {
            OneBody b(c.method, dt, {1, 0, 0}, {0, 0, 0}, "-mass*x", "0");
            ASSERT_TRUE(b.run(std::lround(1 / dt)));
            double t = b.model.time_counter;
            double err = std::hypot(b.p->x - std::cos(t), b.p->vx + std::sin(t));
            if (previous > 0) {
                order = std::log2(previous / err);
                std::ostringstream key;
                key << "oscillator " << method_name(c.method) << " order at dt " << dt;
                figure(key.str(), order);
            }
            previous = err;
        }
        EXPECT_NEAR(order, c.order, 0.1) << method_name(c.method);
    }
}

// Over 1000 periods with 100 steps a period, each method multiplies the
// energy of x'' = -x by the squared modulus of its amplification factor
// R(ih) in every step: Euler 1 + h^2, modified Euler 1 + h^4/4, Runge-Kutta
// 1 - h^6/72 + h^8/576. The measured drift must follow that prediction.
TEST(Physics, OscillatorEnergyDriftOver1000Periods)
{
    const double h = 2 * PI / 100;
    const long steps = 100000;
    struct Case {
        int method;
        double factor;
    } cases[] = {
        {METHOD_EULER, 1 + h * h},
        {METHOD_MODIFIED_EULER, 1 + std::pow(h, 4) / 4},
        {METHOD_RUNGE_KUTTA, 1 - std::pow(h, 6) / 72 + std::pow(h, 8) / 576},
    };
    for (const Case& c : cases) {
        OneBody b(c.method, h, {1, 0, 0}, {0, 0, 0}, "-mass*x", "0");
        ASSERT_TRUE(b.run(steps));
        double energy = 0.5 * b.p->vx * b.p->vx + 0.5 * b.p->x * b.p->x;
        double drift = energy / 0.5 - 1;
        double predicted = std::exp(steps * std::log(c.factor)) - 1;
        figure(std::string("energy drift ") + method_name(c.method), drift);
        figure(std::string("energy drift predicted ") + method_name(c.method), predicted);
        EXPECT_NEAR(drift / predicted, 1.0, 1e-6) << method_name(c.method);
    }
}

namespace {

// The relative position of a Kepler orbit with semi-major axis 1,
// eccentricity ecc and gravitational parameter mu, from periapsis on the x
// axis at t = 0.
Vec3 kepler_position(double ecc, double mu, double t)
{
    double mean = std::sqrt(mu) * t;
    double E = mean;
    for (int i = 0; i < 50; ++i)
        E = E - (E - ecc * std::sin(E) - mean) / (1 - ecc * std::cos(E));
    return {std::cos(E) - ecc, std::sqrt(1 - ecc * ecc) * std::sin(E), 0};
}

} // namespace

// Two bodies (masses 1 and 0.001) under mutual gravitation through the
// quantity "mass", on an orbit of eccentricity 0.5, for one period with the
// adaptive method and no practical cap on the step, so that the tolerance
// alone sets the steps. The run ends on the period, where the relative
// position must be back at its start and the energy kept.
TEST(Physics, KeplerOrbitWithAdaptiveMethod)
{
    const double M = 1, m = 0.001, ecc = 0.5, mu = M + m;
    const double period = 2 * PI / std::sqrt(mu);
    const double rp = 1 - ecc, vp = std::sqrt(mu * (1 + ecc) / (1 - ecc));
    const double energy0 = 0.5 * vp * vp - mu / rp;
    for (double tolerance : {1e-3, 1e-5, 1e-7}) {
        RecordingReporter reporter;
        PhysicsModel model;
        model.set_reporter(&reporter);
        Particle* planet = add_body(model, "planet", m, {M / mu * rp, 0, 0}, {0, M / mu * vp, 0});
        Particle* sun = add_body(model, "sun", M, {-m / mu * rp, 0, 0}, {0, -m / mu * vp, 0});
        add_pair_force(model, "mass", "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                       "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                       "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5");
        model.integration_method = METHOD_ADAPTIVE;
        model.e = tolerance;
        model.dt_max = 1;
        model.reset();
        // The last step is cut so that the run ends on the period itself: the
        // orbit must then be back where it started, at periapsis.
        ASSERT_TRUE(model.oneMoreStep()); // the preparation
        long steps = 0;
        while (period - model.time_counter > 1e-12 * period && steps < 1000000) {
            if (model.time_counter + model.dt > period)
                model.dt = period - model.time_counter;
            ASSERT_TRUE(model.oneMoreStep());
            ++steps;
        }
        ASSERT_TRUE(reporter.messages.empty());
        Vec3 r = {planet->x - sun->x, planet->y - sun->y, 0};
        Vec3 v = {planet->vx - sun->vx, planet->vy - sun->vy, 0};
        Vec3 k = kepler_position(ecc, mu, 0);
        double error = std::hypot(r.x - k.x, r.y - k.y);
        double energy = 0.5 * (v.x * v.x + v.y * v.y) - mu / std::hypot(r.x, r.y);
        double energy_error = std::fabs(energy / energy0 - 1);
        std::ostringstream key;
        key << "Kepler adaptive e " << tolerance;
        figure(key.str() + " steps", static_cast<double>(steps));
        figure(key.str() + " position error after one period", error);
        figure(key.str() + " relative energy error", energy_error);
        // The tolerance bounds each step's relative velocity error; over the
        // orbit's steps the return to the start stays within three times it,
        // and the energy within it.
        EXPECT_LT(error, 3 * tolerance);
        EXPECT_LT(energy_error, tolerance);
        EXPECT_NEAR(planet->x * m + sun->x * M, 0, 1e-12); // centre of mass at rest
    }
}

namespace {

// FNV-1a over the bits of every particle's state, the time and the step.
std::uint64_t state_hash(const PhysicsModel& model)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ull;
    };
    for (const Particle* p = model.headParticle; p; p = p->nextParticle)
        for (double v : {p->x, p->y, p->z, p->vx, p->vy, p->vz, p->fx, p->fy, p->fz})
            mix(v);
    mix(model.time_counter);
    mix(model.dt);
    return h;
}

// Three bodies with gravitation, a spring through a quantity "k", drag and
// a driving field that reads the time, for `steps` steps.
std::uint64_t run_reference_model(int method, int steps)
{
    PhysicsModel model;
    Particle* a = add_body(model, "a", 1.0, {1, 0, 0}, {0, 0.8, 0.1});
    Particle* b = add_body(model, "b", 0.5, {-1, 0.2, 0}, {0, -0.7, 0});
    add_body(model, "c", 2.0, {0, 1.5, -0.3}, {0.3, 0, 0});
    a->add_quantity(new Quantity("k", 3.0));
    b->add_quantity(new Quantity("k", 1.5));
    add_pair_force(model, "mass", "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+0.01)^1.5",
                   "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+0.01)^1.5",
                   "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+0.01)^1.5");
    add_pair_force(model, "k", "-k1*k2*(x2-x1)*0.1", "-k1*k2*(y2-y1)*0.1", "0");
    add_field(model, "mass", "-0.05*vx*abs vx+0.2*sin(t*3)", "-0.05*vy",
              "-mass*z*0.5+exp(0-t)*cos t");
    model.integration_method = method;
    model.reset();
    for (int i = 0; i < steps; ++i)
        if (!model.oneMoreStep())
            return 0;
    return state_hash(model);
}

} // namespace

// The same model gives the same bits every time, and the bits committed
// here: any change of the arithmetic or of its order shows. The values
// hold for IEEE doubles without fused multiply-add and this C library's
// pow, sin, cos and exp.
TEST(Physics, DeterministicBits)
{
    struct Case {
        int method;
        std::uint64_t golden;
    } cases[] = {
        {METHOD_EULER, 0x3520f5e0e0b74deeull},
        {METHOD_MODIFIED_EULER, 0xf3db519f367581acull},
        {METHOD_RUNGE_KUTTA, 0x14174cf4c0041557ull},
        {METHOD_ADAPTIVE, 0xe405d64a20a7b686ull},
    };
    for (const Case& c : cases) {
        std::uint64_t first = run_reference_model(c.method, 500);
        std::uint64_t second = run_reference_model(c.method, 500);
        EXPECT_EQ(first, second) << method_name(c.method);
        std::cout << "[ figures  ] state hash " << method_name(c.method) << " = 0x" << std::hex
                  << first << std::dec << "\n";
        EXPECT_EQ(first, c.golden) << method_name(c.method);
    }
}
