// The compiled formulas against the reference reader: a generated corpus of
// formulas over the whole grammar, well-formed and malformed, evaluated in
// both contexts by both, bit for bit and error for error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "model/formcode.h"
#include "modeltest.h"
#include "serialparallel.h"

namespace {

// What may follow a complete expression, and the pieces that token soup and
// mutations are made of.
const char* const TAILS[] = {")", "2", "x y", "^3", "(", "$", "@x", ".5", "))"};
const char* const PIECES[] = {"+", "-", "*", "/",  "^",   "(", ")", "&", "#",
                              "!", "@", "$", "?",  ":",   "|", ".", ",", "=",
                              "_", "e", " ", "\t", "sin", "u", "1", "0", "x"};

// Random formulas. Most follow the grammar (with its quirks: chained
// powers, signs, function chains in and out of order, every number form),
// the rest are token soup and mutations of grammatical texts, so that every
// error is met at every depth.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : rng(seed) {}

    std::string next()
    {
        int kind = pick(10);
        if (kind < 6)
            return expression(0);
        if (kind < 8)
            return soup();
        return mutate(expression(0));
    }

private:
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    template <std::size_t N>
    const char* one_of(const char* const (&list)[N])
    {
        return list[pick(static_cast<int>(N))];
    }

    std::string gap()
    {
        static const char* const GAPS[] = {"", "", "", " ", "  ", "\t", " \t"};
        return one_of(GAPS);
    }

    std::string number()
    {
        static const char* const NUMBERS[] = {"0",         "1",
                                              "2",         "3",
                                              "10",        "0.5",
                                              "2.5",       "5.",
                                              "1.e1",      "2.5e3",
                                              "2.5e",      "2.5E2",
                                              "1e2e3",     "2x",
                                              "0x10",      "007",
                                              "1e400",     "1e-3",
                                              "0.0000001", "9.81",
                                              "1.5",       "3.14159265358979",
                                              "0.1",       "0.",
                                              "6e"};
        return one_of(NUMBERS);
    }

    // Now and then a word or number at or just past the longest token.
    std::string name()
    {
        if (pick(200) == 0)
            return std::string(179 + pick(3), pick(2) ? 'w' : '1');
        static const char* const NAMES[] = {
            "t",    "dt",  "x",   "y",     "z",     "fx",  "fy",  "fz",   "vx",  "vy", "vz",
            "mass", "k",   "x1",  "y1",    "z1",    "vx1", "vy1", "vz1",  "x2",  "y2", "z2",
            "vx2",  "vy2", "vz2", "mass1", "mass2", "k1",  "k2",  "Sin",  "X",   "q",  "mass3",
            "fx1",  "dt1", "y_0", "x.",    "t\t",   "vx3", "pi",  "sqrt", "own", "pi1"};
        return one_of(NAMES);
    }

    std::string primitive(int depth)
    {
        int kind = pick(10);
        if (kind < 4)
            return number();
        if (kind < 8 || depth > 4)
            return name();
        std::string close = pick(12) == 0 ? "" : ")";
        return "(" + gap() + expression(depth + 1) + gap() + close;
    }

    // Function words in the order of the levels, sometimes out of order, and
    // sometimes the operator characters themselves.
    std::string functions()
    {
        static const char* const WORDS[] = {"cos", "u", "exp", "sin", "tan", "ln", "log", "abs"};
        static const char* const TYPED[] = {"&", "#", "!", "@", "$", "?", ":", "|", "Cos", "SIN"};
        std::string out;
        int level = 0;
        while (pick(3) == 0 && level < 8) {
            if (pick(12) == 0) {
                out += "sqrt ";
            } else if (pick(15) == 0) {
                out += one_of(TYPED);
            } else {
                level = pick(4) == 0 ? pick(8) : level + pick(8 - level);
                out += WORDS[level];
                ++level;
                out += pick(3) == 0 ? "" : " ";
            }
            out += gap();
        }
        return out;
    }

    std::string factor(int depth)
    {
        std::string minus = pick(5) == 0 ? (pick(8) == 0 ? "--" : "-") : "";
        if (pick(40) == 0)
            minus = "+";
        return minus + functions() + primitive(depth);
    }

    std::string power(int depth)
    {
        std::string out = factor(depth);
        while (pick(5) == 0)
            out += gap() + "^" + gap() + factor(depth);
        return out;
    }

    std::string term(int depth)
    {
        std::string out = power(depth);
        while (pick(3) == 0)
            out += gap() + (pick(2) ? "*" : "/") + gap() + power(depth);
        return out;
    }

    std::string expression(int depth)
    {
        std::string out = gap() + term(depth);
        while (pick(3) == 0)
            out += gap() + (pick(2) ? "+" : "-") + gap() + term(depth);
        if (pick(10) == 0)
            out += gap() + one_of(TAILS);
        return out;
    }

    std::string soup()
    {
        std::string out;
        int n = pick(8);
        for (int i = 0; i < n; ++i) {
            int kind = pick(6);
            if (kind == 0)
                out += number();
            else if (kind == 1)
                out += name();
            else
                out += one_of(PIECES);
            out += gap();
        }
        return out;
    }

    std::string mutate(std::string text)
    {
        if (text.empty())
            return text;
        std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
        switch (pick(3)) {
        case 0:
            text.erase(at, 1);
            break;
        case 1:
            text.insert(at, one_of(PIECES));
            break;
        default:
            text[at] = one_of(PIECES)[0];
            break;
        }
        return text;
    }

    std::mt19937 rng;
};

// The messages the model reports for each error number.
std::string message_of(int error, const char* word)
{
    static const char* const MESSAGES[] = {
        "syntax error",           "unbalanced parentheses",
        "no expression present",  "run time error divide by zero",
        "unknown variable ",      "word too long in formula",
        "quantity name too long",
    };
    std::string m = MESSAGES[error];
    if (error == ERROR_UNKNOWN_VARIABLE)
        m += word;
    return m;
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One evaluation context: a model with two particles and their quantities,
// evaluated by the reference reader through the model's entry points and by
// the compiled code on a frame of the same storage.
class Differential : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        a = add_body(model, "a", 2.0, {0, 0, 0}, {0, 0, 0});
        b = add_body(model, "b", 3.0, {0, 0, 0}, {0, 0, 0});
        // Quantities a graph reads by name (pi before the constant; sqrt is
        // the function there whatever the particle has).
        for (const char* name : {"own", "pi", "sqrt"})
            a->add_quantity(new Quantity(name, 0));
    }

    // Gives every variable of both contexts a value from a pool that holds
    // zeros of both signs, equal values, non-numbers and infinities, so that
    // divisions by zero and odd arithmetic come up.
    void fill(std::mt19937& rng)
    {
        static const double POOL[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      2.0,
                                      0.5,
                                      3.0,
                                      -2.5,
                                      1e-300,
                                      1e300,
                                      0.1,
                                      7.25,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      1.0,
                                      2.0};
        auto v = [&]() { return POOL[rng() % std::size(POOL)]; };
        for (Particle* p : {a, b}) {
            p->xtemp = v();
            p->ytemp = v();
            p->ztemp = v();
            p->vxtemp = v();
            p->vytemp = v();
            p->vztemp = v();
            p->fx = v();
            p->fy = v();
            p->fz = v();
            p->m = v();
        }
        model.timetemp = v();
        model.dt = v();
        ka.value = la.value = ma.value = xa.value = v();
        kb.value = lb.value = xb.value = v();
        for (Quantity* q = a->qp; q; q = q->nextQuantity)
            if (!same_name(q->name, "mass"))
                q->value = v();
    }

    struct Outcome {
        int ok;
        double value;
        std::vector<std::string> messages;
    };

    Outcome reference(const std::string& text, int pair, Force* owner, Quantity* q1, Quantity* q2)
    {
        reporter.messages.clear();
        Outcome o{0, 0, {}};
        if (pair)
            o.ok = model.evaluate_pair(a, q1, b, q2, owner, text.c_str(), &o.value);
        else
            o.ok = model.evaluate_single(a, q1, owner, text.c_str(), &o.value);
        o.messages = reporter.messages;
        return o;
    }

    Outcome compiled(const FormulaCode& code, int pair, Quantity* q1, Quantity* q2)
    {
        FormulaFrame frame;
        frame.base[BASE_TIME] = reinterpret_cast<const char*>(&model.timetemp);
        frame.base[BASE_STEP] = reinterpret_cast<const char*>(&model.dt);
        frame.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(a);
        frame.base[BASE_PARTICLE2] = reinterpret_cast<const char*>(pair ? b : nullptr);
        frame.base[BASE_QUANTITY1] = reinterpret_cast<const char*>(q1 ? &q1->value : nullptr);
        frame.base[BASE_QUANTITY2] = reinterpret_cast<const char*>(q2 ? &q2->value : nullptr);
        frame.base[BASE_TEMPS] = nullptr;
        Outcome o{0, 0, {}};
        int error = code.evaluate(frame, &o.value);
        o.ok = error == FORMULA_OK;
        if (!o.ok)
            o.messages.push_back(message_of(error, code.error_word()));
        return o;
    }

    // The contexts a formula is tried in: a field through "k", a graph (no
    // field), a force through "k", a force through an overlong name, and
    // quantities named like built-in variables: a field through "mass", and
    // a field and a force through "x".
    struct Setting {
        int pair;
        Force* owner;
        Quantity* q1;
        Quantity* q2;
    };

    // The same as a graph's formula through the model's compiled path, which
    // reports through the model (bell and message) and resets it on an error;
    // the values are then filled in again from `values`.
    int through_graph(const std::string& text, std::mt19937 values, const Outcome& expected)
    {
        Graph g("g");
        g.set_graph_form_y(text.c_str());
        reporter.messages.clear();
        reporter.bells = 0;
        double v = 0;
        int ok = model.evaluate_graph_y(a, &g, &v);
        bool same = ok == expected.ok && reporter.messages == expected.messages &&
                    reporter.bells == static_cast<int>(expected.messages.size()) &&
                    (!ok || same_bits(v, expected.value));
        EXPECT_TRUE(same) << "formula [" << text << "] as a graph";
        fill(values);
        return !same;
    }

    // Evaluates `text` both ways in every context and value set; returns the
    // number of disagreements (each one is also reported as a failure) and
    // marks the errors met in `seen`.
    int compare(const std::string& text, std::mt19937& rng, std::vector<int>& seen)
    {
        const Setting settings[] = {{0, &field, &ka, nullptr},     {0, nullptr, nullptr, nullptr},
                                    {1, &field, &ka, &kb},         {1, &longname, &la, &lb},
                                    {0, &massfield, &ma, nullptr}, {0, &xfield, &xa, nullptr},
                                    {1, &xfield, &xa, &xb}};
        int bad = 0;
        for (const Setting& s : settings)
            for (int round = 0; round < 3; ++round) {
                std::mt19937 values = rng;
                fill(rng);
                const char* qname = s.owner ? s.owner->get_quantity() : nullptr;
                FormulaCode code;
                code.compile(text.c_str(), {s.pair, qname, s.pair ? qname : nullptr, !s.owner});
                // The compiled code first: an error of the reader resets the model.
                Outcome c = compiled(code, s.pair, s.q1, s.q2);
                if (!s.owner)
                    bad += through_graph(text, values, c);
                Outcome r = reference(text, s.pair, s.owner, s.q1, s.q2);
                for (int e = 0; e < 7; ++e)
                    if (!r.ok && r.messages.size() == 1 &&
                        r.messages[0].rfind(message_of(e, ""), 0) == 0)
                        ++seen[e];
                seen[7] += r.ok;
                if (r.ok == c.ok && r.messages == c.messages &&
                    (!r.ok || same_bits(r.value, c.value)))
                    continue;
                ++bad;
                ADD_FAILURE() << "formula [" << text << "] pair " << s.pair << " quantity "
                              << (qname ? qname : "(none)") << ": reference "
                              << (r.ok ? std::to_string(r.value) : r.messages.back())
                              << ", compiled "
                              << (c.ok ? std::to_string(c.value) : c.messages.back());
            }
        return bad;
    }

    RecordingReporter reporter;
    PhysicsModel model;
    Particle* a = nullptr;
    Particle* b = nullptr;
    Force field{"field", "k", " ", " ", " "};
    Force longname{"long", std::string(79, 'q').c_str(), " ", " ", " "};
    Force massfield{"weight", "mass", " ", " ", " "};
    Force xfield{"xs", "x", " ", " ", " "};
    Quantity ka{"k", 0}, kb{"k", 0};
    Quantity ma{"mass", 0}, xa{"x", 0}, xb{"x", 0};
    Quantity la{std::string(79, 'q').c_str(), 0}, lb{std::string(79, 'q').c_str(), 0};
};

} // namespace

TEST_F(Differential, GeneratedCorpus)
{
    FormulaGenerator gen(20261222);
    std::mt19937 rng(7);
    // How often each error (0 ... 6) and success (7) came up.
    std::vector<int> seen(8, 0);
    int bad = 0;
    for (int i = 0; i < 20000 && bad < 20; ++i)
        bad += compare(gen.next(), rng, seen);
    // Nesting far deeper than any formula typed by hand.
    std::string deep;
    for (int i = 0; i < 400; ++i)
        deep += "(x+";
    deep += "1/vz";
    for (int i = 0; i < 400; ++i)
        deep += ")";
    bad += compare(deep, rng, seen);
    bad += compare(deep.substr(0, deep.size() - 1), rng, seen);
    EXPECT_EQ(bad, 0);
    for (int e = 0; e < 8; ++e)
        EXPECT_GT(seen[e], 0) << "outcome " << e << " never met";
}

// Parentheses nested to the limit are read by both engines; the one past
// it is a syntax error in both, after a division by zero met earlier and
// before any error later in the text. Ten thousand deep once ran the
// compiler's stack out (found by the formula fuzzer).
TEST_F(Differential, NestingLimit)
{
    auto nested = [](int depth, const std::string& inner) {
        return std::string(depth, '(') + inner + std::string(depth, ')');
    };
    const std::string texts[] = {nested(MAX_FORMULA_NESTING, "x+1/vz"),
                                 nested(MAX_FORMULA_NESTING + 1, "x"),
                                 "1/0+" + nested(MAX_FORMULA_NESTING + 1, "x"),
                                 nested(MAX_FORMULA_NESTING + 1, "1/0"),
                                 nested(MAX_FORMULA_NESTING + 1, "x") + "$",
                                 nested(10000, "x"),
                                 "2*" + std::string(100000, '(')};
    std::mt19937 rng(5);
    std::vector<int> seen(8, 0);
    for (const std::string& text : texts)
        EXPECT_EQ(compare(text, rng, seen), 0) << text.size() << " characters";
    EXPECT_GT(seen[ERROR_SYNTAX], 0);
    EXPECT_GT(seen[ERROR_DIVIDE_BY_ZERO], 0);
    EXPECT_GT(seen[7], 0);
}

// Formulas that meet each fused instruction form, compared like the corpus.
TEST_F(Differential, FusedForms)
{
    const char* const formulas[] = {
        "(x2-x1)^2",   "(x-y)^0.5",  "(x+y)^-1",   "1+(x-vx)^2*3", "(x-y)^2^3", "(t-dt)^(1/0)",
        "2*(x1+x2)^3", "-x",         "-x*y",       "x-(-y)",       "(-x)^2",    "x/(-y)",
        "x*2-3",       "3-x*2",      "x/y/z",      "1/x",          "x/0",       "2^x",
        "0",           "-9.81*mass", "mass*-9.81", "k*x-k",        "x-1/0",     "(x-y)^k"};
    std::mt19937 rng(3);
    std::vector<int> seen(8, 0);
    for (const char* f : formulas)
        for (int round = 0; round < 8; ++round)
            EXPECT_EQ(compare(f, rng, seen), 0) << f;
}

// The moment of each error: a division by zero that the reader meets before
// an error of the text is the one reported, and the other way round.
TEST_F(Differential, ErrorOrder)
{
    struct Case {
        const char* formula;
        const char* message;
    } cases[] = {
        {"1/0+", "run time error divide by zero"},
        {"1/0 $", "run time error divide by zero"},
        {"1/(x-x)*@", "run time error divide by zero"},
        {"x/0*qq", "run time error divide by zero"},
        {"(1/0", "run time error divide by zero"},
        {"2^(1/0)-", "run time error divide by zero"},
        {"qq/0", "unknown variable qq"},
        {"1/(0+", "syntax error"},
        {"1+(2/0 ww", "run time error divide by zero"},
        {"1/(0 ww", "unbalanced parentheses"},
    };
    std::string overlong = "1/0 " + std::string(180, 'w');
    std::mt19937 rng(1);
    for (const Case& c : cases) {
        fill(rng);
        a->xtemp = 1;
        FormulaCode code;
        code.compile(c.formula, {0, "k", nullptr, 0});
        Outcome compiled_outcome = compiled(code, 0, &ka, nullptr);
        Outcome r = reference(c.formula, 0, &field, &ka, nullptr);
        ASSERT_EQ(r.messages.size(), 1u) << c.formula;
        EXPECT_EQ(r.messages[0], c.message) << c.formula;
        EXPECT_EQ(compiled_outcome.messages, r.messages) << c.formula;
    }
    FormulaCode code;
    code.compile(overlong.c_str(), {0, "k", nullptr, 0});
    EXPECT_EQ(compiled(code, 0, &ka, nullptr).messages,
              reference(overlong, 0, &field, &ka, nullptr).messages);
}

// A compiled formula reads only the storage its variables name: constant
// formulas need no frame at all, and a formula of the particle needs no time.
TEST(CompiledForm, ReadsOnlyTheStorageItNames)
{
    struct Case {
        const char* formula;
        bool particle; // the frame holds the particle, nothing else
        double expected;
    } cases[] = {
        {"2.5", false, 2.5},
        {"-3", false, -3.0},
        {"2*3", false, 6.0},
        {"1e2e3", false, 100},
        {"x", true, 0.25},
        {"-x", true, -0.25},
        {"x*2", true, 0.5},
        {"2-mass", true, 2.0 - 4.0},
        {"x^2+1", true, std::pow(0.25, 2.0) + 1},
    };
    Particle p("p");
    p.xtemp = 0.25;
    p.m = 4;
    for (const Case& c : cases) {
        FormulaFrame frame;
        std::memset(&frame, 0, sizeof frame);
        if (c.particle)
            frame.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(&p);
        FormulaCode code;
        code.compile(c.formula, {0, nullptr, nullptr, 0});
        double r = 0;
        ASSERT_EQ(code.evaluate(frame, &r), FORMULA_OK) << c.formula;
        EXPECT_EQ(r, c.expected) << c.formula;
    }
}

// ---------------------------------------------------------------------------
// Trajectories: the same models stepped by both engines, every method,
// compared after every step, bit for bit, with the same reports.

namespace {

// Representative models. Each builder makes the same model in any
// PhysicsModel.
void gravitation(PhysicsModel& m)
{
    const Vec3 pos[] = {{0, 0, 0}, {5, 0, 0}, {-4, 3, 1}, {1, -6, 2}, {3, 3, -3}, {-2, -2, 4}};
    const Vec3 vel[] = {{0, 0, 0},      {0, 1, 0},   {0.5, 0, -0.2},
                        {-0.3, 0.2, 0}, {0, 0, 0.4}, {0.1, 0.1, 0}};
    for (int i = 0; i < 6; ++i)
        add_body(m, "body", 1.0 + i * 0.5, pos[i], vel[i]);
    add_pair_force(m, "mass", "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5");
}

// A chain of springs through the quantity "k", on particles that carry it;
// one particle without it moves freely.
void springs(PhysicsModel& m)
{
    for (int i = 0; i < 4; ++i) {
        Particle* p = add_body(m, "link", 1.0, {i * 1.2, 0.1 * i, 0}, {0, 0, 0.05 * i});
        p->add_quantity(new Quantity("k", 2.0 + i));
    }
    add_body(m, "free", 2.0, {0, 5, 0}, {1, 0, 0});
    add_pair_force(m, "k", "k1*k2*(x2-x1-1.2)*0.1", "k1*k2*(y2-y1)*0.1", "-(z2-z1)*0.05");
}

// A damped oscillator under gravity, and a second field that reads the
// acceleration gathered so far.
void damped(PhysicsModel& m)
{
    add_body(m, "bob", 0.5, {1, 0, 0}, {0, 2, 0});
    add_body(m, "weight", 2.0, {-1, 1, 0}, {0, 0, 1});
    add_field(m, "mass", "-4*x-0.3*vx*mass", "-9.81*mass", "0");
    add_field(m, "mass", "0.1*fy", "-0.2*vy", "-z-0.1*fx");
}

// Quantities, the unit step, abs, ln, log, exp, sin, cos and powers, time
// and the step, with a field whose quantity two particles carry twice.
void functions(PhysicsModel& m)
{
    Particle* a = add_body(m, "a", 1.0, {0.5, -0.5, 1}, {0.2, 0.1, -0.1});
    a->add_quantity(new Quantity("charge", 1.5));
    Particle* b = add_body(m, "b", 3.0, {-1, 2, 0.3}, {0, -0.4, 0.2});
    b->add_quantity(new Quantity("charge", -0.5));
    b->add_quantity(new Quantity("charge", 0.25));
    add_field(m, "charge", "charge*u(x)*abs(vy)-ln(1+abs x)", "-charge*sin t*0.5+exp(-abs(y))+dt",
              "cos(z)*log(2+abs vz)/(1+t)-z^3*0.01");
    add_pair_force(m, "charge", "charge1*charge2*u(x2-x1)*0.1", "-(y2-y1)^2*0.01*charge2",
                   "abs(z2-z1)^0.5*charge1*0.01");
}

// A field that divides by zero once t reaches 0.2.
void failing(PhysicsModel& m)
{
    add_body(m, "p", 1.0, {0, 0, 0}, {1, 0, 0});
    add_field(m, "mass", "1/u(0.2-t)", "0", "sin x");
}

struct Engines {
    RecordingReporter reporter[2];
    PhysicsModel model[2];
    Engines(void (*build)(PhysicsModel&), int method)
    {
        for (int e = 0; e < 2; ++e) {
            model[e].set_reporter(&reporter[e]);
            model[e].reference_reader = e;
            build(model[e]);
            model[e].integration_method = method;
            model[e].reset();
            model[e].simulation_stage = STAGE_RUNNING;
        }
    }
    // Steps both; false (with a failure) at the first difference.
    bool step(int i)
    {
        int r0 = model[0].oneMoreStep();
        int r1 = model[1].oneMoreStep();
        bool same = r0 == r1 && same_model(model[0], model[1]) &&
                    reporter[0].messages == reporter[1].messages &&
                    reporter[0].bells == reporter[1].bells &&
                    reporter[0].notes == reporter[1].notes;
        EXPECT_TRUE(same) << "step " << i;
        return same;
    }
};

const int METHODS[] = {METHOD_EULER, METHOD_MODIFIED_EULER, METHOD_RUNGE_KUTTA, METHOD_ADAPTIVE};

} // namespace

TEST(Trajectories, BothEnginesStepForStep)
{
    struct Model {
        const char* name;
        void (*build)(PhysicsModel&);
    } models[] = {{"gravitation", gravitation},
                  {"springs", springs},
                  {"damped", damped},
                  {"functions", functions},
                  {"failing", failing}};
    for (const Model& m : models)
        for (int method : METHODS) {
            SCOPED_TRACE(std::string(m.name) + ", method " + std::to_string(method));
            Engines e(m.build, method);
            for (int i = 0; i < 300 && e.step(i); ++i) {
            }
        }
}

// The failing model stops both engines at the same step, reset, with one
// report each.
TEST(Trajectories, ErrorAtTheSameStep)
{
    Engines e(failing, METHOD_RUNGE_KUTTA);
    int steps = 0;
    while (e.model[0].simulation_stage == STAGE_RUNNING && steps < 100 && e.step(steps))
        ++steps;
    EXPECT_EQ(e.model[0].simulation_stage, STAGE_STOPPED);
    EXPECT_GT(steps, 10);
    ASSERT_EQ(e.reporter[0].messages.size(), 1u);
    EXPECT_EQ(e.reporter[0].messages[0], "run time error divide by zero");
}

// A particle linked at the head without the model's help, as a careless
// caller might; the match table notices it all the same.
void link_by_hand(PhysicsModel& m)
{
    Particle* p = new Particle("by hand");
    p->qp = new Quantity("mass", 1);
    p->resetx = p->x = 0.5;
    p->nextParticle = m.headParticle;
    m.headParticle = p;
}

// The force acts through "mass" from now on, with formulas of that name.
void through_mass(PhysicsModel& m)
{
    Force* force = m.headForce;
    force->setFx("mass1*mass2*(x2-x1)*0.01");
    force->setFy("0");
    force->setFz("-(z2-z1)*0.01");
    force->setQuantity("mass");
}

// Changes between steps reach the compiled engine at the next step: new
// formula texts, a force's new quantity, particles and quantities added and
// removed.
TEST(Trajectories, ChangesTakeEffectAtTheNextStep)
{
    for (int method : METHODS) {
        SCOPED_TRACE("method " + std::to_string(method));
        Engines e(springs, method);
        auto each = [&](void (*change)(PhysicsModel&)) {
            for (PhysicsModel& m : e.model)
                change(m);
        };
        for (int i = 0; i < 120 && e.step(i); ++i) {
            ASSERT_TRUE(e.reporter[0].messages.empty()) << "step " << i;
            switch (i) {
            case 10:
                each([](PhysicsModel& m) { m.headForce->setFx("k1*k2*(x2-x1-1)*0.2"); });
                break;
            case 20:
                each([](PhysicsModel& m) { m.headParticle->add_quantity(new Quantity("k", 1)); });
                break;
            case 30:
                each([](PhysicsModel& m) {
                    add_body(m, "late", 1, {0, 0, 2}, {0, 0, 0})
                        ->add_quantity(new Quantity("k", 4));
                });
                break;
            case 40:
                each([](PhysicsModel& m) { m.headParticle->nextParticle->remove_quantity("k"); });
                break;
            case 50:
                each(through_mass);
                break;
            case 60:
                each([](PhysicsModel& m) { add_field(m, "k", "0", "-k", "t"); });
                break;
            case 70:
                each([](PhysicsModel& m) { m.remove_particle("late"); });
                break;
            case 80:
                each([](PhysicsModel& m) {
                    m.headField->setFy("-mass*2");
                    m.headField->setQuantity("mass");
                });
                break;
            case 90:
                each(link_by_hand);
                break;
            case 100:
                each([](PhysicsModel& m) { m.remove_field("field"); });
                break;
            case 110:
                each([](PhysicsModel& m) { m.clear_forces(); });
                break;
            }
        }
    }
}

// The quantity dialog's steps done by hand: a particle's first quantity is
// unlinked and destroyed, and a quantity of another name is linked at the
// head. Made in the same storage, it has the old one's address, which a
// check of addresses alone would take for the old quantity (the compiled
// engine went on applying the springs to it); made anew, the allocator often
// gives the same address too. Renaming through set_name is the same change
// done properly.
void replace_in_place(Particle* p)
{
    Quantity* old = p->qp;
    p->qp = old->nextQuantity;
    old->~Quantity();
    Quantity* q = new (old) Quantity("j", 3.0);
    q->nextQuantity = p->qp;
    p->qp = q;
}

void replace_anew(Particle* p)
{
    Quantity* old = p->qp;
    p->qp = old->nextQuantity;
    delete old;
    Quantity* q = new Quantity("j", 3.0);
    q->nextQuantity = p->qp;
    p->qp = q;
}

void rename_first(Particle* p)
{
    p->qp->set_name("j");
}

TEST(Trajectories, QuantityReplacedBehindTheModelsBack)
{
    struct Change {
        const char* name;
        void (*apply)(Particle*);
    } changes[] = {
        {"in place", replace_in_place}, {"anew", replace_anew}, {"renamed", rename_first}};
    for (const Change& c : changes)
        for (int method : METHODS) {
            SCOPED_TRACE(std::string(c.name) + ", method " + std::to_string(method));
            Engines e(springs, method);
            // The head particle is the last link of the chain; its first
            // quantity is "k".
            for (PhysicsModel& m : e.model)
                ASSERT_TRUE(same_name(m.headParticle->nextParticle->qp->name, "k"));
            for (int i = 0; i < 40 && e.step(i); ++i)
                if (i == 10)
                    for (PhysicsModel& m : e.model)
                        c.apply(m.headParticle->nextParticle);
            EXPECT_TRUE(e.reporter[0].messages.empty());
        }
}

// Graph formulas: the same values and errors from both engines, and a new
// text is used at once.
TEST(Trajectories, GraphFormulas)
{
    Engines e(functions, METHOD_RUNGE_KUTTA);
    for (int i = 0; i < 5; ++i)
        e.step(i);
    const char* forms[] = {"x*vx+t", "sin(y)^2", "charge", "mass*fx", "dt/(z-z)", "(x"};
    Graph g0("g"), g1("g");
    Graph* graphs[2] = {&g0, &g1};
    for (const char* y : forms)
        for (const char* x : forms) {
            double out[2][2];
            int ok[2][2];
            for (int k = 0; k < 2; ++k) {
                graphs[k]->set_graph_form_y(y);
                graphs[k]->set_graph_form_x(x);
                PhysicsModel& m = e.model[k];
                ok[k][0] = m.evaluate_graph_y(m.headParticle, graphs[k], &out[k][0]);
                ok[k][1] = m.evaluate_graph_x(m.headParticle, graphs[k], &out[k][1]);
            }
            EXPECT_EQ(ok[0][0], ok[1][0]) << y;
            EXPECT_EQ(ok[0][1], ok[1][1]) << x;
            if (ok[0][0] && ok[1][0]) {
                EXPECT_TRUE(same_bits(out[0][0], out[1][0])) << y;
            }
            if (ok[0][1] && ok[1][1]) {
                EXPECT_TRUE(same_bits(out[0][1], out[1][1])) << x;
            }
            EXPECT_EQ(e.reporter[0].messages, e.reporter[1].messages) << y << " " << x;
        }
    EXPECT_EQ(e.reporter[0].messages.back(), "unbalanced parentheses");
}

// ---------------------------------------------------------------------------
// The parallel pair scan against the serial engine: the same models, every
// method, with four engine threads (whatever the machine has) and every scan
// of at least one pair parallel, compared after every step: every double of
// the run state and the particles, the reports, the bells and the notes
// ("zero mass "). Neither engine may write to standard output itself: in a
// batch run that is the table.

namespace {

// Gravitation with a body of mass 0 among the others: each of its pairs is
// skipped with "zero mass ", and so is the field on it.
void massless(PhysicsModel& m)
{
    gravitation(m);
    Particle* p = add_body(m, "dust", 0.0, {2, 2, 2}, {0, 0, 0.1});
    p->qp->value = 0.5;
    add_body(m, "late", 1.5, {-3, 0, 1}, {0.2, 0, 0});
    add_field(m, "mass", "0", "-0.1*mass", "0");
}

// A pair force whose y component divides by zero, from t = 0.2 on, for the
// pairs whose particle 1 lies left of x = 1.5 only: the error is met in the
// middle of the matches, after the x components of its own pair.
void pair_divides_by_zero(PhysicsModel& m)
{
    gravitation(m);
    add_pair_force(m, "mass", "(x2-x1)*0.01", "1/(u(0.2-t)+u(x1-1.5))", "0");
}

// A second force, through "q", which only some particles carry, reads a
// name that does not exist in its z component: the pairs through "mass"
// before it have been added when the error stops the scan.
void pair_unknown_variable(PhysicsModel& m)
{
    gravitation(m);
    int i = 0;
    for (Particle* p = m.headParticle; p; p = p->nextParticle)
        if (i++ % 2)
            p->add_quantity(new Quantity("q", 1.0 + i));
    add_pair_force(m, "q", "q1*q2*0.01", "(y2-y1)*0.001", "zz1");
}

class ParallelEngine : public ::testing::Test {};

} // namespace

TEST_F(ParallelEngine, SameAsSerialStepForStep)
{
    struct Model {
        const char* name;
        void (*build)(PhysicsModel&);
        const char* message; // the error that stops it, or null
    } models[] = {
        {"gravitation", gravitation, nullptr},
        {"springs", springs, nullptr},
        {"functions", functions, nullptr},
        {"massless", massless, nullptr},
        {"pair divides by zero", pair_divides_by_zero, "run time error divide by zero"},
        {"pair unknown variable", pair_unknown_variable, "unknown variable zz1"},
    };
    for (const Model& m : models)
        for (int method : METHODS) {
            SCOPED_TRACE(std::string(m.name) + ", method " + std::to_string(method));
            SerialAndParallel e(m.build, method);
            int i = 0;
            for (; i < 100 && e.step(i); ++i)
                if (e.model[0].simulation_stage != STAGE_RUNNING)
                    break;
            if (!m.message) {
                EXPECT_TRUE(e.reporter[0].messages.empty());
                continue;
            }
            ASSERT_EQ(e.reporter[1].messages.size(), 1u);
            EXPECT_EQ(e.reporter[1].messages[0], m.message);
            EXPECT_EQ(e.model[1].simulation_stage, STAGE_STOPPED);
        }
}

// The massless body's pairs and field are skipped with the same notes,
// through the reporter, and nothing reaches standard output.
TEST_F(ParallelEngine, ZeroMassNotesAsSerial)
{
    SerialAndParallel e(massless, METHOD_RUNGE_KUTTA);
    for (int i = 0; i < 3; ++i)
        e.step(i);
    // Seven other bodies and one field: eight skips per scan, four scans per
    // step after the preparation's one.
    std::string line;
    for (int i = 0; i < 8 * 9; ++i)
        line += "zero mass ";
    EXPECT_EQ(e.reporter[0].notes, line);
    EXPECT_EQ(e.reporter[1].notes, line);
    EXPECT_EQ(e.out[1], "");
}

// A model changed between steps (a force's texts, quantities, particles)
// gets fresh matches and compiled forms before the parallel part.
TEST_F(ParallelEngine, ChangesTakeEffectAtTheNextStep)
{
    for (int method : METHODS) {
        SCOPED_TRACE("method " + std::to_string(method));
        SerialAndParallel e(springs, method);
        for (int i = 0; i < 60 && e.step(i); ++i) {
            for (PhysicsModel& m : e.model) {
                if (i == 10)
                    m.headForce->setFx("k1*k2*(x2-x1-1)*0.2");
                if (i == 20)
                    m.headParticle->add_quantity(new Quantity("k", 1));
                if (i == 30)
                    through_mass(m);
                if (i == 40)
                    replace_in_place(m.headParticle->nextParticle);
                if (i == 50)
                    m.remove_particle("link");
            }
        }
        EXPECT_TRUE(e.reporter[1].messages.empty());
    }
}

// With the busy-machine check on, scans go serial or parallel, and the
// number of threads taking part changes, as the machine's load decides;
// the bits may not depend on any of it.
TEST_F(ParallelEngine, SameAsSerialWhateverTheCheckDecides)
{
    for (int method : METHODS) {
        SCOPED_TRACE("method " + std::to_string(method));
        SerialAndParallel e(massless, method, {true});
        for (int i = 0; i < 150 && e.step(i); ++i) {
        }
        SerialAndParallel g(gravitation, method, {true});
        for (int i = 0; i < 150 && g.step(i); ++i) {
        }
    }
}
