// The three formulas of a force or a field compiled into one program that
// computes a subexpression they share once: every scan gives the reference
// reader's bits, its first error with the same message, and the components
// before that error applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/formcode.h"
#include "model/phymodel.h"
#include "modeltest.h"

namespace {

// Well-formed formulas over a small pool of shared pieces, so that the same
// subexpression comes up within a formula and across the three; now and
// then a piece that divides by zero for the values of the pool, or a faulty
// text.
class TripleGenerator {
public:
    explicit TripleGenerator(unsigned seed) : rng(seed) {}

    // Three formulas for the pair context (pair) or a field through "k".
    std::vector<std::string> next(bool pair)
    {
        std::vector<std::string> pool;
        for (int i = 0; i < 3; ++i)
            pool.push_back(expression(pair, 0));
        std::vector<std::string> texts;
        for (int c = 0; c < 3; ++c) {
            std::string t = pool[pick(3)];
            int more = pick(3);
            for (int i = 0; i < more; ++i)
                t = combine(t, pick(2) ? pool[pick(3)] : expression(pair, 1));
            if (pick(25) == 0)
                t += pick(2) ? "+" : "*(";
            if (pick(25) == 0)
                t += "+zz";
            texts.push_back(t);
        }
        return texts;
    }

private:
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    std::string leaf(bool pair)
    {
        static const char* const SINGLE[] = {"x", "y", "z",  "vx",   "fx", "fy",  "fz",
                                             "k", "t", "dt", "mass", "2",  "0.5", "0"};
        static const char* const PAIR[] = {"x1", "x2", "y1", "y2", "z1",  "z2", "vx1",
                                           "k1", "k2", "t",  "2",  "0.5", "0",  "3"};
        return pair ? PAIR[pick(14)] : SINGLE[pick(14)];
    }

    std::string combine(const std::string& a, const std::string& b)
    {
        static const char* const OPS[] = {"+", "-", "*", "/", "^"};
        return "(" + a + ")" + OPS[pick(5)] + "(" + b + ")";
    }

    std::string expression(bool pair, int depth)
    {
        if (depth > 2 || pick(4) == 0)
            return leaf(pair);
        switch (pick(9)) {
        case 0:
            return "sin(" + expression(pair, depth + 1) + ")";
        case 1:
            return "u(" + expression(pair, depth + 1) + ")";
        case 2:
            return "abs(" + expression(pair, depth + 1) + ")";
        case 3:
            return "-" + leaf(pair);
        case 4:
            return "(" + leaf(pair) + "-" + leaf(pair) + ")^2";
        default:
            return combine(expression(pair, depth + 1), expression(pair, depth + 1));
        }
    }

    std::mt19937 rng;
};

// The values a scan sees, from a pool with zeros of both signs, equal
// values, a non-number and an infinity, so that divisions by zero and odd
// arithmetic come up.
struct Values {
    double state[2][10]; // per particle: x, y, z, vx, vy, vz, fx, fy, fz, m
    double k[2];
    double t, dt;

    explicit Values(std::mt19937& rng)
    {
        static const double POOL[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      2.0,
                                      0.5,
                                      3.0,
                                      -2.5,
                                      7.25,
                                      1.0,
                                      2.0,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity()};
        auto v = [&]() { return POOL[rng() % std::size(POOL)]; };
        for (auto& s : state) {
            for (double& d : s)
                d = v();
            s[9] = rng() % 8 ? 1.5 + rng() % 3 : 0.0; // a mass, now and then 0
        }
        k[0] = v();
        k[1] = v();
        t = v();
        dt = v();
    }
};

// One model per engine: two particles with "k" and "mass", a field through
// "k" and a force through "k", each given three formulas.
struct OneScan {
    RecordingReporter reporter;
    PhysicsModel model;
    Particle* p[2];
    Force* field;
    Force* force;

    explicit OneScan(int reference)
    {
        model.set_reporter(&reporter);
        model.reference_reader = reference;
        for (int i = 0; i < 2; ++i) {
            p[i] = add_body(model, i ? "b" : "a", 1, {0, 0, 0}, {0, 0, 0});
            p[i]->add_quantity(new Quantity("k", 0));
        }
        field = add_field(model, "k", " ", " ", " ");
        force = add_pair_force(model, "k", " ", " ", " ");
    }

    void set(Force* which, const std::vector<std::string>& texts)
    {
        which->setFx(texts[0].c_str());
        which->setFy(texts[1].c_str());
        which->setFz(texts[2].c_str());
    }

    // force_scan from these values; its result, then what it left.
    struct Outcome {
        int ok;
        std::vector<double> accelerations;
        std::vector<std::string> messages;
        int bells;
        std::string out;
    };
    Outcome scan(const Values& v)
    {
        for (int i = 0; i < 2; ++i) {
            double* const fields[] = {&p[i]->xtemp,  &p[i]->ytemp,  &p[i]->ztemp, &p[i]->vxtemp,
                                      &p[i]->vytemp, &p[i]->vztemp, &p[i]->fx,    &p[i]->fy,
                                      &p[i]->fz,     &p[i]->m};
            for (int c = 0; c < 10; ++c)
                *fields[c] = v.state[i][c];
            p[i]->qp->value = v.k[i];
        }
        model.timetemp = v.t;
        model.dt = v.dt;
        reporter.messages.clear();
        reporter.bells = 0;
        testing::internal::CaptureStdout();
        Outcome o;
        o.ok = model.force_scan();
        o.out = testing::internal::GetCapturedStdout();
        for (Particle* q : p)
            o.accelerations.insert(o.accelerations.end(), {q->fx, q->fy, q->fz});
        o.messages = reporter.messages;
        o.bells = reporter.bells;
        return o;
    }
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

std::string joined(const std::vector<std::string>& texts)
{
    return "[" + texts[0] + "] [" + texts[1] + "] [" + texts[2] + "]";
}

// Both engines on the same formulas and values; true when they agree in
// everything a scan leaves.
bool agree(OneScan engines[2], const Values& v, const std::string& what)
{
    OneScan::Outcome c = engines[0].scan(v);
    OneScan::Outcome r = engines[1].scan(v);
    bool same = c.ok == r.ok && same_bits(c.accelerations, r.accelerations) &&
                c.messages == r.messages && c.bells == r.bells && c.out == r.out;
    EXPECT_TRUE(same) << what << ": compiled "
                      << (c.ok                 ? "ok"
                          : c.messages.empty() ? "?"
                                               : c.messages.back())
                      << ", reference "
                      << (r.ok                 ? "ok"
                          : r.messages.empty() ? "?"
                                               : r.messages.back());
    return same;
}

} // namespace

// Random triples as a field's and as a force's formulas, each in several
// value sets; the compiled program must share something in many of them,
// or the comparison would not be about sharing.
TEST(SharedSubexpressions, GeneratedTriplesScanAsTheReader)
{
    TripleGenerator gen(20270101);
    std::mt19937 rng(11);
    OneScan engines[2] = {OneScan(0), OneScan(1)};
    int bad = 0, sharing = 0, cases = 0;
    for (int i = 0; i < 3000 && bad < 10; ++i) {
        bool pair = i % 2;
        std::vector<std::string> texts = gen.next(pair);
        for (OneScan& e : engines) {
            e.set(pair ? e.force : e.field, texts);
            e.set(pair ? e.field : e.force, {"0", "0", "0"});
        }
        sharing += engines[0].model.headForce->code(1).saved() > 0 && pair;
        sharing += engines[0].model.headField->code(0).saved() > 0 && !pair;
        ++cases;
        for (int round = 0; round < 4; ++round) {
            Values v(rng);
            if (!agree(engines, v, (pair ? "force " : "field ") + joined(texts)))
                ++bad;
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(sharing, cases / 4);
}

// Chosen cases: a shared part that divides by zero, met first in the
// formula where the reader meets it; two formulas sharing a failing part;
// a field whose components read the acceleration that the ones before them
// changed; an error after a shared part. `applied` is how many components
// the failing scan applied to particle b (the one of the force's particle
// 2, the field's particle), or 3 with no error.
TEST(SharedSubexpressions, ChosenCases)
{
    struct Case {
        bool pair;
        const char* x;
        const char* y;
        const char* z;
        const char* message; // null: no error
        int applied;
    } cases[] = {
        {true, "1/(x1-x2)*2", "3+1/(x1-x2)", "1/(x1-x2)", "run time error divide by zero", 0},
        {true, "y2-y1", "(y2-y1)^2/(x1-x2)", "(y2-y1)^2/(x1-x2)", "run time error divide by zero",
         1},
        {true, "sin(1/(z1-z2))", "cos(1/(z1-z2))", "0", "run time error divide by zero", 0},
        {true, "sin(1/(z1-z3))", "cos(1/(z1-z3))", "0", "unknown variable z3", 0},
        {true, "(y2-y1)^3", "(y2-y1)^3+zz", "0", "unknown variable zz", 1},
        {true, "(y2-y1)^3*k1", "(y2-y1)^3*k2", "((y2-y1)^3*k2", "unbalanced parentheses", 2},
        {false, "(fx+1)^2", "(fx+1)^2", "(fx+1)^2", nullptr, 3},
        {false, "cos(fx)*(x-3)^2", "cos(fx)*(x-3)^2", "cos(fy)*(x-3)^2", nullptr, 3},
        {false, "(x-3)^2/(y-1)", "(x-3)^2/(y-1)+1/0", "0", "run time error divide by zero", 1},
    };
    // x1 = x2 and z1 = z2 for the divisions; distinct otherwise.
    std::mt19937 rng(3);
    Values v(rng);
    const double a[10] = {1.0, 0.5, 2.0, 0.25, 0, 0, 0.125, -0.5, 0.75, 2.0};
    const double b[10] = {1.0, 2.0, 2.0, -1.0, 0, 0, 0.5, 0.25, -0.25, 4.0};
    std::memcpy(v.state[0], a, sizeof a);
    std::memcpy(v.state[1], b, sizeof b);
    v.k[0] = 1.5;
    v.k[1] = -2.0;
    v.t = 0.25;
    v.dt = 0.01;
    for (const Case& c : cases) {
        std::vector<std::string> texts = {c.x, c.y, c.z};
        SCOPED_TRACE(joined(texts));
        OneScan engines[2] = {OneScan(0), OneScan(1)};
        for (OneScan& e : engines) {
            e.set(c.pair ? e.force : e.field, texts);
            e.set(c.pair ? e.field : e.force, {"0", "0", "0"});
        }
        ASSERT_TRUE(agree(engines, v, "chosen"));
        OneScan::Outcome o = engines[0].scan(v);
        EXPECT_EQ(o.ok, c.message ? 0 : 1);
        if (c.message) {
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_EQ(o.messages[0], c.message);
            EXPECT_EQ(o.bells, 1);
        }
        // Particle b is the head of the list: particle 1 of the pair is the
        // one nearer the head, so the force's particle 2 is a.
        // The scan starts from zero accelerations.
        Particle* gains = c.pair ? engines[0].p[0] : engines[0].p[1];
        const double now[3] = {gains->fx, gains->fy, gains->fz};
        for (int axis = c.applied; axis < 3; ++axis)
            EXPECT_EQ(now[axis], 0.0) << "axis " << axis << " was applied";
        for (int axis = 0; axis < c.applied && axis < 3; ++axis)
            EXPECT_NE(now[axis], 0.0) << "axis " << axis << " was not applied";
    }
}

// Gravitation's three formulas share their squares and the ^1.5 of their
// sum: four powers per pair instead of twelve, in one saved value read by
// the y and z formulas.
TEST(SharedSubexpressions, GravitationSharesItsDenominator)
{
    FormulaCode code;
    const char* const texts[3] = {"-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                                  "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                                  "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5"};
    code.compile(texts, 3, {1, "mass", "mass", 0});
    EXPECT_EQ(code.saved(), 1);
    FormulaCode alone;
    alone.compile(texts[1], {1, "mass", "mass", 0});
    // The y formula alone against its place in the program: the program's
    // y reads the saved denominator instead of computing it.
    Particle a("a"), b("b");
    a.xtemp = 1;
    a.ytemp = 2;
    a.ztemp = -1;
    b.xtemp = -0.5;
    b.ytemp = 0.25;
    b.ztemp = 3;
    Quantity qa("mass", 2), qb("mass", 5);
    double time = 0, step = 0.01;
    FormulaFrame frame = formula_frame(&time, &step, &a, &b, &qa, &qb);
    std::vector<double> work(code.work_size());
    double r[3], y = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(code.evaluate(i, frame, &r[i], work.data()), FORMULA_OK);
    ASSERT_EQ(alone.evaluate(frame, &y), FORMULA_OK);
    EXPECT_EQ(std::memcmp(&r[1], &y, sizeof y), 0);
    EXPECT_LT(code.size(), 3 * alone.size());
}

// The inverse-power shape of a pair force, which the compiled engine
// computes without its machine when the three products and differences are
// the same ones: every scan as the reader's, with the particles apart, on
// top of each other (the power is 0: divide by zero at x, nothing applied)
// and with values from the pool. Near misses of the shape go through the
// machine and must agree too.
TEST(SharedSubexpressions, CentralForceAsTheReader)
{
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        bool direct;
    } cases[] = {
        {"-k1*k2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5", true},
        {"-k2*x1*(vx2-vx1)/((vx2-vx1)^3+(vy2-vy1)^2+(vz1-vz2)^0.5)^0.5",
         "-k2*x1*(vy2-vy1)/((vx2-vx1)^3+(vy2-vy1)^2+(vz1-vz2)^0.5)^0.5",
         "-k2*x1*(vz1-vz2)/((vx2-vx1)^3+(vy2-vy1)^2+(vz1-vz2)^0.5)^0.5", true},
        {"-k1*k2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k2*k1*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5", false},
        {"-k1*k2*(x1-x2)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5", false},
        {"-k1*k2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
         "-k1*k2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^2", false},
    };
    std::mt19937 rng(19);
    for (const Case& c : cases) {
        std::vector<std::string> texts = {c.x, c.y, c.z};
        SCOPED_TRACE(joined(texts));
        OneScan engines[2] = {OneScan(0), OneScan(1)};
        for (OneScan& e : engines) {
            e.set(e.force, texts);
            e.set(e.field, {"0", "0", "0"});
        }
        EXPECT_EQ(engines[0].model.headForce->code(1).direct(), c.direct);
        Values v(rng);
        const double a[10] = {1.0, 0.5, 2.0, 0.25, -1, 3, 0, 0, 0, 2.0};
        const double b[10] = {-0.5, 2.0, 1.5, -1.0, 0.5, 2, 0, 0, 0, 4.0};
        std::memcpy(v.state[0], a, sizeof a);
        std::memcpy(v.state[1], b, sizeof b);
        v.k[0] = 1.5;
        v.k[1] = -2.0;
        OneScan::Outcome apart = engines[0].scan(v);
        EXPECT_EQ(apart.ok, 1);
        EXPECT_TRUE(agree(engines, v, "apart"));
        std::memcpy(v.state[1], a, 6 * sizeof a[0]);
        OneScan::Outcome together = engines[0].scan(v);
        EXPECT_EQ(together.ok, 0);
        EXPECT_EQ(engines[0].p[0]->fx, 0.0);
        EXPECT_TRUE(agree(engines, v, "together"));
        int bad = 0;
        for (int round = 0; round < 300 && bad < 5; ++round)
            bad += !agree(engines, Values(rng), "pool");
    }
}

// A sum of a great many terms, which the reader reads in a loop: the
// compiled program neither nests as deep (it would run out of stack) nor
// gives other bits, as a force's three formulas sharing their first terms.
TEST(SharedSubexpressions, LongChainsAsTheReader)
{
    std::string chain = "x2-x1";
    for (int i = 0; i < 200000; ++i)
        chain += i % 3 ? "+x2*0.5" : "-y1";
    std::vector<std::string> texts = {chain, chain + "*2", "(" + chain + ")^2"};
    OneScan engines[2] = {OneScan(0), OneScan(1)};
    for (OneScan& e : engines) {
        e.set(e.force, texts);
        e.set(e.field, {"0", "0", "0"});
    }
    std::mt19937 rng(5);
    Values v(rng);
    v.state[0][9] = v.state[1][9] = 2.0;
    EXPECT_TRUE(agree(engines, v, "long chains"));
}
