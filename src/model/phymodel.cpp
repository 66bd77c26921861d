#include "model/phymodel.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/formtoken.h"
#include "model/matchtable.h"
#include "model/modelutil.h"
#include "model/pairscan.h"

namespace {

// The message dialog shows 31 characters, so the model's own messages are
// kept within that; only a long unknown name is cut off on the screen.
struct ErrorMessage {
    int error;
    const char* text;
};
constexpr ErrorMessage ERROR_MESSAGES[] = {
    {ERROR_SYNTAX, "syntax error"},
    {ERROR_PARENTHESES, "unbalanced parentheses"},
    {ERROR_NO_EXPRESSION, "no expression present"},
    {ERROR_DIVIDE_BY_ZERO, "run time error divide by zero"},
    {ERROR_UNKNOWN_VARIABLE, "unknown variable "},
    {ERROR_WORD_TOO_LONG, "word too long in formula"},
    {ERROR_QUANTITY_NAME_TOO_LONG, "quantity name too long"},
    {ERROR_STEP_TOO_SMALL, "step too small for tolerance"},
    {ERROR_TOLERANCE, "tolerance must be above 0"},
    {ERROR_STEP_DOES_NOT_ADVANCE, "step cannot advance the time"},
};

// The table is indexed by the error number: one row per error, in order.
constexpr bool messages_in_error_order()
{
    int n = 0;
    for (const ErrorMessage& m : ERROR_MESSAGES)
        if (m.error != n++)
            return false;
    return n == ERROR_COUNT;
}
static_assert(messages_in_error_order(), "ERROR_MESSAGES must list every error in enum order");
static_assert(COMPONENT_X == 0 && COMPONENT_Y == 1 && COMPONENT_Z == 2,
              "a field's or force's components are numbered by their axes");

ModelReporter default_reporter;

double unit_step(double v)
{
    return v > 0 ? 1.0 : 0.0;
}
double cosine(double v)
{
    return std::cos(v);
}
double exponential(double v)
{
    return std::exp(v);
}
double sine(double v)
{
    return std::sin(v);
}
double tangent(double v)
{
    return std::tan(v);
}
double natural_log(double v)
{
    return std::log(v);
}
double decimal_log(double v)
{
    return std::log10(v);
}
double absolute(double v)
{
    return std::fabs(v);
}

// Runs `fn` on every axis of every particle, particles in list order, axes
// x, y, z.
template <class Fn>
void each_axis(Particle* head, Fn fn)
{
    for (Particle* p = head; p; p = p->nextParticle)
        for (int i = 0; i < 3; ++i) {
            ParticleAxis a = p->axis(i);
            fn(a);
        }
}

// A Runge-Kutta stage: the evaluation state half a step from the state
// along the derivatives (kP, kV); its velocity is the next stage's kP.
void half_stage(ParticleAxis& a, double kP, double kV, double& next_kP, double dt)
{
    a.Ptemp = (kP * 0.5) * dt + a.P;
    a.Vtemp = (kV * 0.5) * dt + a.V;
    next_kP = a.Vtemp;
}

} // namespace

void ModelReporter::bell()
{
    std::putchar(7);
    std::fflush(stdout);
}

void ModelReporter::report(const char* title, const char* message)
{
    std::printf("%s: %s\n", title, message);
    std::fflush(stdout);
}

void ModelReporter::report_formula(const FormulaPlace&, const char* message)
{
    report("Error", message);
}

const char* component_name(FormulaComponent c)
{
    static const char* const NAMES[] = {"x", "y", "z", "f(x)", "f(y)", ""};
    return NAMES[c];
}

void ModelReporter::note(const char* text)
{
    std::fputs(text, stdout);
}

// ---------------------------------------------------------------------------
// Construction, hooks and lists

PhysicsModel::PhysicsModel()
    : stop_event(0), stop_index(-1), stop_time(0), headParticle(nullptr), headForce(nullptr),
      headField(nullptr), headGraph(nullptr), simulation_stage(STAGE_STOPPED),
      integration_method(METHOD_EULER), strobeflag(0), strobeinterval(DEFAULT_STROBEINTERVAL),
      strobetime(0), time_counter(0), dt(DEFAULT_RESETDT), resetdt(DEFAULT_RESETDT),
      dt_max(DEFAULT_DT_MAX), e(DEFAULT_TOLERANCE), start_flag(1), timetemp(0), econ(0.0006),
      safety(0.9), emax(0), emaxvx(0), emaxvy(0), emaxvz(0), reference_reader(0), accepted_dt(0),
      reporter(&default_reporter), lx(nullptr), ly(nullptr), signal_source(nullptr),
      world_display(nullptr), display_maker(nullptr)
{}

PhysicsModel::~PhysicsModel()
{
    clear_particles();
    clear_forces();
    clear_fields();
    list_destroy<Graph, &Graph::next_graph>(headGraph);
}

void PhysicsModel::set_reporter(ModelReporter* r)
{
    reporter = r ? r : &default_reporter;
}

void PhysicsModel::set_readouts(ModelReadout* x, ModelReadout* y)
{
    lx = x;
    ly = y;
}

void PhysicsModel::set_signal_source(SignalReader reader)
{
    signal_source = reader;
}

void PhysicsModel::set_world_display(WorldDisplay* d)
{
    world_display = d;
}

void PhysicsModel::set_display_maker(GraphDisplayMaker* maker)
{
    display_maker = maker;
}

namespace {
const char* particle_name(const Particle* p)
{
    return p->name;
}
const char* force_name(const Force* f)
{
    return f->get_name();
}
const char* graph_name(const Graph* g)
{
    return g->get_graph_name();
}

// Every change of a list is counted by the model's engine, so that what is
// derived from the lists (the main window's drawing memory) can tell.
template <class T, T* T::*Link>
void link_element(ModelEngine& engine, T*& head, T* element)
{
    list_push_front<T, Link>(head, element);
    engine.lists_changed();
}

// Unlinks and destroys the first element of that name; 1 when there was one.
template <class T, T* T::*Link, class NameOf>
int delete_element(ModelEngine& engine, T*& head, const char* name, NameOf name_of)
{
    T* element = list_take<T, Link>(head, name, name_of);
    engine.lists_changed();
    int found = element != nullptr;
    delete element;
    return found;
}

template <class T, T* T::*Link>
void destroy_elements(ModelEngine& engine, T*& head)
{
    list_destroy<T, Link>(head);
    engine.lists_changed();
}
} // namespace

void PhysicsModel::add_particle(Particle* p)
{
    link_element<Particle, &Particle::nextParticle>(scan_engine, headParticle, p);
}

Particle* PhysicsModel::find_particle(const char* name)
{
    return list_find<Particle, &Particle::nextParticle>(headParticle, name, particle_name);
}

int PhysicsModel::remove_particle(const char* name)
{
    return delete_element<Particle, &Particle::nextParticle>(scan_engine, headParticle, name,
                                                             particle_name);
}

void PhysicsModel::add_force(Force* force)
{
    link_element<Force, &Force::next_force>(scan_engine, headForce, force);
}

Force* PhysicsModel::find_force(const char* name)
{
    return list_find<Force, &Force::next_force>(headForce, name, force_name);
}

int PhysicsModel::remove_force(const char* name)
{
    return delete_element<Force, &Force::next_force>(scan_engine, headForce, name, force_name);
}

void PhysicsModel::add_field(Force* field)
{
    link_element<Force, &Force::next_force>(scan_engine, headField, field);
}

Force* PhysicsModel::find_field(const char* name)
{
    return list_find<Force, &Force::next_force>(headField, name, force_name);
}

int PhysicsModel::remove_field(const char* name)
{
    return delete_element<Force, &Force::next_force>(scan_engine, headField, name, force_name);
}

void PhysicsModel::add_graph(Graph* g)
{
    list_push_front<Graph, &Graph::next_graph>(headGraph, g);
}

Graph* PhysicsModel::find_graph(const char* name)
{
    return list_find<Graph, &Graph::next_graph>(headGraph, name, graph_name);
}

Graph* PhysicsModel::take_graph(const char* name)
{
    return list_take<Graph, &Graph::next_graph>(headGraph, name, graph_name);
}

void PhysicsModel::clear_particles()
{
    destroy_elements<Particle, &Particle::nextParticle>(scan_engine, headParticle);
}

void PhysicsModel::clear_forces()
{
    destroy_elements<Force, &Force::next_force>(scan_engine, headForce);
}

void PhysicsModel::clear_fields()
{
    destroy_elements<Force, &Force::next_force>(scan_engine, headField);
}

// ---------------------------------------------------------------------------
// Formula evaluation: entry points

int PhysicsModel::evaluate_single(Particle* p, Quantity* q, Force* field, const char* text,
                                  double* result)
{
    return evaluate(EvalContext::single(p, q, field), text, result);
}

int PhysicsModel::evaluate_pair(Particle* a, Quantity* qa, Particle* b, Quantity* qb, Force* force,
                                const char* text, double* result)
{
    return evaluate(EvalContext::pair(a, qa, b, qb, force), text, result);
}

// The one place where a formula text is read, in a reading of its own. A
// missing text reads as an empty one.
int PhysicsModel::evaluate(const EvalContext& c, const char* text, double* result)
{
    Reading r(c, text ? text : "");
    *result = 0;
    get_exp(r, result);
    return !r.failed;
}

int PhysicsModel::evaluate_graph_y(Particle* p, Graph* g, double* result)
{
    return evaluate_for_particle(EvalContext::graph(p, g, COMPONENT_GRAPH_Y), g->get_graph_form_y(),
                                 reference_reader ? nullptr : &g->code_y(), result);
}

int PhysicsModel::evaluate_graph_x(Particle* p, Graph* g, double* result)
{
    return evaluate_for_particle(EvalContext::graph(p, g, COMPONENT_GRAPH_X), g->get_graph_form_x(),
                                 reference_reader ? nullptr : &g->code_x(), result);
}

// The stop condition belongs to no graph: its errors name no formula.
int PhysicsModel::evaluate_stop(Particle* p, double* result)
{
    return evaluate_for_particle(EvalContext::graph(p, nullptr, COMPONENT_NONE), stop_text.c_str(),
                                 reference_reader ? nullptr : &stop_code, result);
}

// The one way a formula of one particle without a field is read (a graph's
// formulas and the stop condition, which read the same variables, the
// particle's quantities included): the compiled form when there is one,
// else the text.
int PhysicsModel::evaluate_for_particle(const EvalContext& c, const char* text,
                                        const FormulaCode* code, double* result)
{
    if (!code)
        return evaluate(c, text, result);
    return run_code(c, *code, 0, make_frame(c.p1, nullptr, nullptr, nullptr, code->own_work()),
                    result);
}

// The storage the compiled forms read for this context.
FormulaFrame PhysicsModel::make_frame(Particle* a, Particle* b, Quantity* qa, Quantity* qb,
                                      double* work)
{
    return formula_frame(&timetemp, &dt, a, b, qa, qb, work);
}

// Runs formula `which` of a compiled form in context `c`. Its error is
// reported exactly as the reader would report it, with the word the reader
// would hold.
int PhysicsModel::run_code(const EvalContext& c, const FormulaCode& code, int which,
                           const FormulaFrame& frame, double* result)
{
    int error = code.evaluate(which, frame, result);
    if (error == FORMULA_OK)
        return 1;
    report_code_error(c, code, which, error);
    return 0;
}

// A compiled form's error, with the word the reader would hold: no longer
// than its token.
void PhysicsModel::report_code_error(const EvalContext& c, const FormulaCode& code, int which,
                                     int error)
{
    char word[TOKEN_SIZE];
    std::snprintf(word, sizeof word, "%s", code.error_word(which));
    serror(error, word, &c);
}

// ---------------------------------------------------------------------------
// The reference reader. Each level evaluates while it reads; after an error
// (r.failed set) every level returns at once without reading further.

// expression: level2, and at least one token must be there.
void PhysicsModel::get_exp(Reading& r, double* result)
{
    get_token(r);
    if (r.failed)
        return;
    if (!*r.token) {
        fail(r, ERROR_NO_EXPRESSION);
        return;
    }
    level2(r, result);
}

// level2: level3 { ('+' | '-') level3 }
void PhysicsModel::level2(Reading& r, double* result)
{
    level3(r, result);
    while (!r.failed && (*r.token == '+' || *r.token == '-')) {
        char op = *r.token;
        double hold = 0;
        get_token(r);
        if (r.failed)
            return;
        level3(r, &hold);
        if (r.failed)
            return;
        arith(r, op, result, &hold);
    }
}

// level3: level4 { ('*' | '/') level4 }
void PhysicsModel::level3(Reading& r, double* result)
{
    level4(r, result);
    while (!r.failed && (*r.token == '*' || *r.token == '/')) {
        char op = *r.token;
        double hold = 0;
        get_token(r);
        if (r.failed)
            return;
        level4(r, &hold);
        if (r.failed)
            return;
        arith(r, op, result, &hold);
    }
}

// level4: level5 [ '^' level5 ]   (one power only: a^b^c leaves ^c unread)
void PhysicsModel::level4(Reading& r, double* result)
{
    level5(r, result);
    if (r.failed || *r.token != '^')
        return;
    double hold = 0;
    get_token(r);
    if (r.failed)
        return;
    level5(r, &hold);
    if (r.failed)
        return;
    arith(r, '^', result, &hold);
}

// level5: [ '-' ] level6
void PhysicsModel::level5(Reading& r, double* result)
{
    bool negate = r.token_type == DELIMITER && *r.token == '-';
    if (negate) {
        get_token(r);
        if (r.failed)
            return;
    }
    function_level(r, FIRST_FUNCTION_LEVEL, result);
    if (!r.failed && negate)
        *result = -*result;
}

// level6 ... level13: [ op ] next level, one function each:
//   level6 '&' cosine, level7 '#' unit step (1 above 0, else 0), level8 '!'
//   exp, level9 '@' sine, level10 '$' tangent, level11 '?' natural
//   logarithm, level12 ':' base-10 logarithm, level13 '|' absolute value;
//   level13 is followed by level14.
// A level whose operator is not the token passes it on, so the reader goes
// straight to the first level whose operator it is (or to level14).
void PhysicsModel::function_level(Reading& r, int level, double* result)
{
    static double (*const FUNCTIONS[])(double) = {cosine,  unit_step,   exponential, sine,
                                                  tangent, natural_log, decimal_log, absolute};
    level = next_function_level(level, r.token_type, r.token);
    if (level > LAST_FUNCTION_LEVEL) {
        level14(r, result);
        return;
    }
    get_token(r);
    if (r.failed)
        return;
    function_level(r, level + 1, result);
    if (!r.failed)
        *result = FUNCTIONS[level - FIRST_FUNCTION_LEVEL](*result);
}

// level14: '(' level2 ')' | primitive
void PhysicsModel::level14(Reading& r, double* result)
{
    if (r.token_type != DELIMITER || *r.token != '(') {
        primitive(r, result);
        return;
    }
    if (r.nesting == MAX_FORMULA_NESTING) {
        fail(r, ERROR_SYNTAX);
        return;
    }
    ++r.nesting;
    get_token(r);
    if (!r.failed)
        level2(r, result);
    --r.nesting;
    if (r.failed)
        return;
    if (*r.token != ')') {
        fail(r, ERROR_PARENTHESES);
        return;
    }
    get_token(r);
}

// primitive: variable | number | 'sqrt' level6
// The word sqrt and the word pi mean the function and the constant only
// where no variable (nor, in a graph, quantity of the particle) has that
// name. A square root counts as a parenthesis towards the nesting limit,
// since its operand is read by the same descent.
void PhysicsModel::primitive(Reading& r, double* result)
{
    if (r.token_type == VARIABLE) {
        int error = find_var(r, result);
        FallbackWord word =
            error == ERROR_UNKNOWN_VARIABLE ? fallback_word(r.token) : FALLBACK_NONE;
        if (word == FALLBACK_SQRT) {
            square_root(r, result);
            return;
        }
        if (word == FALLBACK_PI) {
            *result = FORMULA_PI;
            error = FORMULA_OK;
        }
        if (error != FORMULA_OK) {
            fail(r, error);
            return;
        }
    } else if (r.token_type == NUMBER) {
        *result = decimal_value(r.token);
    } else {
        fail(r, ERROR_SYNTAX);
        return;
    }
    get_token(r);
}

// The operand of sqrt, read as a function's operand (level6).
void PhysicsModel::square_root(Reading& r, double* result)
{
    if (r.nesting == MAX_FORMULA_NESTING) {
        fail(r, ERROR_SYNTAX);
        return;
    }
    ++r.nesting;
    get_token(r);
    if (!r.failed)
        function_level(r, FIRST_FUNCTION_LEVEL, result);
    --r.nesting;
    if (!r.failed)
        *result = std::sqrt(*result);
}

void PhysicsModel::arith(Reading& r, char o, double* res, double* h)
{
    switch (o) {
    // Left operand first, so that of two NaNs the left one comes out
    // whatever the compiler does (the compiled forms do the same).
    case '+':
        *res = formula_add(*res, *h);
        break;
    case '-':
        *res = *res - *h;
        break;
    case '*':
        *res = formula_mul(*res, *h);
        break;
    case '/':
        if (*h == 0)
            fail(r, ERROR_DIVIDE_BY_ZERO);
        else
            *res = *res / *h;
        break;
    case '^':
        *res = std::pow(*res, *h);
        break;
    }
}

// The value of the variable named by the token in the reading's context,
// into *value: FORMULA_OK, or the error that names the word. Without its
// particles a context knows only the time and the step. A graph's formula
// reads its particle's own quantities after every name of the table.
int PhysicsModel::find_var(Reading& r, double* value)
{
    const EvalContext& c = r.context;
    FormulaContext context = {c.force_flag, nullptr, nullptr, !c.force_flag && !c.f};
    if (c.force_flag) {
        context.quantity1 = c.q1 ? c.q1->name : nullptr;
        context.quantity2 = c.q2 ? c.q2->name : nullptr;
    } else if (c.f && c.q1) {
        context.quantity1 = c.f->get_quantity();
    }
    VariableRef ref;
    int error = find_formula_variable(r.token, context, &ref);
    bool particles = c.force_flag ? c.p1 && c.p2 : c.p1 != nullptr;
    bool clock =
        error == FORMULA_OK && (ref.var->source == VAR_TIME || ref.var->source == VAR_STEP);
    if (!particles && !clock)
        error = ERROR_UNKNOWN_VARIABLE;
    if (error == ERROR_UNKNOWN_VARIABLE && context.graph && particles &&
        reads_own_quantity(r.token))
        if (const Quantity* q = c.p1->find_quantity(r.token)) {
            *value = q->value;
            return FORMULA_OK;
        }
    if (error != FORMULA_OK)
        return error;
    switch (ref.var->source) {
    case VAR_TIME:
        *value = timetemp;
        break;
    case VAR_STEP:
        *value = dt;
        break;
    case VAR_PARTICLE:
        *value = (ref.which == 1 ? c.p1 : c.p2)->*ref.var->field;
        break;
    default:
        *value = (ref.which == 1 ? c.q1 : c.q2)->value;
        break;
    }
    return FORMULA_OK;
}

// Reads the next token at the reading's place. At the end of the text the
// token is an empty delimiter and the place stays on the terminating NUL. A
// word that does not fit is an error; the token is then left empty.
void PhysicsModel::get_token(Reading& r)
{
    if (!read_token(r.prog, r.token, r.token_type))
        fail(r, ERROR_WORD_TOO_LONG);
}

int PhysicsModel::isdelim(char c)
{
    return is_delim(c);
}

int PhysicsModel::iswhite(char c)
{
    return is_white(c);
}

void PhysicsModel::fail(Reading& r, int error)
{
    r.failed = 1;
    serror(error, r.token, &r.context);
}

// Stop, reset, bell, message: the model is left stopped in its reset state
// and the operation that met the error ends without applying anything.
void PhysicsModel::serror(int error, const char* word, const EvalContext* c)
{
    simulation_stage = STAGE_STOPPED;
    reset();
    reporter->bell();
    char message[TOKEN_SIZE + 100];
    std::snprintf(message, sizeof message, "%s%s", ERROR_MESSAGES[error].text,
                  error == ERROR_UNKNOWN_VARIABLE ? word : "");
    FormulaPlace place;
    if (c && formula_place(*c, &place))
        reporter->report_formula(place, message);
    else
        reporter->report("Error", message);
}

// The formula being evaluated, from its context: a force in the pair
// context, a field or (without one) a graph in the single-particle context.
bool PhysicsModel::formula_place(const EvalContext& c, FormulaPlace* place) const
{
    place->component = c.component;
    if (c.force_flag && c.f) {
        place->kind = OWNER_FORCE;
        place->owner = c.f->get_name();
    } else if (!c.force_flag && c.f) {
        place->kind = OWNER_FIELD;
        place->owner = c.f->get_name();
    } else if (!c.force_flag && c.gp &&
               (c.component == COMPONENT_GRAPH_X || c.component == COMPONENT_GRAPH_Y)) {
        place->kind = OWNER_GRAPH;
        place->owner = c.gp->get_graph_name();
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Force evaluation

// Gathers every particle's acceleration at the evaluation state: all fields
// on all particles with a matching quantity, then all forces on all pairs
// sharing a quantity. Each match is evaluated in a context of its own. The
// compiled engine walks the match table, which holds the same matches in the
// same order.
int PhysicsModel::force_scan()
{
    for (Particle* p = headParticle; p; p = p->nextParticle)
        p->fx = p->fy = p->fz = 0;
    if (!reference_reader)
        return scan_matches();
    return scan_fields() && scan_pairs();
}

// Every field, on every particle, once for every quantity of the field's
// quantity name.
int PhysicsModel::scan_fields()
{
    for (Force* f = headField; f; f = f->next_force)
        for (Particle* p = headParticle; p; p = p->nextParticle)
            for (Quantity* q = p->qp; q; q = q->nextQuantity)
                if (same_name(q->name, f->get_quantity()) &&
                    !calculate_force1(EvalContext::single(p, q, f)))
                    return 0;
    return 1;
}

// Every unordered pair once, particle 1 nearer the head; for each quantity
// of particle 1 that particle 2 has too, every force of that name.
int PhysicsModel::scan_pairs()
{
    for (Particle* p1 = headParticle; p1; p1 = p1->nextParticle)
        for (Particle* p2 = p1->nextParticle; p2; p2 = p2->nextParticle)
            for (Quantity* q1 = p1->qp; q1; q1 = q1->nextQuantity) {
                Quantity* q2 = p2->find_quantity(q1->name);
                if (!q2)
                    continue;
                for (Force* f = headForce; f; f = f->next_force)
                    if (same_name(f->get_quantity(), q1->name) &&
                        !calculate_force2(EvalContext::pair(p1, q1, p2, q2, f)))
                        return 0;
            }
    return 1;
}

// The same two scans over the match table, worked out again only after the
// lists or names have changed.
int PhysicsModel::scan_matches()
{
    matches.update(headParticle, headField, headForce);
    for (const MatchTable::FieldMatch& m : matches.fields)
        if (!calculate_force1(EvalContext::single(m.p, m.q, m.field)))
            return 0;
    if (matches.regular() || scan_engine.could_share(matches.pair_count()))
        return scan_pair_windows();
    ModelEngine::SerialClock clock(scan_engine, matches.pair_count());
    bool ok = matches.for_each_pair([this](const MatchTable::PairMatch& m) {
        return calculate_force2(EvalContext::pair(m.p1, m.q1, m.p2, m.q2, m.force)) != 0;
    });
    if (!ok)
        return 0;
    clock.done();
    return 1;
}

// The pair matches a window at a time: each window on
// the engine's threads, or serially where the busy-machine check or the
// window's size says so. Parallel, its results are added up in match order
// exactly as calculate_force2 adds them: the same sums, the same
// "zero mass " for each skipped pair, and at the first error the components
// before it applied and the same report.
int PhysicsModel::scan_pair_windows()
{
    std::size_t total = matches.counted_pairs();
    std::size_t window = scan_engine.pair_window();
    for (std::size_t from = 0; from < total; from += window) {
        std::size_t to = std::min(total, from + window);
        if (!scan_engine.parallel_wanted(to - from)) {
            if (!scan_window_serially(from, to))
                return 0;
            continue;
        }
        pair_scan.evaluate(scan_engine, matches, from, to, headForce, &timetemp, &dt);
        if (!pair_scan.add_up(scan_engine) && !add_up_window(from, to))
            return 0;
    }
    return 1;
}

int PhysicsModel::scan_window_serially(std::size_t from, std::size_t to)
{
    ModelEngine::SerialClock clock(scan_engine, to - from);
    if (Force* force = matches.only_force()) {
        if (!scan_rows_serially(from, to, force))
            return 0;
        clock.done();
        return 1;
    }
    MatchTable::Cursor at = matches.cursor(from);
    for (std::size_t k = from; k < to; ++k) {
        if (k > from)
            matches.advance(at);
        if (!compiled_pair(matches.match(at)))
            return 0;
    }
    clock.done();
    return 1;
}

// The matches [from, to) of a regular table of one match per pair, row by
// row: compiled_force2 for every pair of the row's particle with a later
// member, except that the row's particle's sums stay in registers for the
// row. That gives the same bits: within its row nothing else adds to that
// particle, and no pair formula reads an acceleration. A pair that fails is
// computed again by compiled_force2, which applies and reports it.
int PhysicsModel::scan_rows_serially(std::size_t from, std::size_t to, Force* force)
{
    const FormulaCode& code = force->code(1);
    double* work = code.own_work();
    std::size_t n = matches.member_count();
    std::size_t k = from;
    for (std::size_t row = matches.row_of(from); k < to; ++row) {
        Particle* p1 = matches.member(row);
        Quantity* q1 = matches.quantity1(row);
        const double m1 = p1->m;
        std::size_t j = row + 1 + (k - matches.row_start(row));
        std::size_t end = std::min(n, j + (to - k));
        k += end - j;
        double A[3] = {p1->fx, p1->fy, p1->fz};
        for (; j < end; ++j) {
            Particle* p2 = matches.member(j);
            Quantity* q2 = matches.quantity2(j);
            if (m1 == 0 || p2->m == 0) {
                reporter->note("zero mass ");
                continue;
            }
            double r[3];
            int done = 0;
            if (code.evaluate_all(make_frame(p1, p2, q1, q2, work), r, work, &done) != FORMULA_OK) {
                p1->fx = A[0];
                p1->fy = A[1];
                p1->fz = A[2];
                return compiled_force2(p1, q1, p2, q2, force);
            }
            p2->fx = formula_add(r[0] / p2->m, p2->fx);
            A[0] = A[0] - r[0] / m1;
            p2->fy = formula_add(r[1] / p2->m, p2->fy);
            A[1] = A[1] - r[1] / m1;
            p2->fz = formula_add(r[2] / p2->m, p2->fz);
            A[2] = A[2] - r[2] / m1;
        }
        p1->fx = A[0];
        p1->fy = A[1];
        p1->fz = A[2];
    }
    return 1;
}

// calculate_force2 on the compiled engine for one match.
int PhysicsModel::compiled_pair(const MatchTable::PairMatch& m)
{
    if (m.p1->m == 0 || m.p2->m == 0) {
        reporter->note("zero mass ");
        return 1;
    }
    return compiled_force2(m.p1, m.q1, m.p2, m.q2, m.force);
}

// The model's own adding up of one window's results, in match order.
int PhysicsModel::add_up_window(std::size_t from, std::size_t to)
{
    MatchTable::Cursor at = matches.cursor(from);
    for (std::size_t k = from; k < to; ++k) {
        if (k > from)
            matches.advance(at);
        const MatchTable::PairMatch m = matches.match(at);
        const PairResult& r = pair_scan.results[k - from];
        if (r.zero_mass) {
            reporter->note("zero mass ");
            continue;
        }
        double* const A1[3] = {&m.p1->fx, &m.p1->fy, &m.p1->fz};
        double* const A2[3] = {&m.p2->fx, &m.p2->fy, &m.p2->fz};
        for (int i = 0; i < 3; ++i) {
            if (i == r.error_axis) {
                EvalContext c = EvalContext::pair(m.p1, m.q1, m.p2, m.q2, m.force);
                c.component = static_cast<FormulaComponent>(i);
                report_code_error(c, m.force->code(1), i, r.error);
                return 0;
            }
            *A2[i] = formula_add(r.gain2[i], *A2[i]);
            *A1[i] = *A1[i] - r.loss1[i];
        }
    }
    return 1;
}

// One field on one particle: A = r / m + A per axis. A particle of mass 0
// is skipped, with a diagnostic.
int PhysicsModel::calculate_force1(const EvalContext& c)
{
    Particle* p1 = c.p1;
    if (p1->m == 0) {
        reporter->note("zero mass ");
        return 1;
    }
    FormulaFrame frame = make_frame(p1, nullptr, c.q1, nullptr,
                                    reference_reader ? nullptr : c.f->code(0).own_work());
    double* const A[3] = {&p1->fx, &p1->fy, &p1->fz};
    for (int i = 0; i < 3; ++i) {
        double r;
        if (!field_component(c, i, frame, &r))
            return 0;
        *A[i] = formula_add(r / p1->m, *A[i]);
    }
    return 1;
}

// One force on one pair: the formula is the force of particle 1 on
// particle 2; particle 1 receives the opposite. A pair with a particle of
// mass 0 is skipped like a field skips such a particle, so nothing is ever
// divided by a zero mass. The compiled forms are bound to the force's
// quantity name: q1 and q2 must bear that name, as force_scan pairs them.
int PhysicsModel::calculate_force2(const EvalContext& c)
{
    Particle* p1 = c.p1;
    Particle* p2 = c.p2;
    if (p1->m == 0 || p2->m == 0) {
        reporter->note("zero mass ");
        return 1;
    }
    if (!reference_reader && c.q1 && c.q2)
        return compiled_force2(c.p1, c.q1, c.p2, c.q2, c.f);
    double* const A1[3] = {&p1->fx, &p1->fy, &p1->fz};
    double* const A2[3] = {&p2->fx, &p2->fy, &p2->fz};
    for (int i = 0; i < 3; ++i) {
        double r;
        EvalContext ci = c;
        ci.component = static_cast<FormulaComponent>(i);
        if (!pair_component(ci, i, &r))
            return 0;
        *A2[i] = formula_add(r / p2->m, *A2[i]);
        *A1[i] = *A1[i] - r / p1->m;
    }
    return 1;
}

// The three components in one run of the force's program: a pair formula
// reads nothing that adding a component changes, so computing all three
// before adding any gives the same bits. At an error the components before
// it are added, as the reader adds them, and then it is reported, in the
// pair's context, made only then: the pair scans' inner loop comes here.
int PhysicsModel::compiled_force2(Particle* p1, Quantity* q1, Particle* p2, Quantity* q2,
                                  Force* force)
{
    const FormulaCode& code = force->code(1);
    double r[3];
    int done = 0;
    double* work = code.own_work();
    int error = code.evaluate_all(make_frame(p1, p2, q1, q2, work), r, work, &done);
    double* const A1[3] = {&p1->fx, &p1->fy, &p1->fz};
    double* const A2[3] = {&p2->fx, &p2->fy, &p2->fz};
    for (int i = 0; i < done; ++i) {
        *A2[i] = formula_add(r[i] / p2->m, *A2[i]);
        *A1[i] = *A1[i] - r[i] / p1->m;
    }
    if (error == FORMULA_OK)
        return 1;
    EvalContext at = EvalContext::pair(p1, q1, p2, q2, force);
    at.component = static_cast<FormulaComponent>(done);
    report_code_error(at, code, done, error);
    return 0;
}

// One component of the field c.f. The compiled form is bound to the field's
// quantity name and reads c.q1's value under it, as the reader does;
// without a quantity the reader is asked, which then knows no such variable.
int PhysicsModel::field_component(const EvalContext& c, int axis, const FormulaFrame& frame,
                                  double* result)
{
    EvalContext ca = c;
    ca.component = static_cast<FormulaComponent>(axis);
    if (reference_reader || !c.q1) {
        const char* forms[3] = {c.f->get_x_form(), c.f->get_y_form(), c.f->get_z_form()};
        return evaluate(ca, forms[axis], result);
    }
    return run_code(ca, c.f->code(0), axis, frame, result);
}

// One component of the force c.f read by the reference reader.
int PhysicsModel::pair_component(const EvalContext& c, int axis, double* result)
{
    const char* forms[3] = {c.f->get_x_form(), c.f->get_y_form(), c.f->get_z_form()};
    return evaluate(c, forms[axis], result);
}

// ---------------------------------------------------------------------------
// Fixed-step integrators. Between steps the evaluation state equals the
// state, k1P holds the velocity and timetemp equals time_counter.

// The first call after a reset: establish that invariant and gather the
// accelerations; nothing moves.
void PhysicsModel::prepare_fixed_step()
{
    settle_state();
    timetemp = time_counter;
    if (force_scan())
        start_flag = 0;
}

void PhysicsModel::settle_state()
{
    each_axis(headParticle, [](ParticleAxis& a) {
        a.Ptemp = a.P;
        a.Vtemp = a.V;
        a.k1P = a.V;
    });
}

// Explicit Euler: the position moves with the start-of-step velocity.
int PhysicsModel::euler()
{
    if (start_flag) {
        prepare_fixed_step();
        return !start_flag;
    }
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k1V = a.A;
        a.P = a.k1P * dt + a.P;
        a.V = a.k1V * dt + a.V;
    });
    settle_state();
    return advance_time();
}

// The midpoint method: the derivatives at the start lead to the midpoint,
// whose derivatives make the step.
int PhysicsModel::modifiedeuler()
{
    if (start_flag) {
        prepare_fixed_step();
        return !start_flag;
    }
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k1V = a.A;
        half_stage(a, a.k1P, a.k1V, a.k2P, dt);
    });
    timetemp = time_counter + dt * 0.5;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k2V = a.A;
        a.P = a.k2P * dt + a.P;
        a.V = a.k2V * dt + a.V;
    });
    settle_state();
    return advance_time();
}

// Classical fourth-order Runge-Kutta from the evaluation state (which equals
// the state): forces at t, t + dt/2 twice and t + dt, then the weighted sum
// (k1 + 2 k2 + 2 k3 + k4) / 6. Changes the state, the k fields and the
// evaluation state, not the time.
int PhysicsModel::runge_kutta_stages()
{
    const double sixth = 0.16666666666666666;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k1V = a.A;
        half_stage(a, a.k1P, a.k1V, a.k2P, dt);
    });
    timetemp = time_counter + dt * 0.5;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k2V = a.A;
        half_stage(a, a.k2P, a.k2V, a.k3P, dt);
    });
    timetemp = time_counter + dt * 0.5;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k3V = a.A;
        a.Ptemp = a.k3P * dt + a.P;
        a.Vtemp = a.k3V * dt + a.V;
        a.k4P = a.Vtemp;
    });
    timetemp = time_counter + dt;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this, sixth](ParticleAxis& a) {
        a.k4V = a.A;
        a.P = (((a.k1P + a.k2P * 2) + a.k3P * 2) + a.k4P) * sixth * dt + a.P;
        a.V = (((a.k1V + a.k2V * 2) + a.k3V * 2) + a.k4V) * sixth * dt + a.V;
    });
    return 1;
}

int PhysicsModel::runge_kutta()
{
    if (start_flag) {
        prepare_fixed_step();
        return !start_flag;
    }
    if (!runge_kutta_stages())
        return 0;
    settle_state();
    return advance_time();
}

// ---------------------------------------------------------------------------
// Adaptive Runge-Kutta: step doubling with local extrapolation. A step is
// tried as two half steps and one full step; their velocity difference,
// scaled by the velocity expected over the step and the tolerance e, is the
// error. A failed try shrinks dt by safety * emax^-1/4; an accepted step
// takes the two half steps plus a fifteenth of the difference (the fifth-
// order correction) and sets the next dt by safety * emax^-1/5, or by 4 when
// the error is below econ, never beyond dt_max.
//
// Where the constants come from. RK4 is of order 4, so one step of size h
// errs by about C h^5 and two half steps by 2 C (h/2)^5 = C h^5 / 16: the
// difference D of the two results is 15/16 C h^5, the half steps' error is
// D / 15 (15 = 2^4 - 1), and adding it cancels the leading term (Richardson
// extrapolation). The error thus scales as h^5, and the step that would just
// meet the tolerance is h * emax^(-1/5), taken when a step succeeds; a failed
// step shrinks by the more cautious emax^(-1/4). Growth is limited to 4, which
// safety * emax^(-1/5) reaches at emax = (4 / safety)^(-5) = (4 / 0.9)^(-5)
// = 0.00058: that is econ (0.0006).

// One Runge-Kutta step of size dt from the state, at time time_counter.
int PhysicsModel::step_for_adaptive()
{
    settle_state();
    timetemp = time_counter;
    return runge_kutta_stages();
}

int PhysicsModel::adaptive_runge_kutta()
{
    if (start_flag)
        return adaptive_prepare();
    if (!(e > 0)) {
        serror(ERROR_TOLERANCE, "", nullptr);
        return 0;
    }
    if (!force_scan())
        return 0;
    // The error scales use the dt of the start and hold for every try.
    each_axis(headParticle,
              [this](ParticleAxis& a) { a.Vscale = std::fabs(a.V) + std::fabs(a.A * dt); });
    if (!adaptive_search())
        return 0;
    return adaptive_accept();
}

// The preparation: the evaluation state and the accelerations; the k fields
// are left alone.
int PhysicsModel::adaptive_prepare()
{
    timetemp = time_counter;
    each_axis(headParticle, [](ParticleAxis& a) {
        a.Ptemp = a.P;
        a.Vtemp = a.V;
    });
    if (!force_scan())
        return 0;
    start_flag = 0;
    return 1;
}

// Tries smaller and smaller steps until the error fits. The first shrink
// gives back the dt of the start, so the first try uses that step.
int PhysicsModel::adaptive_search()
{
    emax = 1.1;
    dt = dt / (std::pow(emax, -0.25) * safety);
    for (int tries = 1; emax > 1; ++tries) {
        dt = std::pow(emax, -0.25) * dt * safety;
        if (adaptive_step_too_small(tries)) {
            serror(ERROR_STEP_TOO_SMALL, "", nullptr);
            return 0;
        }
        if (!adaptive_try())
            return 0;
    }
    return 1;
}

// The loop must end whatever the formulas and the tolerance: a step below
// its lower limit (or not a number) or too many tries give up the step.
int PhysicsModel::adaptive_step_too_small(int tries)
{
    return tries > ADAPTIVE_MAX_TRIES ||
           !(std::fabs(dt) >= ADAPTIVE_MIN_STEP_FRACTION * std::fabs(resetdt));
}

// One try with the current dt: two half steps into (Ph, Vh), one full step,
// the scaled error into emax; the state is left at the start of the step.
// A NaN error never counts as larger, so non-numbers cannot keep the loop
// going.
int PhysicsModel::adaptive_try()
{
    each_axis(headParticle, [](ParticleAxis& a) {
        a.Pt = a.P;
        a.Vt = a.V;
    });
    dt = dt * 0.5;
    if (!step_for_adaptive())
        return 0;
    time_counter = dt + time_counter;
    if (!step_for_adaptive())
        return 0;
    time_counter = time_counter - dt;
    each_axis(headParticle, [](ParticleAxis& a) {
        a.Ph = a.P;
        a.Vh = a.V;
        a.P = a.Pt;
        a.V = a.Vt;
    });
    dt = dt * 2;
    if (!step_for_adaptive())
        return 0;
    emax = 0;
    double* const axis_error[3] = {&emaxvx, &emaxvy, &emaxvz};
    for (Particle* p = headParticle; p; p = p->nextParticle)
        for (int i = 0; i < 3; ++i) {
            ParticleAxis a = p->axis(i);
            a.DP = a.Ph - a.P;
            a.DV = a.Vh - a.V;
            // A scale below the smallest normal double (a velocity decayed
            // to a subnormal, as under drag) has lost its relative precision:
            // the difference of two such values is a whole rounding unit, so
            // no step would ever pass. Such an axis adds no error, as 0 does.
            if (!(a.Vscale >= DBL_MIN))
                continue;
            *axis_error[i] = std::fabs(a.DV / (a.Vscale * e));
            if (*axis_error[i] > emax)
                emax = *axis_error[i];
        }
    each_axis(headParticle, [](ParticleAxis& a) {
        a.P = a.Pt;
        a.V = a.Vt;
    });
    return 1;
}

int PhysicsModel::adaptive_accept()
{
    if (!adaptive_correct())
        return 0;
    if (emax > econ)
        dt = std::pow(emax, -0.2) * dt * safety;
    else
        dt = dt * 4;
    if (dt > dt_max)
        dt = dt_max;
    return 1;
}

// A step must move the time on. One below the time's precision would give
// the same state for ever without a word: a subnormal step that the
// adaptive method halves to 0, or a step smaller than half a rounding unit
// of a long run's time.
int PhysicsModel::advance_time()
{
    const double before = time_counter;
    time_counter = dt + time_counter;
    timetemp = time_counter;
    if (time_counter > before)
        return 1;
    serror(ERROR_STEP_DOES_NOT_ADVANCE, "", nullptr);
    return 0;
}

// The tried step's time and its extrapolated state (the two half steps
// plus a fifteenth of their difference from the full step).
int PhysicsModel::adaptive_correct()
{
    accepted_dt = dt;
    if (!advance_time())
        return 0;
    each_axis(headParticle, [](ParticleAxis& a) {
        a.P = a.Ph + a.DP / 15;
        a.Ptemp = a.P;
        a.V = a.Vh + a.DV / 15;
        a.Vtemp = a.V;
    });
    return 1;
}

// ---------------------------------------------------------------------------
// Symplectic methods. Both keep the invariant of the fixed-step methods, so
// that a switch between methods needs no preparation. On an orbit their
// energy error stays bounded instead of drifting (docs/examples.md).

// Semi-implicit (Euler-Cromer) Euler, order 1: the velocity takes the kick
// of the start-of-step acceleration, then the position moves with the new
// velocity: V' = A dt + V, P' = V' dt + P.
int PhysicsModel::cromer()
{
    if (start_flag) {
        prepare_fixed_step();
        return !start_flag;
    }
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k1V = a.A;
        a.V = a.k1V * dt + a.V;
        a.P = a.V * dt + a.P;
    });
    settle_state();
    return advance_time();
}

// Velocity Verlet (kick-drift-kick), order 2: half a kick with the start
// acceleration, a whole drift with that half-step velocity, the forces at
// the new position (seen with the half-step velocity, at t + dt), and the
// second half kick. The forces are evaluated at the start of every step, as
// in the other methods, so a model changed between steps needs nothing
// carried over.
int PhysicsModel::verlet()
{
    if (start_flag) {
        prepare_fixed_step();
        return !start_flag;
    }
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k1V = a.A;
        a.Vtemp = (a.k1V * 0.5) * dt + a.V;
        a.k2P = a.Vtemp;
        a.P = a.k2P * dt + a.P;
        a.Ptemp = a.P;
    });
    timetemp = time_counter + dt;
    if (!force_scan())
        return 0;
    each_axis(headParticle, [this](ParticleAxis& a) {
        a.k2V = a.A;
        a.V = (a.k2V * 0.5) * dt + a.Vtemp;
    });
    settle_state();
    return advance_time();
}

// ---------------------------------------------------------------------------
// Run control

int PhysicsModel::oneMoreStep()
{
    stop_event = 0;
    if (stop_text.empty() || start_flag)
        return method_step();
    return step_with_stop();
}

int PhysicsModel::method_step()
{
    switch (integration_method) {
    case METHOD_EULER:
        return euler();
    case METHOD_MODIFIED_EULER:
        return modifiedeuler();
    case METHOD_RUNGE_KUTTA:
        return runge_kutta();
    case METHOD_ADAPTIVE:
        return adaptive_runge_kutta();
    case METHOD_CROMER:
        return cromer();
    case METHOD_VERLET:
        return verlet();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The stop condition. Its values at the start of the step are read before
// the step, so that edits between steps and resets need no bookkeeping.

void PhysicsModel::set_stop_condition(const char* text)
{
    stop_text = text ? text : "";
    stop_code.compile(stop_text.c_str(), GRAPH_CONTEXT);
}

int PhysicsModel::step_with_stop()
{
    if (!stop_values(stop_before))
        return 0;
    save_step_start();
    accepted_dt = dt;
    if (!method_step() || !stop_values(stop_after))
        return 0;
    if (stop_crossing() < 0)
        return 1;
    return find_stop_instant();
}

int PhysicsModel::stop_values(std::vector<double>& out)
{
    out.clear();
    for (Particle* p = headParticle; p; p = p->nextParticle) {
        double v;
        if (!evaluate_stop(p, &v))
            return 0;
        out.push_back(v);
    }
    return 1;
}

// The first particle (list order) whose condition went from above 0 to 0
// or below over the step, or -1. A value that is not a number never counts.
int PhysicsModel::stop_crossing() const
{
    for (std::size_t i = 0; i < stop_before.size() && i < stop_after.size(); ++i)
        if (stop_before[i] > 0 && stop_after[i] <= 0)
            return static_cast<int>(i);
    return -1;
}

// Bisection of the step: `low` is a step after which no particle has met
// the condition yet, `high` one after which some particle has. The model
// ends at the state of `high`, the instant at or just after the crossing,
// so that the condition holds there (y <= 0: on the ground, not above it).
// The search also ends when no time lies between the two instants any
// more (late in a long run the time's rounding unit can be larger than
// the fraction of the step): a shorter step could not move the time on.
int PhysicsModel::find_stop_instant()
{
    const double full = accepted_dt;
    const double start = step_start.time_counter;
    double low = 0, high = full;
    while (high - low > STOP_TIME_FRACTION * full) {
        double mid = low + (high - low) * 0.5;
        if (!(mid > low && mid < high && mid + start > low + start && mid + start < high + start))
            break;
        if (!redo_step(mid))
            return 0;
        (stop_crossing() >= 0 ? high : low) = mid;
    }
    if (!redo_step(high))
        return 0;
    int who = stop_crossing();
    Particle* p = headParticle;
    for (int i = 0; p && i < who; ++i)
        p = p->nextParticle;
    dt = step_start.dt;
    stop_event = 1;
    stop_index = who;
    stop_time = time_counter;
    stop_particle = p ? p->name : "";
    simulation_stage = STAGE_PAUSED;
    return 1;
}

// One step of exactly `h` from the kept start, and the condition after it.
// The adaptive method takes its try of that size without choosing another.
int PhysicsModel::redo_step(double h)
{
    restore_step_start();
    dt = h;
    int ok;
    if (integration_method == METHOD_ADAPTIVE) {
        ok = adaptive_try() && adaptive_correct();
    } else {
        ok = method_step();
    }
    return ok && stop_values(stop_after);
}

void PhysicsModel::save_step_start()
{
    step_start.axes.clear();
    each_axis(headParticle, [this](ParticleAxis& a) {
        for (double v : {a.P, a.V, a.Ptemp, a.Vtemp, a.k1P})
            step_start.axes.push_back(v);
    });
    step_start.time_counter = time_counter;
    step_start.timetemp = timetemp;
    step_start.dt = dt;
}

void PhysicsModel::restore_step_start()
{
    std::size_t k = 0;
    each_axis(headParticle, [this, &k](ParticleAxis& a) {
        for (double* v : {&a.P, &a.V, &a.Ptemp, &a.Vtemp, &a.k1P})
            *v = step_start.axes[k++];
    });
    time_counter = step_start.time_counter;
    timetemp = step_start.timetemp;
    dt = step_start.dt;
}

// Back to the initial conditions; the run state and the lists stay.
static int positive_finite(double v)
{
    return std::isfinite(v) && v > 0;
}

const char* check_numeric_settings(double resetdt, double dt_max, double e, double strobeinterval)
{
    if (!positive_finite(resetdt))
        return "step must be above 0";
    if (!positive_finite(dt_max))
        return "largest step must be above 0";
    if (!positive_finite(e))
        return ERROR_MESSAGES[ERROR_TOLERANCE].text;
    if (!positive_finite(strobeinterval))
        return "strobe interval must be above 0";
    return nullptr;
}

void PhysicsModel::reset()
{
    time_counter = 0;
    strobetime = 0;
    dt = resetdt;
    stop_event = 0;
    for (Particle* p = headParticle; p; p = p->nextParticle)
        for (int i = 0; i < 3; ++i) {
            ParticleAxis a = p->axis(i);
            a.P = a.Preset;
            a.V = a.Vreset;
        }
    if (lx)
        lx->setShowString(" ");
    if (ly)
        ly->setShowString(" ");
    start_flag = 1;
}

void PhysicsModel::start_run()
{
    if (simulation_stage == STAGE_STOPPED)
        reset();
    simulation_stage = STAGE_RUNNING;
}

void PhysicsModel::pause_run()
{
    if (simulation_stage == STAGE_RUNNING)
        simulation_stage = STAGE_PAUSED;
}

void PhysicsModel::restart_run()
{
    reset();
    simulation_stage = STAGE_RUNNING;
}

int PhysicsModel::poll()
{
    return signal_source ? signal_source() : 0;
}

// ---------------------------------------------------------------------------
// Graphs, the field picture and the monitor windows. A graph without a
// window (one cut short in a model file) is passed over by every scan.

int PhysicsModel::calcUpdateAllGraphs(GraphPointSink* sink)
{
    for (Particle* p = headParticle; p; p = p->nextParticle)
        for (Graph* g = headGraph; g; g = g->next_graph) {
            if (!g->plots(*p))
                continue;
            if (!calculate_graph(p, g))
                return 0;
            // The converter stands in for the y of a graph of "signal".
            double plotted = same_name(g->get_object_name(), "signal") ? poll() : g->y;
            float y = static_cast<float>(plotted);
            g->display->setMonitorPoint(static_cast<float>(g->x), y, p->o_color);
            if (g->display->sendText()) {
                if (lx)
                    lx->setShow(g->x);
                if (ly)
                    ly->setShow(y);
            }
            if (sink)
                sink->graph_point(*g, *p, g->x, plotted);
        }
    return 1;
}

// A graph's context has no field, whatever was evaluated before. Both
// values are kept only when both formulas could be evaluated.
int PhysicsModel::calculate_graph(Particle* p, Graph* g)
{
    if (!p || !g)
        return 1;
    double y_value, x_value;
    if (!evaluate_graph_y(p, g, &y_value) || !evaluate_graph_x(p, g, &x_value))
        return 0;
    g->y = y_value;
    g->x = x_value;
    return 1;
}

// A probe of mass 1 moving at (1, 1, 1) is set on a grid of 21 x 21 x 21
// points from -100 to 100; every point where a field pushes it is drawn,
// the first field in colour 14, the next ones a shade lower down to 2. The
// probe and its quantity are temporaries, seen only by this picture.
int PhysicsModel::field_view()
{
    if (!world_display)
        return 1;
    Particle* probe = new Particle("probe");
    probe->vxtemp = probe->vytemp = probe->vztemp = 1.0;
    int ok = 1;
    int color = 14;
    for (Force* field = headField; field && ok; field = field->next_force) {
        ok = field_view_of(field, probe, color);
        if (color > 2)
            --color;
    }
    delete probe;
    return ok;
}

// The grid is counted in single precision, each loop ending when its value
// passes 100.
int PhysicsModel::field_view_of(Force* field, Particle* probe, int color)
{
    Quantity* q = new Quantity(field->get_quantity(), 1.0);
    const EvalContext c = EvalContext::single(probe, q, field);
    float point[4] = {0, 0, 0, 1};
    int ok = 1;
    for (float x = -100; x <= 100 && ok; x += 10)
        for (float y = -100; y <= 100 && ok; y += 10)
            for (float z = -100; z <= 100 && ok; z += 10) {
                probe->xtemp = x;
                probe->ytemp = y;
                probe->ztemp = z;
                point[0] = x;
                point[1] = y;
                point[2] = z;
                ok = probe_point(c, point, color);
            }
    delete q;
    return ok;
}

int PhysicsModel::probe_point(const EvalContext& c, float point[4], int color)
{
    Particle* probe = c.p1;
    probe->fx = probe->fy = probe->fz = 0;
    if (!calculate_force1(c))
        return 0;
    if (probe->fx != 0 || probe->fy != 0 || probe->fz != 0)
        world_display->setDisplayPoint(point, color);
    return 1;
}

void PhysicsModel::handle_close_request(GraphDisplay* source)
{
    if (!source)
        return;
    for (Graph* g = headGraph; g; g = g->next_graph)
        if (g->display == source)
            return;
    source->requestClose();
}

void PhysicsModel::mntrwindel(Graph* dp)
{
    if (dp)
        handle_close_request(dp->display);
}
