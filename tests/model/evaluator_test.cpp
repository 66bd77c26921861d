// The formula evaluator: the sample formulas, the variable tables of both
// contexts with their precedence, and every error with its message and its
// effect on the model (stopped, reset, one bell, one message titled "Error").
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "modeltest.h"

namespace {

// A model with one particle whose evaluation state is x = 0.75, y = -2,
// z = 3, v = (0.5, 1.5, -1), f = (0.25, -0.125, 4), m = 2, at t = 1.25.
class Evaluator : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        p = add_body(model, "ball", 2.0, {0.1, 0.2, 0.3}, {0, 0, 0});
        p->xtemp = 0.75;
        p->ytemp = -2;
        p->ztemp = 3;
        p->vxtemp = 0.5;
        p->vytemp = 1.5;
        p->vztemp = -1;
        p->fx = 0.25;
        p->fy = -0.125;
        p->fz = 4;
        model.timetemp = 1.25;
        model.dt = 0.02;
    }

    // Evaluates in the graph context (a single particle, no field).
    bool eval(const char* formula, double* r)
    {
        return model.evaluate_single(p, nullptr, nullptr, formula, r);
    }

    RecordingReporter reporter;
    PhysicsModel model;
    Particle* p = nullptr;
};

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct ValueCase {
    const char* formula;
    double expected;
};

// Expected values are the same arithmetic written in C++, so the check is to
// the last bit.
const double X = 0.75;
const ValueCase SAMPLE_FORMULAS[] = {
    {"-2^2", std::pow(-2.0, 2.0)},
    {"2^3^2", std::pow(2.0, 3.0)},
    {"2*3+4*5", 2.0 * 3.0 + 4.0 * 5.0},
    {"2-3-4", (2.0 - 3.0) - 4.0},
    {"2/4/2", (2.0 / 4.0) / 2.0},
    {"cos 0", std::cos(0.0)},
    {"u 0", 0.0},
    {"u 0.001", 1.0},
    {"abs(-3)", 3.0},
    {"exp ln 2", std::exp(std::log(2.0))},
    {"2.5e3", 2500.0},
    {"2.5e-3", 2.5 - 3.0},
    {"5.", 5.0},
    {"x+1)", X + 1.0},
    {"1/0.0000001", 1.0 / 0.0000001},
};

const ValueCase MORE_FORMULAS[] = {
    {"2^-1", std::pow(2.0, -1.0)},
    {"2*-x", 2.0 * -X},
    {"sin x*2", std::sin(X) * 2.0},
    {"cos x^2", std::pow(std::cos(X), 2.0)},
    {"-sin x", -std::sin(X)},
    {"cos sin x", std::cos(std::sin(X))},
    {"sin(cos x)", std::sin(std::cos(X))},
    {"&x", std::cos(X)},
    {"#x", 1.0},
    {"#(0-x)", 0.0},
    {"!x", std::exp(X)},
    {"tan x", std::tan(X)},
    {"log 1000", std::log10(1000.0)},
    {"ln x", std::log(X)},
    {"abs(0-x)", std::fabs(0.0 - X)},
    {"sin(-x)", std::sin(-X)},
    {"x)", X},
    {"2 3", 2.0},
    {"2x", 2.0},
    {"0x10", 0.0},
    {"1e2e3", 100.0},
    {"1.e1", 10.0},
    {"((x))", X},
    {"\t2\t+\t3", 5.0},
    {"x^0.5*4", std::pow(X, 0.5) * 4.0},
    {"1-x*2/3+x", (1.0 - (X * 2.0) / 3.0) + X},
    {"(1+2)*(3-4)^2", (1.0 + 2.0) * std::pow(3.0 - 4.0, 2.0)},
    {"-(x+1)^2", std::pow(-(X + 1.0), 2.0)},
};

void check_values(Evaluator* t, const ValueCase* cases, std::size_t n,
                  bool (Evaluator::*eval)(const char*, double*))
{
    for (std::size_t i = 0; i < n; ++i) {
        double r = -12345;
        EXPECT_TRUE((t->*eval)(cases[i].formula, &r)) << cases[i].formula;
        EXPECT_TRUE(same_bits(r, cases[i].expected))
            << cases[i].formula << " gave " << r << ", expected " << cases[i].expected;
    }
}

} // namespace

class EvaluatorValues : public Evaluator {
public:
    bool call(const char* formula, double* r) { return eval(formula, r); }
};

TEST_F(EvaluatorValues, SampleFormulas)
{
    check_values(this, SAMPLE_FORMULAS, std::size(SAMPLE_FORMULAS),
                 static_cast<bool (Evaluator::*)(const char*, double*)>(&EvaluatorValues::call));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(EvaluatorValues, FunctionsPowersAndLeftovers)
{
    check_values(this, MORE_FORMULAS, std::size(MORE_FORMULAS),
                 static_cast<bool (Evaluator::*)(const char*, double*)>(&EvaluatorValues::call));
    EXPECT_TRUE(reporter.messages.empty());
}

// Outside their domain the functions give what the C library gives; the
// evaluation goes on and nothing is reported.
TEST_F(Evaluator, MathDomainGoesOn)
{
    struct Case {
        const char* formula;
        int kind; // 0 NaN, 1 +inf, -1 -inf, 2 finite
    } cases[] = {
        {"ln(0-1)", 0},
        {"log(0-x)", 0},
        {"(0-8)^(1/3)", 0},
        {"ln 0", -1},
        {"exp 1000", 1},
        {"1e400", 1},
        {"tan 1.5707963267948966", 2},
        {"(0-0)^(0-1)", 1},
        {"sin(exp 1000)", 0},
        {"u ln(0-1)", 2},
    };
    for (const Case& c : cases) {
        double r = 0;
        ASSERT_TRUE(eval(c.formula, &r)) << c.formula;
        switch (c.kind) {
        case 0:
            EXPECT_TRUE(std::isnan(r)) << c.formula;
            break;
        case 1:
            EXPECT_EQ(r, HUGE_VAL) << c.formula;
            break;
        case -1:
            EXPECT_EQ(r, -HUGE_VAL) << c.formula;
            break;
        default:
            EXPECT_TRUE(std::isfinite(r)) << c.formula;
            break;
        }
    }
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
}

// --- variables -------------------------------------------------------------

TEST_F(Evaluator, SingleParticleVariables)
{
    const ValueCase cases[] = {
        {"t", 1.25},    {"dt", 0.02}, {"x", 0.75}, {"y", -2},   {"z", 3},   {"fx", 0.25},
        {"fy", -0.125}, {"fz", 4},    {"vx", 0.5}, {"vy", 1.5}, {"vz", -1}, {"mass", 2.0},
    };
    for (const ValueCase& c : cases) {
        double r = 0;
        ASSERT_TRUE(eval(c.formula, &r)) << c.formula;
        EXPECT_EQ(r, c.expected) << c.formula;
    }
}

// The built-in names come before the field's quantity, and the quantity
// before "mass"; a graph (no field) cannot read a quantity at all.
TEST_F(Evaluator, SingleParticlePrecedence)
{
    struct Case {
        const char* quantity;
        double value;
        const char* formula;
        bool as_field;
        double expected;
    } cases[] = {
        {"x", 99, "x", true, 0.75},
        {"t", 99, "t", true, 1.25},
        {"dt", 99, "dt", true, 0.02},
        {"fx", 99, "fx", true, 0.25},
        {"vz", 99, "vz", true, -1},
        {"mass", 5, "mass", true, 5},  // the quantity, not m
        {"mass", 5, "mass", false, 2}, // a graph reads m
        {"k", 7, "k", true, 7},
        {"k", 7, "mass", true, 2},
        {"charge", -3, "charge*x", true, -3 * 0.75},
    };
    for (const Case& c : cases) {
        Quantity q(c.quantity, c.value);
        Force field("f", c.quantity, " ", " ", " ");
        double r = 0;
        ASSERT_TRUE(model.evaluate_single(p, &q, c.as_field ? &field : nullptr, c.formula, &r))
            << c.quantity << " " << c.formula;
        EXPECT_EQ(r, c.expected) << c.quantity << " " << c.formula;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

class PairEvaluator : public Evaluator {
protected:
    void SetUp() override
    {
        Evaluator::SetUp();
        other = add_body(model, "moon", 3.0, {0, 0, 0}, {0, 0, 0});
        other->xtemp = 10;
        other->ytemp = 20;
        other->ztemp = 30;
        other->vxtemp = -5;
        other->vytemp = -6;
        other->vztemp = -7;
    }
    bool pair(const char* quantity, double v1, double v2, const char* formula, double* r)
    {
        Quantity qa(quantity, v1), qb(quantity, v2);
        Force force("F", quantity, " ", " ", " ");
        return model.evaluate_pair(p, &qa, other, &qb, &force, formula, r);
    }
    Particle* other = nullptr;
};

TEST_F(PairEvaluator, PairVariablesAndPrecedence)
{
    struct Case {
        const char* quantity;
        const char* formula;
        double expected;
    } cases[] = {
        {"mass", "t", 1.25},       {"mass", "x1", 0.75},
        {"mass", "y1", -2},        {"mass", "z1", 3},
        {"mass", "vx1", 0.5},      {"mass", "vy1", 1.5},
        {"mass", "vz1", -1},       {"mass", "x2", 10},
        {"mass", "y2", 20},        {"mass", "z2", 30},
        {"mass", "vx2", -5},       {"mass", "vy2", -6},
        {"mass", "vz2", -7},       {"mass", "mass1*mass2", 2.0 * 3.0},
        {"x", "x1", 0.75}, // the position, never the quantity "x"
        {"x", "x2", 10},           {"k", "k1-k2", 2.0 - 3.0},
        {"u", "u1+u2", 2.0 + 3.0}, // a function name works with its digit
        {"t", "t", 1.25},          {"t", "t2", 3.0},
    };
    for (const Case& c : cases) {
        double r = 0;
        ASSERT_TRUE(pair(c.quantity, 2.0, 3.0, c.formula, &r)) << c.formula;
        EXPECT_EQ(r, c.expected) << c.quantity << " " << c.formula;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// --- errors ----------------------------------------------------------------

struct ErrorCase {
    const char* formula;
    const char* message;
};

const ErrorCase SINGLE_ERRORS[] = {
    {"", "no expression present"},
    {"   ", "no expression present"},
    {".5", "no expression present"},
    {"@x", "no expression present"},
    {"x+.5", "syntax error"},
    {"x*@2", "syntax error"},
    {"ln exp 2", "syntax error"},
    {"sin cos x", "syntax error"},
    {"sin -x", "syntax error"},
    {"abs -x", "syntax error"},
    {"--2", "syntax error"},
    {"+2", "syntax error"},
    {"2*", "syntax error"},
    {"x+   ", "syntax error"},
    {"()", "syntax error"},
    {"u", "syntax error"},
    {"(x+1", "unbalanced parentheses"},
    {"((x+1)", "unbalanced parentheses"},
    {"(x 1)", "unbalanced parentheses"},
    {"1/0", "run time error divide by zero"},
    {"1/(x-x)", "run time error divide by zero"},
    {"1/(0-0)", "run time error divide by zero"},
    {"1/0+)", "run time error divide by zero"}, // the first error is the one
    {"vx3", "unknown variable vx3"},
    {"x1", "unknown variable x1"},
    {"Sin x", "unknown variable Sin"},
    {"k", "unknown variable k"},
    {"x\t+1", "unknown variable x\t"},
    {"2*y_0", "unknown variable y_0"},
};

const ErrorCase PAIR_ERRORS[] = {
    {"mass", "unknown variable mass"},   {"dt", "unknown variable dt"},
    {"fx1", "unknown variable fx1"},     {"x", "unknown variable x"},
    {"mass3", "unknown variable mass3"}, {"x1/(x2-x2)", "run time error divide by zero"},
    {"(x1", "unbalanced parentheses"},   {"", "no expression present"},
};

class EvaluatorErrors : public PairEvaluator {
protected:
    // The error leaves the model stopped and reset: the particle back at its
    // initial position, time 0, dt back to resetdt, the next step a
    // preparation; exactly one bell and one message.
    void expect_reported(const char* formula, const char* message)
    {
        EXPECT_EQ(reporter.bells, 1) << formula;
        ASSERT_EQ(reporter.messages.size(), 1u) << formula;
        EXPECT_EQ(reporter.titles[0], "Error") << formula;
        EXPECT_EQ(reporter.messages[0], message) << formula;
        EXPECT_EQ(model.simulation_stage, STAGE_STOPPED) << formula;
        EXPECT_EQ(model.time_counter, 0.0) << formula;
        EXPECT_EQ(model.dt, model.resetdt) << formula;
        EXPECT_EQ(model.start_flag, 1) << formula;
        EXPECT_EQ(p->x, 0.1) << formula;
        EXPECT_EQ(p->z, 0.3) << formula;
    }
    void prime()
    {
        reporter = RecordingReporter();
        model.simulation_stage = STAGE_RUNNING;
        model.time_counter = 4.5;
        model.dt = 0.05;
        model.start_flag = 0;
        p->x = 7;
        p->z = 8;
    }
};

TEST_F(EvaluatorErrors, SingleParticleContext)
{
    for (const ErrorCase& c : SINGLE_ERRORS) {
        prime();
        double r = 0;
        EXPECT_FALSE(eval(c.formula, &r)) << c.formula;
        expect_reported(c.formula, c.message);
    }
}

TEST_F(EvaluatorErrors, PairContext)
{
    for (const ErrorCase& c : PAIR_ERRORS) {
        prime();
        double r = 0;
        EXPECT_FALSE(pair("mass", 1, 1, c.formula, &r)) << c.formula;
        expect_reported(c.formula, c.message);
    }
}

TEST_F(EvaluatorErrors, MissingTextIsNoExpression)
{
    prime();
    double r = 0;
    EXPECT_FALSE(eval(nullptr, &r));
    expect_reported("(null)", "no expression present");
}

// The field's quantity is a variable only while that field is evaluated.
TEST_F(EvaluatorErrors, QuantityOfAGraphIsUnknown)
{
    prime();
    Quantity q("k", 7);
    double r = 0;
    EXPECT_FALSE(model.evaluate_single(p, &q, nullptr, "k", &r));
    expect_reported("k", "unknown variable k");
}

// A word of 179 characters is still a word; one more is refused, whether it
// is a name or a number, and nothing past the token buffer is touched.
TEST_F(EvaluatorErrors, OverlongWords)
{
    std::string longest(179, 'a');
    prime();
    double r = 0;
    EXPECT_FALSE(eval(longest.c_str(), &r));
    expect_reported("179 letters", ("unknown variable " + longest).c_str());

    const std::string too_long[] = {std::string(180, 'a'), std::string(5000, 'b'),
                                    "1+" + std::string(400, '7')};
    for (const std::string& word : too_long) {
        prime();
        EXPECT_FALSE(eval(word.c_str(), &r));
        expect_reported("long word", "word too long in formula");
    }

    std::string long_number(179, '1');
    ASSERT_TRUE(eval(long_number.c_str(), &r));
    EXPECT_EQ(r, std::strtod(long_number.c_str(), nullptr));
}

// Parentheses nested MAX_FORMULA_NESTING deep are read; the one past that
// is a syntax error, whatever follows. Ten thousand deep once ran the
// stack out (found by the formula fuzzer).
TEST_F(EvaluatorErrors, NestingDeeperThanTheLimit)
{
    auto nested = [](int depth, const char* inner) {
        return std::string(depth, '(') + inner + std::string(depth, ')');
    };
    double r = 0;
    ASSERT_TRUE(eval(nested(MAX_FORMULA_NESTING, "x*2").c_str(), &r));
    EXPECT_EQ(r, X * 2);
    const std::string too_deep[] = {nested(MAX_FORMULA_NESTING + 1, "x"),
                                    nested(MAX_FORMULA_NESTING + 1, "1/0"), nested(10000, "x"),
                                    "2*" + std::string(100000, '(')};
    for (const std::string& text : too_deep) {
        prime();
        EXPECT_FALSE(eval(text.c_str(), &r));
        expect_reported("deep", "syntax error");
    }
}

// A force formula forms the names Q1 and Q2 in buffers of 80 characters:
// quantity names of up to 78 characters work, longer ones are refused.
TEST_F(EvaluatorErrors, OverlongPairQuantityNames)
{
    std::string q78(78, 'q');
    double r = 0;
    ASSERT_TRUE(pair(q78.c_str(), 4, 5, (q78 + "1*" + q78 + "2").c_str(), &r));
    EXPECT_EQ(r, 20.0);

    std::string q79(79, 'q');
    prime();
    EXPECT_FALSE(pair(q79.c_str(), 4, 5, (q79 + "1").c_str(), &r));
    expect_reported("79", "quantity name too long");

    // Names that the built-in variables answer are found before the check.
    ASSERT_TRUE(pair(q79.c_str(), 4, 5, "x1+t", &r));
    EXPECT_EQ(r, 0.75 + 1.25);
}

// Nothing is written to standard output by the recording reporter, and the
// default reporter writes the bell and the message there.
TEST(DefaultReporter, WritesToStandardOutput)
{
    PhysicsModel model;
    Particle* p = add_body(model, "ball", 1, {0, 0, 0}, {0, 0, 0});
    testing::internal::CaptureStdout();
    double r = 0;
    EXPECT_FALSE(model.evaluate_single(p, nullptr, nullptr, "1/0", &r));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\aError: run time error divide by zero\n");
}

// The model's own messages, met in a running model with either engine: the
// same text from both, short enough for the message dialog's 31 characters.
TEST(OwnMessages, SameInBothEnginesAndFitTheDialog)
{
    const std::string long_word(180, 'a'), long_name(79, 'q'), long_var = long_name + "1";
    struct Case {
        const char* field;    // x formula of a field through "mass", or null
        const char* quantity; // quantity of a pair force, or null
        const char* force;    // its x formula
        int method;
        double tolerance;
        const char* message;
    } cases[] = {
        {"vx3", nullptr, nullptr, METHOD_EULER, 0.001, "unknown variable vx3"},
        {long_word.c_str(), nullptr, nullptr, METHOD_RUNGE_KUTTA, 0.001,
         "word too long in formula"},
        {nullptr, long_name.c_str(), long_var.c_str(), METHOD_EULER, 0.001,
         "quantity name too long"},
        {"0-x", nullptr, nullptr, METHOD_ADAPTIVE, 0, "tolerance must be above 0"},
        {"1e12*u(t-0.0123)", nullptr, nullptr, METHOD_ADAPTIVE, 0.001,
         "step too small for tolerance"},
    };
    for (const Case& c : cases)
        for (int engine = 0; engine < 2; ++engine) {
            RecordingReporter reporter;
            PhysicsModel model;
            model.set_reporter(&reporter);
            model.reference_reader = engine;
            for (const char* name : {"a", "b"}) {
                Particle* p = add_body(model, name, 1, {1, 0, 0}, {1, 0, 0});
                if (c.quantity)
                    p->add_quantity(new Quantity(c.quantity, 2));
            }
            if (c.field)
                add_field(model, "mass", c.field, "0", "0");
            if (c.quantity)
                add_pair_force(model, c.quantity, c.force, "0", "0");
            model.integration_method = c.method;
            model.e = c.tolerance;
            int calls = 0;
            while (calls < 100000 && model.oneMoreStep())
                ++calls;
            ASSERT_EQ(reporter.messages.size(), 1u) << c.message << " engine " << engine;
            EXPECT_EQ(reporter.messages[0], c.message) << "engine " << engine;
            EXPECT_LE(reporter.messages[0].size(), 31u) << c.message;
            EXPECT_EQ(reporter.titles[0], "Error");
            EXPECT_EQ(reporter.bells, 1);
        }
}

namespace {

// Records the order of the bell and the message and what the model looked
// like at each: stopped, at time 0, back at its initial position, the next
// step a preparation.
class SequenceReporter : public ModelReporter {
public:
    explicit SequenceReporter(PhysicsModel& m, Particle*& p) : model(m), particle(p) {}
    void bell() override { events.push_back("bell" + state()); }
    void report(const char* title, const char* message) override
    {
        events.push_back(std::string("report ") + title + ": " + message + state());
    }
    std::string state() const
    {
        bool reset = model.simulation_stage == STAGE_STOPPED && model.time_counter == 0 &&
                     model.start_flag == 1 && particle->x == particle->resetx;
        return reset ? " (stopped, reset)" : " (still running)";
    }
    PhysicsModel& model;
    Particle*& particle;
    std::vector<std::string> events;
};

} // namespace

// An error met while running stops and resets the model first, then sounds
// the bell, then shows one message titled "Error", with either engine.
TEST(ErrorReport, StopResetBellMessage)
{
    const char* const formulas[] = {"x+", "(x", "", "1/(t-t)", "k"};
    const char* const messages[] = {"syntax error", "unbalanced parentheses",
                                    "no expression present", "run time error divide by zero",
                                    "unknown variable k"};
    for (int i = 0; i < 5; ++i)
        for (int engine = 0; engine < 2; ++engine) {
            PhysicsModel model;
            Particle* p = nullptr;
            SequenceReporter reporter(model, p);
            model.set_reporter(&reporter);
            model.reference_reader = engine;
            p = add_body(model, "p", 1, {2, 0, 0}, {1, 0, 0});
            add_field(model, "mass", "0", formulas[i], "0");
            model.start_run();
            p->x = 5;
            model.time_counter = 3;
            model.start_flag = 0;
            EXPECT_FALSE(model.oneMoreStep()) << formulas[i];
            const std::vector<std::string> expected = {"bell (stopped, reset)",
                                                       std::string("report Error: ") + messages[i] +
                                                           " (stopped, reset)"};
            EXPECT_EQ(reporter.events, expected) << formulas[i] << " engine " << engine;
        }
}
