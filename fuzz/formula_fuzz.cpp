// Differential fuzzer of the two formula engines. The input is a formula
// text, optionally followed by a NUL and setting bytes: the first chooses
// the context (single particle with a field, a graph, or a pair force), the
// second the quantity name, the rest the values of every variable from a
// pool that holds zeros of both signs, infinities, NaNs with and without
// payload and sign, subnormals and the extremes. The formula is evaluated by
// the reference reader through the model's entry points, by the compiled
// code on a frame of the same storage, and through a graph's compiled form;
// any difference in a bit of the result, in the error or in the reports
// aborts. A fourth context runs whole models: the text's lines are the
// components of a field and of a pair force, and three models (the
// compiled forms with the match table, the reference reader comparing
// names, and the compiled forms with every pair scan on three threads) are
// stepped side by side and compared bit for bit after every step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/force.h"
#include "model/formcode.h"
#include "model/pairscan.h"
#include "model/graph.h"
#include "model/particle.h"
#include "model/phymodel.h"
#include "model/quantity.h"
#include "modeltest.h"

namespace {

double bits(std::uint64_t b)
{
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

const double POOL[] = {0.0,
                       -0.0,
                       1.0,
                       -1.0,
                       2.0,
                       0.5,
                       3.0,
                       -2.5,
                       0.1,
                       7.25,
                       1e-300,
                       1e300,
                       std::numeric_limits<double>::quiet_NaN(),
                       bits(0xfff8000000000000ull),
                       bits(0x7ff8000000000001ull),
                       bits(0xfff0000000000005ull),
                       std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::denorm_min(),
                       -std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::min(),
                       1e-3,
                       9.81,
                       -1e-320,
                       4.0,
                       -0.5,
                       1.5,
                       10.0,
                       100.0,
                       0.25,
                       -3.0};
const std::size_t POOL_SIZE = sizeof POOL / sizeof POOL[0];

// Quantity names: plain, named like built-in variables (so that the order
// of the name lookups matters), formed names that collide with the pair
// variables, and names at and past the longest a pair can form.
const std::string NAMES[] = {"k",
                             "mass",
                             "x",
                             "t",
                             "dt",
                             "vx",
                             "fx",
                             "x1",
                             "",
                             "K",
                             "q",
                             "y_0",
                             "pi",
                             "sqrt",
                             std::string(77, 'q'),
                             std::string(78, 'q'),
                             std::string(79, 'q'),
                             std::string(200, 'q')};
const std::size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];

const char* const MESSAGES[] = {
    "syntax error",           "unbalanced parentheses",
    "no expression present",  "run time error divide by zero",
    "unknown variable ",      "word too long in formula",
    "quantity name too long",
};

struct Outcome {
    int ok = 0;
    double value = 0;
    std::vector<std::string> messages;
    int bells = 0;
};

std::string describe(const Outcome& o)
{
    if (o.ok) {
        std::uint64_t b;
        std::memcpy(&b, &o.value, sizeof b);
        return "value " + std::to_string(o.value) + " bits " + std::to_string(b);
    }
    std::string out = "bells " + std::to_string(o.bells);
    for (const std::string& m : o.messages)
        out += " [" + m + "]";
    return out;
}

bool same(const Outcome& a, const Outcome& b)
{
    if (a.ok != b.ok || a.messages != b.messages || a.bells != b.bells)
        return false;
    return !a.ok || std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

// The setting bytes, read one at a time; past their end every variable
// gets a value of its own so that a bare formula is still interesting.
class Settings {
public:
    Settings(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    unsigned next()
    {
        unsigned v = at < size ? data[at] : static_cast<unsigned>(at * 7 + 3);
        ++at;
        return v;
    }
    double value() { return POOL[next() % POOL_SIZE]; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

struct Values {
    double particle[2][10];
    double time, step, quantity[2];
};

Values read_values(Settings& s)
{
    Values v;
    for (auto& p : v.particle)
        for (double& d : p)
            d = s.value();
    v.time = s.value();
    v.step = s.value();
    v.quantity[0] = s.value();
    v.quantity[1] = s.value();
    return v;
}

class Bench {
public:
    Bench(const std::string& qname, const Values& v) : values(v)
    {
        model.set_reporter(&recorder);
        a = new Particle("a");
        b = new Particle("b");
        model.add_particle(b);
        model.add_particle(a);
        owner = new Force("force", qname.c_str(), " ", " ", " ");
        q[0] = new Quantity(qname.c_str(), 0);
        q[1] = new Quantity(qname.c_str(), 0);
        // A graph reads its particle's own quantities by name.
        own = new Quantity(qname.c_str(), 0);
        a->add_quantity(own);
    }
    ~Bench()
    {
        delete owner;
        delete q[0];
        delete q[1];
    }

    // Puts the values back: an error of the reader resets the model.
    void fill()
    {
        Particle* p[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            const double* d = values.particle[i];
            p[i]->xtemp = d[0];
            p[i]->ytemp = d[1];
            p[i]->ztemp = d[2];
            p[i]->vxtemp = d[3];
            p[i]->vytemp = d[4];
            p[i]->vztemp = d[5];
            p[i]->fx = d[6];
            p[i]->fy = d[7];
            p[i]->fz = d[8];
            p[i]->m = d[9];
            q[i]->value = values.quantity[i];
        }
        own->value = values.quantity[0];
        model.timetemp = values.time;
        model.dt = values.step;
        recorder.messages.clear();
        recorder.bells = 0;
    }

    Outcome compiled(const FormulaCode& code, int pair, bool field)
    {
        fill();
        FormulaFrame frame;
        frame.base[BASE_TIME] = reinterpret_cast<const char*>(&model.timetemp);
        frame.base[BASE_STEP] = reinterpret_cast<const char*>(&model.dt);
        frame.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(a);
        frame.base[BASE_PARTICLE2] = reinterpret_cast<const char*>(pair ? b : nullptr);
        frame.base[BASE_QUANTITY1] =
            reinterpret_cast<const char*>(field || pair ? &q[0]->value : nullptr);
        frame.base[BASE_QUANTITY2] = reinterpret_cast<const char*>(pair ? &q[1]->value : nullptr);
        frame.base[BASE_TEMPS] = nullptr;
        Outcome o;
        int error = code.evaluate(frame, &o.value);
        o.ok = error == FORMULA_OK;
        if (!o.ok) {
            if (error < 0 || error > ERROR_QUANTITY_NAME_TOO_LONG)
                __builtin_trap();
            std::string m = MESSAGES[error];
            if (error == ERROR_UNKNOWN_VARIABLE)
                m += code.error_word();
            o.messages.push_back(m);
            o.bells = 1;
        }
        return o;
    }

    Outcome reference(const char* text, int pair, bool field)
    {
        fill();
        Outcome o;
        if (pair)
            o.ok = model.evaluate_pair(a, q[0], b, q[1], owner, text, &o.value);
        else
            o.ok = model.evaluate_single(a, field ? q[0] : nullptr, field ? owner : nullptr, text,
                                         &o.value);
        o.messages = recorder.messages;
        o.bells = recorder.bells;
        return o;
    }

    Outcome graph(const char* text)
    {
        Graph g("g");
        g.set_graph_form_y(text);
        fill();
        Outcome o;
        o.ok = model.evaluate_graph_y(a, &g, &o.value);
        o.messages = recorder.messages;
        o.bells = recorder.bells;
        return o;
    }

private:
    Values values;
    RecordingReporter recorder;
    PhysicsModel model;
    Particle* a;
    Particle* b;
    Force* owner;
    Quantity* q[2];
    Quantity* own; // a's, owned by it
};

// Says what differed, for the crash report, and stops.
[[noreturn]] void diverged(const char* what, const std::string& text, unsigned kind,
                           const std::string& qname, const Outcome& x, const Outcome& y)
{
    std::fprintf(stderr, "%s: formula [%s] context %u quantity [%s]\n  %s\n  %s\n", what,
                 text.c_str(), kind, qname.c_str(), describe(x).c_str(), describe(y).c_str());
    __builtin_trap();
}

// Whole models. Three particles carry quantities named from the settings
// (one of them twice, one none); a field and a pair force act through them.
struct ModelSide {
    RecordingReporter recorder;
    PhysicsModel model;
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (lines.size() < 6) {
        std::size_t end = text.find('\n', from);
        lines.push_back(
            text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    while (lines.size() < 6)
        lines.push_back("0");
    return lines;
}

void build_model(PhysicsModel& m, const std::vector<std::string>& lines, const std::string& q,
                 const std::string& field_q, const Values& v)
{
    for (int i = 0; i < 3; ++i) {
        Particle* p = new Particle(i == 0 ? "a" : i == 1 ? "b" : "c");
        const double* d = v.particle[i % 2];
        p->m = i == 2 ? 1.0 : d[9];
        p->resetx = d[0 + i % 3];
        p->resety = d[1];
        p->resetz = d[2 - i % 2];
        p->resetvx = d[3];
        p->resetvy = d[4 + i % 2];
        p->resetvz = d[5];
        if (i < 2)
            p->add_quantity(new Quantity(q.c_str(), v.quantity[i]));
        if (i == 1)
            p->add_quantity(new Quantity(q.c_str(), v.time));
        if (i != 1)
            p->add_quantity(new Quantity(field_q.c_str(), v.step));
        m.add_particle(p);
    }
    m.add_field(
        new Force("field", field_q.c_str(), lines[0].c_str(), lines[1].c_str(), lines[2].c_str()));
    m.add_force(
        new Force("force", q.c_str(), lines[3].c_str(), lines[4].c_str(), lines[5].c_str()));
}

bool same_model(const ModelSide& x, const ModelSide& y)
{
    return same_model(x.model, y.model) && x.recorder.messages == y.recorder.messages &&
           x.recorder.bells == y.recorder.bells;
}

const double STEPS[] = {0.01, 0.1, 0.001, 1.0, 0.0, -0.01, 0.5, 1e-9};

// Side 0 steps with the serial compiled engine, side 1 with the reference
// reader, side 2 with every pair scan on three threads.
int step_side(ModelSide* side, int e)
{
    return side[e].model.oneMoreStep();
}

void run_models(const std::string& text, Settings& s, const std::string& q, const Values& v)
{
    const std::string& field_q = NAMES[s.next() % NAME_COUNT];
    int method = static_cast<int>(s.next() % METHOD_LAST) + METHOD_EULER;
    double step = STEPS[s.next() % (sizeof STEPS / sizeof STEPS[0])];
    std::vector<std::string> lines = lines_of(text);
    ModelSide side[3];
    for (int e = 0; e < 3; ++e) {
        side[e].model.engine().set_threads(3);
        side[e].model.engine().set_gate(false);
        side[e].model.engine().set_min_pairs(e == 2 ? 1 : std::numeric_limits<int>::max());
        side[e].model.set_reporter(&side[e].recorder);
        side[e].model.reference_reader = e == 1;
        build_model(side[e].model, lines, q, field_q, v);
        side[e].model.integration_method = method;
        side[e].model.resetdt = step;
        side[e].model.reset();
        side[e].model.simulation_stage = STAGE_RUNNING;
    }
    for (int i = 0; i < 6; ++i) {
        int r0 = step_side(side, 0);
        int r1 = step_side(side, 1);
        int r2 = step_side(side, 2);
        if (r0 != r1 || r0 != r2 || !same_model(side[0], side[1]) ||
            !same_model(side[0], side[2])) {
            std::fprintf(stderr, "models differ at step %d, method %d, quantities [%s] [%s]: %s\n",
                         i, method, q.c_str(), field_q.c_str(), text.c_str());
            __builtin_trap();
        }
        if (side[0].model.simulation_stage != STAGE_RUNNING)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::size_t text_size = end ? static_cast<std::size_t>(end - data) : size;
    std::string text(reinterpret_cast<const char*>(data), text_size);
    Settings s(end ? end + 1 : data + size, end ? size - text_size - 1 : 0);
    unsigned kind = s.next() % 4; // 0 field, 1 graph, 2 pair force, 3 whole models
    const std::string& qname = NAMES[s.next() % NAME_COUNT];
    Values values = read_values(s);
    if (kind == 3) {
        run_models(text, s, qname, values);
        return 0;
    }
    int pair = kind == 2;
    bool field = kind == 0;

    Bench bench(qname, values);
    FormulaCode code;
    code.compile(text.c_str(), {pair, kind == 1 ? nullptr : qname.c_str(),
                                pair ? qname.c_str() : nullptr, kind == 1});
    Outcome c = bench.compiled(code, pair, field);
    // A program evaluated again gives the same: it keeps nothing between runs.
    Outcome again = bench.compiled(code, pair, field);
    if (!same(c, again))
        diverged("second run", text, kind, qname, c, again);
    if (kind == 1) {
        Outcome g = bench.graph(text.c_str());
        if (!same(c, g))
            diverged("graph", text, kind, qname, c, g);
    }
    Outcome r = bench.reference(text.c_str(), pair, field);
    if (!r.ok && r.messages.size() != 1)
        diverged("reports", text, kind, qname, r, c);
    if (!same(r, c))
        diverged("reference and compiled", text, kind, qname, r, c);
    return 0;
}
