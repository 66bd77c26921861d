// Formula engine speed: the compiled formulas against the same arithmetic
// written directly in C++, against muparser bound to the same variables, and
// the reference reader for the record. Prints Google Benchmark's figures,
// then one table of ratios.
//
// The C++ baselines do exactly the model's arithmetic in the model's order.
// Their inputs are made opaque and every pow is called through an opaque
// exponent, so that the compiler neither folds pow(x, 2) into x*x nor shares
// one pow between formulas: the bits agree with the model's, which the
// program checks before it measures.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/formcode.h"
#include "model/matchtable.h"
#include "model/modelfile.h"
#include "model/pairscan.h"
#include "model/phymodel.h"

namespace {

const char* const F1 = "-9.81*mass";
const char* const F2 = "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5";
const char* const F3 = "-k*(x-1)-0.1*vx+sin t*0.5";
const char* const F2_Y = "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5";
const char* const F2_Z = "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5";
// muparser's spelling of F3 (its functions take parentheses).
const char* const F3_MUPARSER = "-k*(x-1)-0.1*vx+sin(t)*0.5";

// pow with an exponent the compiler cannot see, called every time.
inline double opaque_pow(double base, double exponent)
{
    asm volatile("" : "+x"(exponent));
    return std::pow(base, exponent);
}

template <class T>
inline void opaque(T& value)
{
    asm volatile("" : "+m"(value));
}

// ---------------------------------------------------------------------------
// Single formulas

// A model with two particles, a field through "k" and a force through
// "mass", and the compiled form of each formula with its frame.
struct FormulaSetup {
    FormulaSetup()
    {
        a = new Particle("a");
        b = new Particle("b");
        set(a, 1.5, 0.25, -0.5, 0.75, 2.0);
        set(b, -0.5, 1.25, 0.5, -0.25, 3.0);
        a->add_quantity(ka = new Quantity("k", 4.0));
        a->add_quantity(ma = new Quantity("mass", 2.0));
        b->add_quantity(mb = new Quantity("mass", 3.0));
        model.add_particle(b);
        model.add_particle(a);
        model.timetemp = 0.625;
        field = new Force("spring", "k", F3, " ", " ");
        gravity = new Force("gravity", "mass", F2, " ", " ");
        weight = new Force("weight", "mass", F1, " ", " ");
        model.add_field(field);
        model.add_field(weight);
        model.add_force(gravity);
        f1.compile(F1, {0, "mass", nullptr, 0});
        f2.compile(F2, {1, "mass", "mass", 0});
        f3.compile(F3, {0, "k", nullptr, 0});
        single_k = frame(a, nullptr, ka, nullptr);
        single_mass = frame(a, nullptr, ma, nullptr);
        pair = frame(a, b, ma, mb);
    }

    static void set(Particle* p, double x, double y, double z, double vx, double m)
    {
        p->xtemp = x;
        p->ytemp = y;
        p->ztemp = z;
        p->vxtemp = vx;
        p->m = m;
    }

    FormulaFrame frame(Particle* p, Particle* q, Quantity* qa, Quantity* qb)
    {
        FormulaFrame fr;
        fr.base[BASE_TIME] = reinterpret_cast<const char*>(&model.timetemp);
        fr.base[BASE_STEP] = reinterpret_cast<const char*>(&model.dt);
        fr.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(p);
        fr.base[BASE_PARTICLE2] = reinterpret_cast<const char*>(q);
        fr.base[BASE_QUANTITY1] = reinterpret_cast<const char*>(qa ? &qa->value : nullptr);
        fr.base[BASE_QUANTITY2] = reinterpret_cast<const char*>(qb ? &qb->value : nullptr);
        fr.base[BASE_TEMPS] = nullptr;
        return fr;
    }

    // The same arithmetic in C++, on the same storage.
    double cpp_f1()
    {
        double m = a->m;
        opaque(m);
        return -9.81 * m;
    }
    double cpp_f2()
    {
        double m1 = ma->value, m2 = mb->value;
        double x1 = a->xtemp, y1 = a->ytemp, z1 = a->ztemp;
        double x2 = b->xtemp, y2 = b->ytemp, z2 = b->ztemp;
        opaque(m1), opaque(m2), opaque(x1), opaque(y1), opaque(z1);
        opaque(x2), opaque(y2), opaque(z2);
        return -m1 * m2 * (x2 - x1) /
               opaque_pow(opaque_pow(x2 - x1, 2) + opaque_pow(y2 - y1, 2) + opaque_pow(z2 - z1, 2),
                          1.5);
    }
    double cpp_f3()
    {
        double k = ka->value, x = a->xtemp, vx = a->vxtemp, t = model.timetemp;
        opaque(k), opaque(x), opaque(vx), opaque(t);
        return -k * (x - 1) - 0.1 * vx + std::sin(t) * 0.5;
    }

    PhysicsModel model;
    Particle* a;
    Particle* b;
    Quantity* ka;
    Quantity* ma;
    Quantity* mb;
    Force* field;
    Force* gravity;
    Force* weight;
    FormulaCode f1, f2, f3;
    FormulaFrame single_k, single_mass, pair;
};

FormulaSetup& setup()
{
    static FormulaSetup s;
    return s;
}

// muparser bound to variables of its own that hold the same values.
struct MuFormula {
    explicit MuFormula(const char* text)
    {
        const char* names[] = {"mass", "k",  "x",  "vx", "t",  "mass1", "mass2",
                               "x1",   "y1", "z1", "x2", "y2", "z2"};
        for (int i = 0; i < 13; ++i)
            parser.DefineVar(names[i], &vars[i]);
        FormulaSetup& s = setup();
        double values[] = {s.a->m,      s.ka->value, s.a->xtemp, s.a->vxtemp, s.model.timetemp,
                           s.ma->value, s.mb->value, s.a->xtemp, s.a->ytemp,  s.a->ztemp,
                           s.b->xtemp,  s.b->ytemp,  s.b->ztemp};
        std::memcpy(vars, values, sizeof vars);
        parser.SetExpr(text);
    }
    mu::Parser parser;
    double vars[13];
};

void compiled_eval(benchmark::State& state, const FormulaCode* code, const FormulaFrame* fr)
{
    double r = 0;
    for (auto _ : state) {
        code->evaluate(*fr, &r);
        benchmark::DoNotOptimize(r);
    }
}

void reference_single(benchmark::State& state, Quantity* q, Force* f, const char* text)
{
    FormulaSetup& s = setup();
    double r = 0;
    for (auto _ : state) {
        s.model.evaluate_single(s.a, q, f, text, &r);
        benchmark::DoNotOptimize(r);
    }
}

void reference_pair(benchmark::State& state)
{
    FormulaSetup& s = setup();
    double r = 0;
    for (auto _ : state) {
        s.model.evaluate_pair(s.a, s.ma, s.b, s.mb, s.gravity, F2, &r);
        benchmark::DoNotOptimize(r);
    }
}

void cpp_eval(benchmark::State& state, double (FormulaSetup::*fn)())
{
    FormulaSetup& s = setup();
    for (auto _ : state) {
        double r = (s.*fn)();
        benchmark::DoNotOptimize(r);
    }
}

void muparser_eval(benchmark::State& state, const char* text)
{
    MuFormula mu(text);
    for (auto _ : state) {
        double r = mu.parser.Eval();
        benchmark::DoNotOptimize(r);
    }
}

// ---------------------------------------------------------------------------
// The N-body gravitation model

// N bodies, each with the quantity "mass", in a deterministic cloud, under
// one force through "mass" (F2 and its y and z companions).
struct BodyStart {
    double x, y, z, vx, vy, vz, m;
};

std::vector<BodyStart> cloud(int n)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> pos(-10, 10), vel(-0.5, 0.5), mass(1, 2);
    std::vector<BodyStart> bodies;
    for (int i = 0; i < n; ++i)
        bodies.push_back({pos(rng), pos(rng), pos(rng), vel(rng), vel(rng), vel(rng), mass(rng)});
    return bodies;
}

// A model's engine settings for one row. `threads` 0 is the default
// number, `min_pairs` 0 the default threshold; `gate` off makes every scan
// of enough pairs parallel.
struct EngineSettings {
    int threads, min_pairs;
    bool gate;
    void apply(PhysicsModel& m) const
    {
        m.engine().set_threads(threads);
        m.engine().set_min_pairs(min_pairs);
        m.engine().set_gate(gate);
    }
};

// The engine settings apply from the preparation step on.
std::unique_ptr<PhysicsModel> nbody_model(int n, int reference,
                                          const EngineSettings& settings = {0, 0, true},
                                          bool prepare = true)
{
    std::unique_ptr<PhysicsModel> model(new PhysicsModel);
    settings.apply(*model);
    model->reference_reader = reference;
    for (const BodyStart& s : cloud(n)) {
        Particle* p = new Particle("body");
        p->m = s.m;
        p->add_quantity(new Quantity("mass", s.m));
        p->resetx = p->x = s.x;
        p->resety = p->y = s.y;
        p->resetz = p->z = s.z;
        p->resetvx = p->vx = s.vx;
        p->resetvy = p->vy = s.vy;
        p->resetvz = p->vz = s.vz;
        model->add_particle(p);
    }
    model->add_force(new Force("gravity", "mass", F2, F2_Y, F2_Z));
    model->integration_method = METHOD_RUNGE_KUTTA;
    if (prepare)
        model->runge_kutta(); // the preparation step
    return model;
}

// The same model written directly: one record per body in the order of the
// model's list, force_scan's pair loop and runge_kutta's arithmetic.
struct Body {
    double P[3], V[3], Ptemp[3], Vtemp[3], A[3];
    double k1P[3], k2P[3], k3P[3], k4P[3], k1V[3], k2V[3], k3V[3], k4V[3];
    double m, mass;
};

class HandWritten {
public:
    explicit HandWritten(int n)
    {
        std::vector<BodyStart> starts = cloud(n);
        // The model's list runs newest first.
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            Body b;
            std::memset(&b, 0, sizeof b);
            const double P[3] = {it->x, it->y, it->z}, V[3] = {it->vx, it->vy, it->vz};
            for (int i = 0; i < 3; ++i) {
                b.P[i] = b.Ptemp[i] = P[i];
                b.V[i] = b.Vtemp[i] = b.k1P[i] = V[i];
            }
            b.m = b.mass = it->m;
            bodies.push_back(b);
        }
    }

    virtual ~HandWritten() {}

    // The preparation step's force evaluation.
    void prepare() { force_scan(); }

    virtual void force_scan()
    {
        for (Body& b : bodies)
            b.A[0] = b.A[1] = b.A[2] = 0;
        std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                pair(bodies[i], bodies[j]);
    }

    void pair(Body& p1, Body& p2)
    {
        if (p1.m == 0 || p2.m == 0)
            return;
        for (int c = 0; c < 3; ++c) {
            double dx = p2.Ptemp[0] - p1.Ptemp[0];
            double r = -p1.mass * p2.mass * (p2.Ptemp[c] - p1.Ptemp[c]) /
                       opaque_pow(opaque_pow(dx, 2) + opaque_pow(p2.Ptemp[1] - p1.Ptemp[1], 2) +
                                      opaque_pow(p2.Ptemp[2] - p1.Ptemp[2], 2),
                                  1.5);
            p2.A[c] = r / p2.m + p2.A[c];
            p1.A[c] = p1.A[c] - r / p1.m;
        }
    }

    void half(double kP[3], double kV[3], double nextP[3], Body& b)
    {
        for (int c = 0; c < 3; ++c) {
            b.Ptemp[c] = (kP[c] * 0.5) * dt + b.P[c];
            b.Vtemp[c] = (kV[c] * 0.5) * dt + b.V[c];
            nextP[c] = b.Vtemp[c];
        }
    }

    void step()
    {
        const double sixth = 0.16666666666666666;
        force_scan();
        for (Body& b : bodies) {
            for (int c = 0; c < 3; ++c)
                b.k1V[c] = b.A[c];
            half(b.k1P, b.k1V, b.k2P, b);
        }
        force_scan();
        for (Body& b : bodies) {
            for (int c = 0; c < 3; ++c)
                b.k2V[c] = b.A[c];
            half(b.k2P, b.k2V, b.k3P, b);
        }
        force_scan();
        for (Body& b : bodies)
            for (int c = 0; c < 3; ++c) {
                b.k3V[c] = b.A[c];
                b.Ptemp[c] = b.k3P[c] * dt + b.P[c];
                b.Vtemp[c] = b.k3V[c] * dt + b.V[c];
                b.k4P[c] = b.Vtemp[c];
            }
        force_scan();
        for (Body& b : bodies)
            for (int c = 0; c < 3; ++c) {
                b.k4V[c] = b.A[c];
                b.P[c] =
                    (((b.k1P[c] + b.k2P[c] * 2) + b.k3P[c] * 2) + b.k4P[c]) * sixth * dt + b.P[c];
                b.V[c] =
                    (((b.k1V[c] + b.k2V[c] * 2) + b.k3V[c] * 2) + b.k4V[c]) * sixth * dt + b.V[c];
            }
        for (Body& b : bodies)
            for (int c = 0; c < 3; ++c) {
                b.Ptemp[c] = b.P[c];
                b.Vtemp[c] = b.V[c];
                b.k1P[c] = b.V[c];
            }
    }

    std::vector<Body> bodies;
    double dt = 0.01;
};

// The same again with each component computed by muparser, its variables
// filled from the pair before the three formulas are evaluated.
class MuParserBodies : public HandWritten {
public:
    explicit MuParserBodies(int n) : HandWritten(n)
    {
        const char* texts[3] = {F2, F2_Y, F2_Z};
        const char* names[] = {"mass1", "mass2", "x1", "y1", "z1", "x2", "y2", "z2"};
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < 8; ++i)
                parsers[c].DefineVar(names[i], &vars[i]);
            parsers[c].SetExpr(texts[c]);
        }
    }

    void force_scan() override
    {
        for (Body& b : bodies)
            b.A[0] = b.A[1] = b.A[2] = 0;
        std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                Body& p1 = bodies[i];
                Body& p2 = bodies[j];
                double v[8] = {p1.mass,     p2.mass,     p1.Ptemp[0], p1.Ptemp[1],
                               p1.Ptemp[2], p2.Ptemp[0], p2.Ptemp[1], p2.Ptemp[2]};
                std::memcpy(vars, v, sizeof vars);
                for (int c = 0; c < 3; ++c) {
                    double r = parsers[c].Eval();
                    p2.A[c] = r / p2.m + p2.A[c];
                    p1.A[c] = p1.A[c] - r / p1.m;
                }
            }
    }

    mu::Parser parsers[3];
    double vars[8];
};

// The same model as a physicist writes it: the squares and the ^1.5 of
// their sum once per pair, shared by the three components, still through
// pow so that the bits are the model's. The serial limit the compiled
// engine is measured against.
class Physicist : public HandWritten {
public:
    explicit Physicist(int n) : HandWritten(n) {}

    void force_scan() override
    {
        for (Body& b : bodies)
            b.A[0] = b.A[1] = b.A[2] = 0;
        std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                Body& p1 = bodies[i];
                Body& p2 = bodies[j];
                if (p1.m == 0 || p2.m == 0)
                    continue;
                double d[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = p2.Ptemp[c] - p1.Ptemp[c];
                double r3 = opaque_pow(
                    opaque_pow(d[0], 2) + opaque_pow(d[1], 2) + opaque_pow(d[2], 2), 1.5);
                double mm = -p1.mass * p2.mass;
                for (int c = 0; c < 3; ++c) {
                    double r = mm * d[c] / r3;
                    p2.A[c] = r / p2.m + p2.A[c];
                    p1.A[c] = p1.A[c] - r / p1.m;
                }
            }
    }
};

// One step of each kind; the model's through its real runge_kutta. The
// compiled and reference rows are the serial engine (one thread).
void nbody_model_step(benchmark::State& state, int reference)
{
    std::unique_ptr<PhysicsModel> model =
        nbody_model(static_cast<int>(state.range(0)), reference, {1, 0, true});
    for (auto _ : state)
        model->runge_kutta();
}

// The compiled engine with range(1) threads (0: the default), as a user
// gets it: the default threshold and the busy-machine check on.
void nbody_threads_step(benchmark::State& state)
{
    std::unique_ptr<PhysicsModel> model = nbody_model(static_cast<int>(state.range(0)), 0,
                                                      {static_cast<int>(state.range(1)), 0, true});
    for (auto _ : state)
        model->runge_kutta();
}

// range(1) 1: every scan parallel on the default threads, however small the
// model; 0: the serial engine. Where the first starts to beat the second is
// the default threshold.
void nbody_forced_step(benchmark::State& state)
{
    std::unique_ptr<PhysicsModel> model =
        nbody_model(static_cast<int>(state.range(0)), 0, {state.range(1) ? 0 : 1, 1, false});
    for (auto _ : state)
        model->runge_kutta();
}

// A machine whose cores are all busy with other work: one spinning process
// per core, started before the row is measured and ended after it.
class Spinners {
public:
    Spinners()
    {
        long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                for (volatile unsigned long n = 0;; n = n + 1) {
                }
            }
            if (pid > 0)
                children.push_back(pid);
        }
        usleep(100000); // let the scheduler spread them
    }
    ~Spinners()
    {
        for (pid_t pid : children)
            kill(pid, SIGKILL);
        for (pid_t pid : children)
            waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> children;
};

void nbody_cpp_step(benchmark::State& state)
{
    HandWritten bodies(static_cast<int>(state.range(0)));
    bodies.prepare();
    for (auto _ : state)
        bodies.step();
}

void nbody_physicist_step(benchmark::State& state)
{
    Physicist bodies(static_cast<int>(state.range(0)));
    bodies.prepare();
    for (auto _ : state)
        bodies.step();
}

void nbody_muparser_step(benchmark::State& state)
{
    MuParserBodies bodies(static_cast<int>(state.range(0)));
    bodies.prepare();
    for (auto _ : state)
        bodies.step();
}

// The loaded machine, measured apart from Google Benchmark: with the
// spinners running, the hand-written C++, the serial engine and the engine
// on its default threads take turns, a few steps each, for `seconds`, so
// that all three meet the same load, which on a shared machine changes from
// second to second. Prints the mean time per step of each.
void measure_loaded(int n, double seconds)
{
    Spinners busy;
    HandWritten hand(n);
    hand.prepare();
    // The serial engine is the same engine kept below its threshold.
    std::unique_ptr<PhysicsModel> serial =
        nbody_model(n, 0, {0, std::numeric_limits<int>::max(), true});
    std::unique_ptr<PhysicsModel> parallel = nbody_model(n, 0);
    typedef std::chrono::steady_clock Clock;
    double spent[3] = {0, 0, 0};
    long steps = 0;
    const int block = 4;
    Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(seconds));
    for (int round = 0; Clock::now() < end; ++round) {
        for (int k = 0; k < 3; ++k) {
            int which = (round + k) % 3;
            Clock::time_point start = Clock::now();
            for (int i = 0; i < block; ++i) {
                if (which == 0) {
                    hand.step();
                    continue;
                }
                (which == 1 ? serial : parallel)->runge_kutta();
            }
            spent[which] += std::chrono::duration<double>(Clock::now() - start).count();
        }
        steps += block;
    }
    double ms[3];
    for (int k = 0; k < 3; ++k)
        ms[k] = spent[k] * 1e3 / steps;
    std::printf("N = %-4d C++ %8.3f  serial engine %8.3f  default threads %8.3f ms per step  "
                "(default / serial %5.2f, %ld steps each)\n",
                n, ms[0], ms[1], ms[2], ms[2] / ms[1], steps);
}

// ---------------------------------------------------------------------------
// Checks made before measuring: every engine gives the same bits.

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the model's states after `steps` steps equal the given bodies'.
bool same_states(PhysicsModel& model, const std::vector<Body>& bodies)
{
    std::size_t i = 0;
    for (Particle* p = model.headParticle; p; p = p->nextParticle, ++i) {
        const double P[3] = {p->x, p->y, p->z}, V[3] = {p->vx, p->vy, p->vz};
        for (int c = 0; c < 3; ++c)
            if (!same_bits(P[c], bodies[i].P[c]) || !same_bits(V[c], bodies[i].V[c]))
                return false;
    }
    return i == bodies.size();
}

bool same_models(PhysicsModel& a, PhysicsModel& b)
{
    Particle* p = a.headParticle;
    Particle* q = b.headParticle;
    for (; p && q; p = p->nextParticle, q = q->nextParticle) {
        const double P[6] = {p->x, p->y, p->z, p->vx, p->vy, p->vz};
        const double Q[6] = {q->x, q->y, q->z, q->vx, q->vy, q->vz};
        if (std::memcmp(P, Q, sizeof P) != 0)
            return false;
    }
    return !p && !q;
}

void check_agreement()
{
    FormulaSetup& s = setup();
    double r1 = 0, r2 = 0, r3 = 0, q1 = 0, q2 = 0, q3 = 0;
    s.f1.evaluate(s.single_mass, &r1);
    s.f2.evaluate(s.pair, &r2);
    s.f3.evaluate(s.single_k, &r3);
    s.model.evaluate_single(s.a, s.ma, s.weight, F1, &q1);
    s.model.evaluate_pair(s.a, s.ma, s.b, s.mb, s.gravity, F2, &q2);
    s.model.evaluate_single(s.a, s.ka, s.field, F3, &q3);
    bool formulas = same_bits(r1, q1) && same_bits(r2, q2) && same_bits(r3, q3) &&
                    same_bits(r1, s.cpp_f1()) && same_bits(r2, s.cpp_f2()) &&
                    same_bits(r3, s.cpp_f3());
    std::printf("F1, F2, F3: compiled, reference reader and C++ agree bit for bit: %s\n",
                formulas ? "yes" : "NO");
    const int steps = 20;
    std::unique_ptr<PhysicsModel> compiled = nbody_model(50, 0, {1, 0, true});
    std::unique_ptr<PhysicsModel> reference = nbody_model(50, 1, {1, 0, true});
    HandWritten hand(50);
    MuParserBodies mu(50);
    hand.prepare();
    mu.prepare();
    for (int i = 0; i < steps; ++i) {
        compiled->runge_kutta();
        reference->runge_kutta();
        hand.step();
        mu.step();
    }
    Physicist physicist(50);
    physicist.prepare();
    for (int i = 0; i < steps; ++i)
        physicist.step();
    bool compiled_cpp = same_states(*compiled, hand.bodies);
    std::printf("N-body (50 bodies, %d RK4 steps): compiled = reference reader: %s, "
                "compiled = C++: %s, compiled = physicist's C++: %s, muparser = C++: %s\n",
                steps, same_models(*compiled, *reference) ? "yes" : "NO",
                compiled_cpp ? "yes" : "NO",
                same_states(*compiled, physicist.bodies) ? "yes" : "NO",
                same_states(*compiled, mu.bodies) ? "yes" : "no (its own arithmetic)");
    for (int threads : {2, 4, 8, 0}) {
        std::unique_ptr<PhysicsModel> model = nbody_model(50, 0, {threads, 1, false});
        for (int i = 0; i < steps; ++i)
            model->runge_kutta();
        std::printf(
            "N-body (50 bodies, %d RK4 steps), every scan on %d threads: same as one thread: "
            "%s\n",
            steps, model->engine().threads(), same_models(*model, *compiled) ? "yes" : "NO");
    }
}

// ---------------------------------------------------------------------------
// Registration and the table of ratios

void register_all()
{
    FormulaSetup& s = setup();
    auto ns = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); };
    ns(benchmark::RegisterBenchmark("F1/compiled", compiled_eval, &s.f1, &s.single_mass));
    ns(benchmark::RegisterBenchmark("F1/cpp", cpp_eval, &FormulaSetup::cpp_f1));
    ns(benchmark::RegisterBenchmark("F1/muparser", muparser_eval, F1));
    ns(benchmark::RegisterBenchmark("F1/reference", reference_single, s.ma, s.weight, F1));
    ns(benchmark::RegisterBenchmark("F2/compiled", compiled_eval, &s.f2, &s.pair));
    ns(benchmark::RegisterBenchmark("F2/cpp", cpp_eval, &FormulaSetup::cpp_f2));
    ns(benchmark::RegisterBenchmark("F2/muparser", muparser_eval, F2));
    ns(benchmark::RegisterBenchmark("F2/reference", reference_pair));
    ns(benchmark::RegisterBenchmark("F3/compiled", compiled_eval, &s.f3, &s.single_k));
    ns(benchmark::RegisterBenchmark("F3/cpp", cpp_eval, &FormulaSetup::cpp_f3));
    ns(benchmark::RegisterBenchmark("F3/muparser", muparser_eval, F3_MUPARSER));
    ns(benchmark::RegisterBenchmark("F3/reference", reference_single, s.ka, s.field, F3));
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->Arg(10)->Arg(50)->Arg(200);
    };
    // The compiled engine and the two C++ rows also at 1,000 bodies.
    auto large = [&](benchmark::internal::Benchmark* b) {
        ms(b);
        b->Arg(1000);
    };
    large(benchmark::RegisterBenchmark("NBody/compiled", nbody_model_step, 0));
    large(benchmark::RegisterBenchmark("NBody/cpp", nbody_cpp_step));
    large(benchmark::RegisterBenchmark("NBody/physicist", nbody_physicist_step));
    ms(benchmark::RegisterBenchmark("NBody/muparser", nbody_muparser_step));
    ms(benchmark::RegisterBenchmark("NBody/reference", nbody_model_step, 1));
    for (int n : {10, 50, 200, 1000})
        for (int threads : {1, 2, 4, 8, 0})
            benchmark::RegisterBenchmark("Threads", nbody_threads_step)
                ->Unit(benchmark::kMillisecond)
                ->Args({n, threads});
    for (int n : {5, 7, 10, 15, 20, 30, 50})
        for (int parallel : {0, 1})
            benchmark::RegisterBenchmark("Forced", nbody_forced_step)
                ->Unit(benchmark::kMillisecond)
                ->Args({n, parallel});
}

// Keeps every run's time per iteration, by name, besides printing it. With
// repetitions the table takes the median, which a busy machine disturbs
// least.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            const std::string& args = r.run_name.args;
            times[r.run_name.function_name + (args.empty() ? "" : "/" + args)] =
                r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void print_row(const Collector& c, const std::string& row, const std::string& suffix,
               const char* unit)
{
    auto t = [&](const char* engine) {
        auto it = c.times.find(row + "/" + engine + suffix);
        return it == c.times.end() ? 0.0 : it->second;
    };
    double cpp = t("cpp");
    if (cpp <= 0)
        return;
    double physicist = t("physicist");
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    std::printf("%-12s %10.3f %10.3f %10.3f %10.3f %10.3f %s   %6.2fx %6.2fx %6.2fx %6.2fx\n",
                (row + suffix).c_str(), t("compiled"), cpp, physicist, t("muparser"),
                t("reference"), unit, ratio(t("compiled"), cpp), ratio(t("compiled"), physicist),
                ratio(t("muparser"), cpp), ratio(t("reference"), cpp));
}

void print_table(const Collector& c)
{
    std::printf("\n%-12s %10s %10s %10s %10s %10s      %7s %7s %7s %7s\n", "work", "compiled",
                "C++", "physicist", "muparser", "reference", "comp/C++", "comp/phy", "mu/C++",
                "ref/C++");
    print_row(c, "F1", "", "ns");
    print_row(c, "F2", "", "ns");
    print_row(c, "F3", "", "ns");
    for (const char* n : {"/10", "/50", "/200", "/1000"})
        print_row(c, "NBody", n, "ms");
}

double time_of(const Collector& c, const std::string& name)
{
    auto it = c.times.find(name);
    return it == c.times.end() ? 0.0 : it->second;
}

// The parallel engine: ms per RK4 step by number of threads, and how many
// times faster than the hand-written serial C++ (the same arithmetic) each
// is; then the steps per second on the default threads.
void print_threads_table(const Collector& c)
{
    std::printf("\nThreads (%u cores, default %d threads): ms per RK4 step, (C++ / engine)\n",
                std::thread::hardware_concurrency(), default_engine_threads());
    std::printf("%-6s %10s %18s %18s %18s %18s %18s %10s\n", "N", "C++", "1", "2", "4", "8",
                "default", "steps/s");
    for (int n : {10, 50, 200, 1000}) {
        double cpp = time_of(c, "NBody/cpp/" + std::to_string(n));
        std::printf("%-6d %10.3f", n, cpp);
        double best = 0;
        for (int threads : {1, 2, 4, 8, 0}) {
            double t = time_of(c, "Threads/" + std::to_string(n) + "/" + std::to_string(threads));
            std::printf(" %10.3f (%5.2fx)", t, t > 0 ? cpp / t : 0.0);
            if (threads == 0)
                best = t;
        }
        std::printf(" %10.1f\n", best > 0 ? 1e3 / best : 0.0);
    }
    std::printf("\nEvery scan parallel (default threads) against one thread, ms per step\n");
    for (int n : {5, 7, 10, 15, 20, 30, 50}) {
        double serial = time_of(c, "Forced/" + std::to_string(n) + "/0");
        double parallel = time_of(c, "Forced/" + std::to_string(n) + "/1");
        std::printf("N = %-4d pairs %-6d serial %8.4f  parallel %8.4f  (%5.2fx)\n", n,
                    n * (n - 1) / 2, serial, parallel, parallel > 0 ? serial / parallel : 0.0);
    }
}

// ---------------------------------------------------------------------------
// Large models: a model file of N particles loaded and stepped in a process
// of its own, so that its peak memory is its own.

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child's side: load `path`, make the preparation step and one RK4
// step on the default threads, print the figures.
int load_child(const char* path)
{
    auto start = std::chrono::steady_clock::now();
    PhysicsModel model;
    ModelFileHead head = {{0, 0, 100, 100}, {0, 0, 100, 100}};
    // The file is the benchmark's own: opened plainly.
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return 1;
    int status = read_model_file(file, model, &head);
    std::fclose(file);
    if (status != MODEL_FILE_READ)
        return 1;
    double load = seconds_since(start);
    auto stepping = std::chrono::steady_clock::now();
    // As RUN does: from the initial conditions the file gives.
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.reset();
    model.runge_kutta();
    model.runge_kutta();
    double step = seconds_since(stepping);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("load %7.3f s  preparation + one RK4 step %7.3f s  total %7.3f s  peak %7.1f MB"
                "  (t = %g)\n",
                load, step, load + step, usage.ru_maxrss / 1024.0, model.time_counter);
    return 0;
}

// Writes the model of `n` bodies (with the gravitation force or without any
// force) and measures it in a child.
void measure_large(int n, bool with_force)
{
    char dir[] = "/tmp/kinemax-bench-XXXXXX";
    if (!mkdtemp(dir))
        return;
    std::string path = std::string(dir) + "/large.kmx";
    {
        std::unique_ptr<PhysicsModel> model = nbody_model(n, 0, {0, 0, true}, false);
        if (!with_force)
            model->clear_forces();
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file)
            return;
        ModelFileHead head = {{0, 0, 400, 300}, {400, 0, 200, 300}};
        write_model_file(file, *model, head);
        std::fclose(file);
    }
    std::printf("N = %-7d %-10s ", n, with_force ? "one force" : "no force");
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        std::string arg = "--load_child=" + path;
        execl("/proc/self/exe", "formula_bench", arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("failed\n");
    std::remove(path.c_str());
    rmdir(dir);
}

// How long the match table takes to be rebuilt after a change of the lists
// (what the window waits for at the next step), at n bodies with one force.
void measure_rebuild(int n)
{
    std::unique_ptr<PhysicsModel> model = nbody_model(n, 0, {0, 0, true}, false);
    MatchTable table;
    table.update(model->headParticle, model->headField, model->headForce);
    const int rounds = 20;
    auto start = std::chrono::steady_clock::now();
    // A rename draws a new serial, which the table finds at its next use.
    for (int i = 0; i < rounds; ++i) {
        model->headParticle->set_name("body");
        table.update(model->headParticle, model->headField, model->headForce);
    }
    double rebuild = seconds_since(start) / rounds;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        table.update(model->headParticle, model->headField, model->headForce);
    double check = seconds_since(start) / rounds;
    std::printf("N = %-7d match table rebuilt in %8.1f us, checked unchanged in %8.1f us\n", n,
                rebuild * 1e6, check * 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--load_child=", 13) == 0)
            return load_child(argv[i] + 13);
    benchmark::Initialize(&argc, argv);
    // --loaded_seconds=S: how long each loaded-machine measurement runs (0
    // leaves them out); --large=0 leaves out the large models.
    double loaded_seconds = 4;
    bool large = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--loaded_seconds=", 17) == 0)
            loaded_seconds = std::atof(argv[i] + 17);
        if (std::strcmp(argv[i], "--large=0") == 0)
            large = false;
    }
    if (large) {
        // Before any thread exists, so that the children start clean.
        std::printf("Large models (a model file loaded, prepared and stepped once, in a "
                    "process of its own, default threads)\n");
        measure_large(10000, true);
        measure_large(100000, false);
        measure_rebuild(1000);
        measure_rebuild(100000);
        std::printf("\n");
    }
    check_agreement();
    register_all();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    print_table(collector);
    print_threads_table(collector);
    if (loaded_seconds > 0) {
        std::printf("\nLoaded machine (one spinning process per core, %ld cores)\n",
                    sysconf(_SC_NPROCESSORS_ONLN));
        // The large model takes longer per step; it gets longer to measure.
        measure_loaded(50, loaded_seconds);
        measure_loaded(200, 3 * loaded_seconds);
    }
    benchmark::Shutdown();
    return 0;
}
