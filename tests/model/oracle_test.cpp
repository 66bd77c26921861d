// Every method against its arithmetic written out by hand, bit for bit and
// step after step, with both formula engines: a field that reads the
// position, the velocity, the time and the acceleration gathered so far, and
// a pair force, on two bodies; the adaptive method with a tolerance that
// makes it retry; and switches of method between steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeltest.h"

namespace {

// The field, per axis:  0-x*mass,  0-vy*0.5+fx,  t*mass.
const char* const FIELD[3] = {"0-x*mass", "0-vy*0.5+fx", "t*mass"};
// The force of particle 1 on particle 2:  x2-x1,  (y2-y1)*mass1,  0-vz2*mass2.
const char* const FORCE[3] = {"x2-x1", "(y2-y1)*mass1", "0-vz2*mass2"};

// P and V hold the accepted state; Ptemp and Vtemp are the point at which the forces are
// evaluated, and A gathers the acceleration there. Pt and Vt keep the start of an adaptive try, Ph
// and Vh its result by two half steps, DP and DV how far that lies from one full step.
struct Body {
    double P[3], V[3], Ptemp[3], Vtemp[3], A[3];
    double k1P[3], k2P[3], k3P[3], k4P[3], k1V[3], k2V[3], k3V[3], k4V[3];
    double Pt[3], Vt[3], Ph[3], Vh[3], DP[3], DV[3], scale[3];
    double m;
};

// The model's arithmetic for the two bodies; b[0] is the head of the list.
class Oracle {
public:
    Body b[2];
    double time_counter = 0, timetemp = 0, dt = 0.05, dt_max = 0.1, e = 1e-7;
    const double econ = 0.0006, safety = 0.9;
    double emax = 0;
    int start_flag = 1;

    // The first call only prepares: it evaluates the accelerations and moves neither bodies nor
    // time, so a schedule of 40 entries makes 39 real steps.
    void step(int method)
    {
        if (start_flag)
            return prepare(method);
        switch (method) {
        case METHOD_EULER:
            return euler();
        case METHOD_MODIFIED_EULER:
            return modified_euler();
        case METHOD_RUNGE_KUTTA:
            return runge_kutta();
        default:
            return adaptive();
        }
    }

private:
    // The x part must come first, because the y formula's fx is the A[0] just updated. For the
    // head body at the start, x gives -0.225 / 0.75 = -0.3, so y gives (-0.35 - 0.3) / 0.75, about
    // -0.867.
    void field(Body& p)
    {
        double r = 0.0 - p.Ptemp[0] * p.m;
        p.A[0] = r / p.m + p.A[0];
        r = (0.0 - p.Vtemp[1] * 0.5) + p.A[0];
        p.A[1] = r / p.m + p.A[1];
        r = timetemp * p.m;
        p.A[2] = r / p.m + p.A[2];
    }

    // One force acts on both bodies with opposite signs, each divided by its own mass. At the
    // start r[0] = -0.9 - 0.3 = -1.2, which adds -0.48 to p2 and +1.6 to p1.
    void force(Body& p1, Body& p2)
    {
        const double r[3] = {p2.Ptemp[0] - p1.Ptemp[0], (p2.Ptemp[1] - p1.Ptemp[1]) * p1.m,
                             0.0 - p2.Vtemp[2] * p2.m};
        for (int c = 0; c < 3; ++c) {
            p2.A[c] = r[c] / p2.m + p2.A[c];
            p1.A[c] = p1.A[c] - r[c] / p1.m;
        }
    }

    // Reads Ptemp, Vtemp and timetemp, so callers set those first. The fields run before the pair
    // force; the other way round, the pair's share would enter the fx that the y field reads.
    void force_scan()
    {
        for (Body& p : b)
            p.A[0] = p.A[1] = p.A[2] = 0;
        field(b[0]);
        field(b[1]);
        force(b[0], b[1]);
    }

    // Makes the accepted state the next evaluation point and stores its velocity as k1P, the
    // position slope that the following step starts with.
    void settle()
    {
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.Ptemp[c] = p.P[c];
                p.Vtemp[c] = p.V[c];
                p.k1P[c] = p.V[c];
            }
    }

    void prepare(int method)
    {
        // k1P is left alone here, since each adaptive try sets it through settle().
        if (method == METHOD_ADAPTIVE) {
            timetemp = time_counter;
            for (Body& p : b)
                for (int c = 0; c < 3; ++c) {
                    p.Ptemp[c] = p.P[c];
                    p.Vtemp[c] = p.V[c];
                }
        } else {
            settle();
            timetemp = time_counter;
        }
        force_scan();
        start_flag = 0;
    }

    void advance_time()
    {
        time_counter = dt + time_counter;
        timetemp = time_counter;
    }

    // k1P is a copy of the velocity at the start of the step, so the position moves with the old
    // velocity although V changes in the same loop.
    void euler()
    {
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k1V[c] = p.A[c];
                p.P[c] = p.k1P[c] * dt + p.P[c];
                p.V[c] = p.k1V[c] * dt + p.V[c];
            }
        settle();
        advance_time();
    }

    // Starts from P and V, not from the previous stage's point. The midpoint velocity goes to
    // next, where it serves as the following stage's position slope.
    void half(Body& p, int c, const double* kP, const double* kV, double* next)
    {
        p.Ptemp[c] = (kP[c] * 0.5) * dt + p.P[c];
        p.Vtemp[c] = (kV[c] * 0.5) * dt + p.V[c];
        next[c] = p.Vtemp[c];
    }

    // The first stage both methods share: accelerations at the start and the
    // state half a step on.
    void first_stage()
    {
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k1V[c] = p.A[c];
                half(p, c, p.k1P, p.k1V, p.k2P);
            }
        // Set before the next force_scan(), whose z field reads the time: from time 0 with dt 0.05
        // the midpoint is 0.025.
        timetemp = time_counter + dt * 0.5;
    }

    void modified_euler()
    {
        first_stage();
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k2V[c] = p.A[c];
                p.P[c] = p.k2P[c] * dt + p.P[c];
                p.V[c] = p.k2V[c] * dt + p.V[c];
            }
        settle();
        advance_time();
    }

    // Two slopes at the midpoint and one at the end join the first, weighted 1, 2, 2, 1. Only P
    // and V are advanced; the caller moves the time and settles.
    void stages()
    {
        // Multiplying by this rounded constant can differ in the last bit from dividing by 6,
        // which the comparison would show.
        const double sixth = 0.16666666666666666;
        first_stage();
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k2V[c] = p.A[c];
                half(p, c, p.k2P, p.k2V, p.k3P);
            }
        timetemp = time_counter + dt * 0.5;
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k3V[c] = p.A[c];
                p.Ptemp[c] = p.k3P[c] * dt + p.P[c];
                p.Vtemp[c] = p.k3V[c] * dt + p.V[c];
                p.k4P[c] = p.Vtemp[c];
            }
        timetemp = time_counter + dt;
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.k4V[c] = p.A[c];
                p.P[c] =
                    (((p.k1P[c] + p.k2P[c] * 2) + p.k3P[c] * 2) + p.k4P[c]) * sixth * dt + p.P[c];
                p.V[c] =
                    (((p.k1V[c] + p.k2V[c] * 2) + p.k3V[c] * 2) + p.k4V[c]) * sixth * dt + p.V[c];
            }
    }

    void runge_kutta()
    {
        stages();
        settle();
        advance_time();
    }

    void step_for_adaptive()
    {
        settle();
        timetemp = time_counter;
        stages();
    }

    // Runs two half steps, then one full step from the same start, and compares them. P, V and dt
    // end as they began, so a rejected try can simply be repeated; the result waits in Ph, Vh, DP
    // and DV.
    void adaptive_try()
    {
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.Pt[c] = p.P[c];
                p.Vt[c] = p.V[c];
            }
        dt = dt * 0.5;
        step_for_adaptive();
        // The second half step must see the later time. Adding and then subtracting dt may not
        // restore the last bit, so a saved copy of the time would not be equivalent.
        time_counter = dt + time_counter;
        step_for_adaptive();
        time_counter = time_counter - dt;
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.Ph[c] = p.P[c];
                p.Vh[c] = p.V[c];
                p.P[c] = p.Pt[c];
                p.V[c] = p.Vt[c];
            }
        dt = dt * 2;
        step_for_adaptive();
        emax = 0;
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.DP[c] = p.Ph[c] - p.P[c];
                p.DV[c] = p.Vh[c] - p.V[c];
                // Only velocity errors count. A zero scale is skipped to avoid dividing by it. A
                // difference of 2e-7 at scale 1 and e = 1e-7 gives 2, which is too large.
                if (p.scale[c] != 0)
                    emax = std::fmax(emax, std::fabs(p.DV[c] / (p.scale[c] * e)));
            }
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                p.P[c] = p.Pt[c];
                p.V[c] = p.Vt[c];
            }
    }

    void adaptive()
    {
        force_scan();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c)
                p.scale[c] = std::fabs(p.V[c]) + std::fabs(p.A[c] * dt);
        // The seed of 1.1 gets the loop started, and the division cancels the first shrink: 0.05
        // becomes about 0.0569, then 0.05 again for the first try, apart from rounding.
        emax = 1.1;
        dt = dt / (std::pow(emax, -0.25) * safety);
        while (emax > 1) {
            // After a failed try this shrinks the step by its error: emax = 16 gives 0.5 * 0.9 =
            // 0.45 of the old dt.
            dt = std::pow(emax, -0.25) * dt * safety;
            adaptive_try();
        }
        // Must precede the choice of the next dt below, as the time moves by the accepted step.
        advance_time();
        for (Body& p : b)
            for (int c = 0; c < 3; ++c) {
                // Halving the step cuts a fourth-order method's error about 16 times, so a
                // fifteenth of the difference estimates what remains in the half-step result.
                p.P[c] = p.Ph[c] + p.DP[c] / 15;
                p.Ptemp[c] = p.P[c];
                p.V[c] = p.Vh[c] + p.DV[c] / 15;
                p.Vtemp[c] = p.V[c];
            }
        // At the threshold the formula gives a factor of about 3.97, so the fixed 4 continues it
        // almost smoothly and also covers emax = 0, where the power would be infinite.
        if (emax > econ)
            dt = std::pow(emax, -0.2) * dt * safety;
        else
            dt = dt * 4;
        if (dt > dt_max)
            dt = dt_max;
    }
};

// Unlike ==, this tells 0 from -0 and accepts a NaN with the same bits.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The two bodies as the model holds them (the one added last is the head)
// and as the oracle holds them.
const double MASS[2] = {0.75, 2.5};
const double START_P[2][3] = {{0.3, -1.1, 0.25}, {-0.9, 0.4, 1.5}};
const double START_V[2][3] = {{0.2, 0.7, -0.35}, {-0.6, 0.05, 0.9}};

void build(PhysicsModel& model, Particle* p[2], Oracle& oracle)
{
    for (int i = 1; i >= 0; --i) {
        p[i] = add_body(model, i ? "tail" : "head", MASS[i],
                        {START_P[i][0], START_P[i][1], START_P[i][2]},
                        {START_V[i][0], START_V[i][1], START_V[i][2]});
        Body& o = oracle.b[i];
        // An adaptive preparation leaves k1P unset, yet differences() reads it after that first
        // step, so it needs a defined value.
        std::memset(&o, 0, sizeof o);
        o.m = MASS[i];
        for (int c = 0; c < 3; ++c) {
            o.P[c] = START_P[i][c];
            o.V[c] = START_V[i][c];
        }
    }
    add_field(model, "mass", FIELD[0], FIELD[1], FIELD[2]);
    add_pair_force(model, "mass", FORCE[0], FORCE[1], FORCE[2]);
    model.resetdt = oracle.dt;
    model.dt_max = oracle.dt_max;
    model.e = oracle.e;
    model.reset();
}

// An empty result means full agreement. The values are printed with six decimals, so a mismatch in
// the last bits can show the same number on both sides.
std::string differences(PhysicsModel& model, Particle* p[2], const Oracle& o)
{
    std::string out;
    auto check = [&out](const char* what, double got, double want) {
        if (!same_bits(got, want))
            out += std::string(what) + " " + std::to_string(got) + " != " + std::to_string(want) +
                   "; ";
    };
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) {
            ParticleAxis a = p[i]->axis(c);
            check("P", a.P, o.b[i].P[c]);
            check("V", a.V, o.b[i].V[c]);
            check("A", a.A, o.b[i].A[c]);
            check("Ptemp", a.Ptemp, o.b[i].Ptemp[c]);
            check("k1P", a.k1P, o.b[i].k1P[c]);
        }
    check("time", model.time_counter, o.time_counter);
    check("timetemp", model.timetemp, o.timetemp);
    check("dt", model.dt, o.dt);
    return out;
}

} // namespace

TEST(Oracle, EveryMethodBitForBitWithBothEngines)
{
    const int A = METHOD_ADAPTIVE, E = METHOD_EULER, M = METHOD_MODIFIED_EULER,
              R = METHOD_RUNGE_KUTTA;
    // The last schedule changes method between steps, testing the state that one method leaves for
    // the next.
    const std::vector<std::vector<int>> schedules = {
        std::vector<int>(40, E),
        std::vector<int>(40, M),
        std::vector<int>(40, R),
        std::vector<int>(40, A),
        {A, A, A, E, E, M, R, A, A, R, M, E, A, A, A, E, M, R},
    };
    for (int engine = 0; engine < 2; ++engine)
        for (std::size_t s = 0; s < schedules.size(); ++s) {
            RecordingReporter reporter;
            PhysicsModel model;
            model.set_reporter(&reporter);
            model.reference_reader = engine;
            Particle* p[2];
            Oracle oracle;
            build(model, p, oracle);
            int shaped = 0;
            for (std::size_t i = 0; i < schedules[s].size(); ++i) {
                model.integration_method = schedules[s][i];
                ASSERT_TRUE(model.oneMoreStep());
                oracle.step(schedules[s][i]);
                // Counts the steps after which the error, not the fixed fourfold growth, set the
                // next dt.
                if (schedules[s][i] == A && model.emax > model.econ)
                    ++shaped;
                ASSERT_EQ(differences(model, p, oracle), "")
                    << "engine " << engine << " schedule " << s << " step " << i;
            }
            EXPECT_TRUE(reporter.messages.empty());
            // Index 3 is the purely adaptive schedule, so reordering the list means changing this
            // too.
            if (s == 3) {
                EXPECT_GT(shaped, 0) << "the tolerance should shape the steps";
            }
        }
}
