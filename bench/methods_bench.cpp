// The six numerical methods measured: their order, by halving the step on
// x'' = -x against cos t, and the energy of the orbit example over 100
// periods (period about 65 s, the file's step 0.05), with the time each run
// took. Prints two tables (docs/examples.md quotes them).
//   methods_bench [EXAMPLES_DIR]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/headless.h"
#include "model/modelfile.h"
#include "model/phymodel.h"
#include "platform/files.h"

namespace {

// Indexed by method - 1, so the entries must keep the order of the METHOD_ constants.
const char* const NAMES[] = {"Euler",    "Modified Euler", "Runge Kutta 4th",
                             "Adaptive", "Euler-Cromer",   "Velocity Verlet"};

// Sends reports to stderr, so that stdout holds nothing but the tables.
class QuietReporter : public ModelReporter {
public:
    void bell() override {}
    void report(const char* title, const char* message) override
    {
        std::fprintf(stderr, "%s: %s\n", title, message);
    }
    void note(const char*) override {}
};

// |x(1) - cos 1| with n steps from x = 1 at rest.
double oscillator_error(int method, int n)
{
    PhysicsModel m;
    QuietReporter quiet;
    m.set_reporter(&quiet);
    Particle* p = new Particle("p");
    p->add_quantity(new Quantity("mass", 1));
    p->resetx = 1;
    m.add_particle(p);
    m.add_field(new Force("spring", "mass", "-x", "0", "0"));
    m.integration_method = method;
    m.resetdt = 1.0 / n;
    m.e = 1e-6;
    m.start_run();
    m.oneMoreStep();
    // The half step of slack keeps rounding in the summed time from adding or dropping a step:
    // with n = 100 the limit is 0.995, so 0.99 steps once more and 1.00 stops.
    while (m.time_counter < 1 - 0.5 / n)
        if (!m.oneMoreStep())
            return NAN;
    // Compares at the time actually reached, so that rounding in the clock is not counted as an
    // error of the method.
    return std::fabs(p->x - std::cos(m.time_counter));
}

// Kinetic energy plus -m1 m2 / r, with a gravitational constant of 1, for the first two particles
// of the list. Both must exist and stand apart; two unit masses at rest at distance 2 give -0.5.
double energy(PhysicsModel& m)
{
    Particle* a = m.headParticle;
    Particle* b = a->nextParticle;
    double dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    auto kinetic = [](Particle* p) {
        return 0.5 * p->m * (p->vx * p->vx + p->vy * p->vy + p->vz * p->vz);
    };
    return kinetic(a) + kinetic(b) - a->m * b->m / r;
}

// Loads the model afresh for each method; a failed load or step leaves the method without a row.
void orbit_row(const std::string& file, int method)
{
    PhysicsModel m;
    QuietReporter quiet;
    HeadlessDisplayMaker maker;
    m.set_reporter(&quiet);
    m.set_display_maker(&maker);
    ModelFileHead head = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    if (load_model_file(file.c_str(), m, &head, file_open_regular) != MODEL_FILE_READ) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return;
    }
    m.integration_method = method;
    m.start_run();
    m.oneMoreStep();
    // The state after the first call is the baseline, and steps counts only the calls after it.
    const double e0 = energy(m);
    double worst = 0, at10 = 0;
    long steps = 0;
    // Loading is left out of the time, but the energy taken after each step is in it.
    auto start = std::chrono::steady_clock::now();
    while (m.time_counter < 100 * 65.0) {
        if (!m.oneMoreStep())
            return;
        ++steps;
        worst = std::fmax(worst, std::fabs((energy(m) - e0) / e0));
        // Follows the running maximum until time 650, then keeps its last value.
        if (m.time_counter < 10 * 65.0)
            at10 = worst;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Keeps its sign, unlike worst, and so shows whether energy was gained or lost.
    double end = (energy(m) - e0) / e0;
    std::printf("| %s | %ld | %.2e | %.2e | %+.2e | %.3f |\n", NAMES[method - 1], steps, at10,
                worst, end, seconds);
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : "examples";
    std::printf(
        "Order on x'' = -x at t = 1 (error with n steps; log2 of the ratio of halving)\n\n");
    std::printf("| method | n = 100 | n = 200 | n = 400 | order |\n|---|---|---|---|---|\n");
    for (int method = METHOD_EULER; method <= METHOD_LAST; ++method) {
        // The adaptive method picks its own step, so halving 1 / n would not measure its order.
        if (method == METHOD_ADAPTIVE)
            continue;
        double e1 = oscillator_error(method, 100), e2 = oscillator_error(method, 200),
               e4 = oscillator_error(method, 400);
        // An error that goes as step^p falls by 2^p on halving: 4e-5 and then 1e-5 give 2.00.
        std::printf("| %s | %.3e | %.3e | %.3e | %.2f |\n", NAMES[method - 1], e1, e2, e4,
                    std::log2(e2 / e4));
    }
    std::printf("\nEnergy of %s/orbit.kmx over 100 periods (largest |dE/E| over the first 10 "
                "and over all 100 periods, dE/E at the end, seconds)\n\n",
                dir.c_str());
    std::printf("| method | steps | 10 periods | 100 periods | at the end | s |\n"
                "|---|---|---|---|---|---|\n");
    for (int method = METHOD_EULER; method <= METHOD_LAST; ++method)
        orbit_row(dir + "/orbit.kmx", method);
    return 0;
}
