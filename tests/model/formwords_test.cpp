// The words a formula may use where no variable has the name (sqrt and pi)
// and a graph's reading of its particle's own quantities: values to the
// last bit and errors, the same from the reference reader and the compiled
// forms, and the names of the older rules winning over the new ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/formcode.h"
#include "modeltest.h"

namespace {

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const double X = 0.75;
const double VX = 0.5;
const double K = 4.0;
const double PI = 3.141592653589793;

// What an evaluation gave: a value, or the one message it reported.
struct Outcome {
    bool ok;
    double value;
    std::string message;
};

// One particle "ball" of mass 2 with the quantity k = 4, at x = 0.75,
// vx = 0.5, t = 1.25; its graph "g" is evaluated by either engine.
class FormulaWords : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        p = add_body(model, "ball", 2.0, {0, 0, 0}, {0, 0, 0});
        p->add_quantity(new Quantity("k", K));
        p->xtemp = X;
        p->vxtemp = VX;
        model.timetemp = 1.25;
    }

    Outcome graph(const char* formula, int engine)
    {
        reporter = RecordingReporter();
        model.reference_reader = engine;
        Graph g("g");
        g.set_graph_form_y(formula);
        Outcome o{false, 0, ""};
        o.ok = model.evaluate_graph_y(p, &g, &o.value);
        if (!reporter.messages.empty())
            o.message = reporter.messages.back();
        return o;
    }

    // A field's component, compiled for the field's quantity and read by the
    // reference reader, which must agree.
    Outcome field(const char* formula, Quantity* q)
    {
        reporter = RecordingReporter();
        Force owner("f", q->name, " ", " ", " ");
        Outcome o{false, 0, ""};
        o.ok = model.evaluate_single(p, q, &owner, formula, &o.value);
        if (!reporter.messages.empty())
            o.message = reporter.messages.back();
        FormulaCode code;
        code.compile(formula, {0, q->name, nullptr, 0});
        double v = 0;
        int error =
            code.evaluate(formula_frame(&model.timetemp, &model.dt, p, nullptr, q, nullptr), &v);
        EXPECT_EQ(error == FORMULA_OK, o.ok) << formula;
        if (o.ok) {
            EXPECT_TRUE(same_bits(v, o.value)) << formula;
        }
        return o;
    }

    RecordingReporter reporter;
    PhysicsModel model;
    Particle* p = nullptr;
};

struct Case {
    const char* formula;
    double expected;     // when message is null
    const char* message; // the error reported, or null
};

// sqrt takes its operand as the other functions do: up to the next operator
// of the binary levels, without a leading minus, chained in front of them.
const Case NEW_WORDS[] = {
    {"sqrt 4", 2.0, nullptr},
    {"sqrt(2)", std::sqrt(2.0), nullptr},
    {"sqrt x^2", std::pow(std::sqrt(X), 2.0), nullptr},
    {"sqrt x*4", std::sqrt(X) * 4.0, nullptr},
    {"-sqrt x", -std::sqrt(X), nullptr},
    {"2^sqrt 4", std::pow(2.0, 2.0), nullptr},
    {"sqrt sin x", std::sqrt(std::sin(X)), nullptr},
    {"sqrt sqrt 16", 2.0, nullptr},
    {"sqrt(x+k)", std::sqrt(X + K), nullptr},
    {"sqrt(0-1)", std::sqrt(-1.0), nullptr},
    {"2*pi", 2.0 * PI, nullptr},
    {"pi^2", std::pow(PI, 2.0), nullptr},
    {"sin(pi/2)", std::sin(PI / 2.0), nullptr},
    {"sqrt(4+5)^3", std::pow(3.0, 3.0), nullptr},
    {"-mass/sqrt(x^2+k)^3", -2.0 / std::pow(std::sqrt(std::pow(X, 2.0) + K), 3.0), nullptr},
    {"sqrt -x", 0, "syntax error"},
    {"sqrt", 0, "syntax error"},
    {"sin sqrt x", std::sin(std::sqrt(X)), nullptr},
    {"sqrt(x", 0, "unbalanced parentheses"},
    {"sqrt(1/0)", 0, "run time error divide by zero"},
    {"Sqrt 4", 0, "unknown variable Sqrt"},
    {"PI", 0, "unknown variable PI"},
    {"pi1", 0, "unknown variable pi1"},
};

void expect_case(const Case& c, const Outcome& o, int engine)
{
    if (c.message) {
        EXPECT_FALSE(o.ok) << c.formula << " engine " << engine;
        EXPECT_EQ(o.message, c.message) << c.formula << " engine " << engine;
    } else {
        EXPECT_TRUE(o.ok) << c.formula << " engine " << engine << ": " << o.message;
        EXPECT_TRUE(same_bits(o.value, c.expected))
            << c.formula << " engine " << engine << " gave " << o.value;
    }
}

} // namespace

TEST_F(FormulaWords, SqrtAndPiInBothEngines)
{
    for (int engine = 0; engine < 2; ++engine)
        for (const Case& c : NEW_WORDS)
            expect_case(c, graph(c.formula, engine), engine);
}

// The energy graph of a spring: the particle's quantity k is read by name,
// after every variable of the table, by both engines to the same bit.
TEST_F(FormulaWords, GraphReadsItsParticlesQuantities)
{
    const double energy = 0.5 * 2.0 * std::pow(VX, 2.0) + 0.5 * K * std::pow(X, 2.0);
    const Case cases[] = {
        {"0.5*mass*vx^2+0.5*k*x^2", energy, nullptr},
        {"k", K, nullptr},
        {"-k/2", -K / 2.0, nullptr},
        {"x/k+k", X / K + K, nullptr},
        {"j", 0, "unknown variable j"},
        {"k1", 0, "unknown variable k1"},
        {"1/(k-k)", 0, "run time error divide by zero"},
    };
    for (int engine = 0; engine < 2; ++engine)
        for (const Case& c : cases)
            expect_case(c, graph(c.formula, engine), engine);
}

// A quantity named like a variable of the table is hidden by it; of two
// quantities of one name the one nearer the head of the list is read; a
// quantity "pi" wins over the constant, but "sqrt" stays the function.
TEST_F(FormulaWords, OlderNamesWinInAGraph)
{
    p->add_quantity(new Quantity("x", 99));
    p->add_quantity(new Quantity("mass", 7));
    p->add_quantity(new Quantity("k", 5)); // the head now: read before k = 4
    p->add_quantity(new Quantity("pi", 3));
    p->add_quantity(new Quantity("sqrt", 11));
    const Case cases[] = {
        {"x", X, nullptr},    {"mass", 2.0, nullptr},   {"k", 5.0, nullptr},
        {"pi", 3.0, nullptr}, {"sqrt 9", 3.0, nullptr},
    };
    for (int engine = 0; engine < 2; ++engine)
        for (const Case& c : cases)
            expect_case(c, graph(c.formula, engine), engine);
}

// The compiled form finds the particle's quantities when it runs: one added
// or removed after the graph was compiled is seen at the next computation,
// and each particle of the graph's name reads its own.
TEST_F(FormulaWords, GraphQuantitiesAreFoundWhenComputed)
{
    for (int engine = 0; engine < 2; ++engine) {
        model.reference_reader = engine;
        Graph g("g");
        g.set_graph_form_y("2*spin");
        double v = 0;
        reporter = RecordingReporter();
        EXPECT_FALSE(model.evaluate_graph_y(p, &g, &v));
        EXPECT_EQ(reporter.messages, std::vector<std::string>{"unknown variable spin"});
        p->add_quantity(new Quantity("spin", 1.5));
        ASSERT_TRUE(model.evaluate_graph_y(p, &g, &v)) << engine;
        EXPECT_EQ(v, 3.0);
        Particle twin("ball");
        twin.add_quantity(new Quantity("spin", -4));
        ASSERT_TRUE(model.evaluate_graph_y(&twin, &g, &v)) << engine;
        EXPECT_EQ(v, -8.0);
        p->remove_quantity("spin");
        reporter = RecordingReporter();
        EXPECT_FALSE(model.evaluate_graph_y(p, &g, &v));
        EXPECT_EQ(reporter.messages, std::vector<std::string>{"unknown variable spin"});
    }
}

// Fields and forces read no other quantity of their particles; where a
// quantity or variable is named pi or sqrt, it is read, not the new word.
TEST_F(FormulaWords, FieldsKeepTheirNames)
{
    Quantity mass("mass", 2.0), pi("pi", 0.25), root("sqrt", 6.0);
    EXPECT_EQ(field("k", &mass).message, "unknown variable k");
    EXPECT_EQ(field("pi", &pi).value, 0.25);
    Outcome quantity_wins = field("sqrt(4)", &root); // the leftover (4) is ignored
    EXPECT_TRUE(quantity_wins.ok);
    EXPECT_EQ(quantity_wins.value, 6.0);
    EXPECT_EQ(field("2*pi", &mass).value, 2.0 * PI);
    EXPECT_EQ(field("sqrt mass", &mass).value, std::sqrt(2.0));
}

TEST_F(FormulaWords, PairsKeepTheirNames)
{
    Particle* other = add_body(model, "other", 1.0, {0, 0, 0}, {0, 0, 0});
    Quantity a("pi", 0.5), b("pi", 8.0);
    Force owner("f", "pi", " ", " ", " ");
    for (int engine = 0; engine < 2; ++engine) {
        double v = 0;
        FormulaCode code;
        code.compile("pi1*pi+sqrt pi2", {1, "pi", "pi", 0});
        ASSERT_EQ(code.evaluate(formula_frame(&model.timetemp, &model.dt, other, p, &a, &b), &v),
                  FORMULA_OK);
        EXPECT_TRUE(same_bits(v, 0.5 * PI + std::sqrt(8.0)));
        model.reference_reader = engine;
        ASSERT_TRUE(model.evaluate_pair(other, &a, p, &b, &owner, "pi1*pi+sqrt pi2", &v));
        EXPECT_TRUE(same_bits(v, 0.5 * PI + std::sqrt(8.0)));
    }
}

// A chain of square roots counts against the nesting limit like
// parentheses, so that a long one cannot run the stack out.
TEST_F(FormulaWords, SqrtChainsStopAtTheNestingLimit)
{
    std::string deep;
    for (int i = 0; i < MAX_FORMULA_NESTING; ++i)
        deep += "sqrt ";
    for (int engine = 0; engine < 2; ++engine) {
        Outcome at_limit = graph((deep + "1").c_str(), engine);
        EXPECT_TRUE(at_limit.ok) << engine;
        EXPECT_EQ(at_limit.value, 1.0);
        EXPECT_EQ(graph((deep + "sqrt 1").c_str(), engine).message, "syntax error");
        std::string huge;
        for (int i = 0; i < 100000; ++i)
            huge += "sqrt(";
        EXPECT_EQ(graph(huge.c_str(), engine).message, "syntax error");
    }
}
