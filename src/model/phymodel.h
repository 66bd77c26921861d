// PhysicsModel: the one simulation model. It owns the particles, forces,
// fields and graphs, evaluates their formulas, advances them in time with the
// chosen numerical method and keeps the run state.
//
// The model knows nothing of windows. It reaches the user interface only
// through five small hooks that the program installs at start-up:
//   - a ModelReporter, which shows errors, sounds the bell and takes the
//     model's notes (the default one writes them all to standard output);
//   - two ModelReadout labels, which show a graph's latest x and y;
//   - a signal reader (the converter driver's fetch_maxim), which reads the
//     A/D converter for graphs of the particle named "signal";
//   - a WorldDisplay, the 3-D view where the field picture is drawn;
//   - a GraphDisplayMaker, which opens the monitor windows of the graphs
//     that a model file brings.
// Everything an error does to the model (stop, reset) happens here; the
// reporter only shows it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/engine.h"
#include "model/force.h"
#include "model/formtoken.h"
#include "model/graph.h"
#include "model/matchtable.h"
#include "model/pairscan.h"
#include "model/particle.h"
#include "model/quantity.h"

// Which formula an error was met in: whose it is (a field, a force or a
// graph, and its name) and which of its formulas. The interface turns it
// into words of its language.
enum FormulaOwnerKind { OWNER_FIELD, OWNER_FORCE, OWNER_GRAPH };
enum FormulaComponent {
    COMPONENT_X,       // a field's or force's x formula
    COMPONENT_Y,       //
    COMPONENT_Z,       //
    COMPONENT_GRAPH_X, // a graph's f(x)
    COMPONENT_GRAPH_Y, // a graph's f(y)
    COMPONENT_NONE     // evaluated on its own, through evaluate_single or _pair
};
struct FormulaPlace {
    FormulaOwnerKind kind;
    const char* owner; // the owner's name; valid during the call only
    FormulaComponent component;
};
// The component's name as the dialogs caption it: "x", "y", "z", "f(x)",
// "f(y)", or "" for COMPONENT_NONE.
const char* component_name(FormulaComponent c);

// Where the model's errors go. The program installs one that opens a message
// window with the title and message (the title is always "Error") and keeps
// the bell and the diagnostics on standard output; the default writes all of
// them to standard output, a batch run's to standard error. When `report`
// is called for a formula error the model is already stopped and reset;
// loading a model file reports settings it had to replace the same way.
class ModelReporter {
public:
    virtual ~ModelReporter() {}
    // Writes the BEL character (7) to standard output.
    virtual void bell();
    virtual void report(const char* title, const char* message);
    // A formula error, with the formula it was met in; the model is stopped
    // and reset already. The default reports it like any other error,
    // titled "Error".
    virtual void report_formula(const FormulaPlace& place, const char* message);
    // A diagnostic without a window ("zero mass "), written as it stands
    // with no line end.
    virtual void note(const char* text);
};

// One read-out label of the main window (the x and the y of a graph).
class ModelReadout {
public:
    virtual ~ModelReadout() {}
    virtual void setShowString(const char* text) = 0;
    virtual void setShow(double value) = 0;
};

// One reading of the A/D converter, 0 ... 4095 (the driver's fetch_maxim).
typedef int (*SignalReader)(void);

// The 3-D world view, where the field picture is drawn (the main window's
// Display, through a small adapter).
class WorldDisplay {
public:
    virtual ~WorldDisplay() {}
    // Draws one point of the world (x, y, z, w) in colour `col`.
    virtual void setDisplayPoint(float* point3D, int col) = 0;
};

// The run states of `simulation_stage`.
enum { STAGE_STOPPED = 0, STAGE_PAUSED = 1, STAGE_RUNNING = 2 };

// The values of `integration_method`.
enum {
    METHOD_EULER = 1,
    METHOD_MODIFIED_EULER = 2,
    METHOD_RUNGE_KUTTA = 3,
    METHOD_ADAPTIVE = 4,
    METHOD_CROMER = 5, // semi-implicit Euler: the new velocity moves the position
    METHOD_VERLET = 6, // velocity Verlet: half kick, drift, half kick
    METHOD_LAST = METHOD_VERLET
};

// The stop condition's instant is found inside the step to this fraction
// of the step.
const double STOP_TIME_FRACTION = 1e-12;

// The errors that stop and reset the model; `serror` names them.
enum {
    ERROR_SYNTAX = 0,
    ERROR_PARENTHESES = 1,
    ERROR_NO_EXPRESSION = 2,
    ERROR_DIVIDE_BY_ZERO = 3,
    ERROR_UNKNOWN_VARIABLE = 4,
    ERROR_WORD_TOO_LONG = 5,
    ERROR_QUANTITY_NAME_TOO_LONG = 6,
    ERROR_STEP_TOO_SMALL = 7,
    ERROR_TOLERANCE = 8,
    ERROR_STEP_DOES_NOT_ADVANCE = 9,
    ERROR_COUNT // a new error goes above, and its message into ERROR_MESSAGES
};

// The longest quantity name that a force formula can address with its digit.
const int FORMED_NAME_SIZE = 80;
const int MAX_PAIR_QUANTITY_LENGTH = FORMED_NAME_SIZE - 2;

// The adaptive method gives up a step, as an error, when its step would fall
// below this fraction of the user's step `resetdt`, or after this many tries.
const double ADAPTIVE_MIN_STEP_FRACTION = 1e-12;
const int ADAPTIVE_MAX_TRIES = 1000;

// The numerical settings of a new model, which a model file's settings that
// cannot run are replaced by.
const double DEFAULT_RESETDT = 0.01;
const double DEFAULT_DT_MAX = 0.1;
const double DEFAULT_TOLERANCE = 0.001;
const double DEFAULT_STROBEINTERVAL = 1.0;

// The numerical settings that the engine dialog accepts and that a model
// file may bring: null when they can run, else the message (at most 31
// characters) for the first one that cannot. Steps, the largest step, the
// tolerance and the strobe interval must be finite and above 0.
const char* check_numeric_settings(double resetdt, double dt_max, double e, double strobeinterval);

// Receives every point the graph update sends, with the graph, the particle
// it was computed for and the values before they are narrowed for the plot
// (the batch run writes them as its table).
class GraphPointSink {
public:
    virtual ~GraphPointSink() {}
    virtual void graph_point(const Graph& g, const Particle& p, double x, double y) = 0;
};

// Who a formula is evaluated for: one particle (a field with its matching
// quantity, or a graph, which has no field) or a pair of particles with
// their matching quantities and the force between them. Each evaluation
// gets its own, so that nothing of one scan is seen by the next.
struct EvalContext {
    int force_flag; // 0 single particle, 1 pair
    Particle* p1;   // the particle, or the first of a pair (nearer the head)
    Particle* p2;   // the second of a pair
    Quantity* q1;   // the matching quantities
    Quantity* q2;
    Force* f;                   // the field or force; null for a graph
    Graph* gp;                  // the graph being computed, if any
    FormulaComponent component; // which of the owner's formulas, for reports

    static EvalContext single(Particle* p, Quantity* q, Force* field)
    {
        return {0, p, nullptr, q, nullptr, field, nullptr, COMPONENT_NONE};
    }
    static EvalContext pair(Particle* a, Quantity* qa, Particle* b, Quantity* qb, Force* force)
    {
        return {1, a, b, qa, qb, force, nullptr, COMPONENT_NONE};
    }
    static EvalContext graph(Particle* p, Graph* g, FormulaComponent which)
    {
        return {0, p, nullptr, nullptr, nullptr, nullptr, g, which};
    }
};

class PhysicsModel {
public:
    PhysicsModel();
    // Destroys the four lists; the graphs' windows are not the model's.
    ~PhysicsModel();
    PhysicsModel(const PhysicsModel&) = delete;
    PhysicsModel& operator=(const PhysicsModel&) = delete;

    // The machinery of this model's scans: their threads and settings
    // (set_threads, set_min_pairs, set_gate) and the count of list changes.
    ModelEngine& engine() { return scan_engine; }

    // The hooks (none of them owned). A null reporter restores the default.
    void set_reporter(ModelReporter* r);
    void set_readouts(ModelReadout* x, ModelReadout* y);
    void set_signal_source(SignalReader reader);
    void set_world_display(WorldDisplay* d);
    void set_display_maker(GraphDisplayMaker* maker);

    // The lists. `add_*` puts a new element at the head and takes ownership;
    // `find_*` returns the first element of that name from the head;
    // `remove_*` unlinks and destroys the first one and returns 1 if there was
    // one. `take_graph` unlinks the first graph of that name and hands it to
    // the caller, because its window may have to be closed first.
    void add_particle(Particle* p);
    Particle* find_particle(const char* name);
    int remove_particle(const char* name);
    void add_force(Force* force);
    Force* find_force(const char* name);
    int remove_force(const char* name);
    void add_field(Force* field);
    Force* find_field(const char* name);
    int remove_field(const char* name);
    void add_graph(Graph* g);
    Graph* find_graph(const char* name);
    Graph* take_graph(const char* name);
    void clear_particles();
    void clear_forces();
    void clear_fields();

    // Formula evaluation, the entry points by context. Each evaluates `text`
    // with the reference reader in its own context; 1 with the value in
    // *result, or 0 after an error has stopped and reset the model and been
    // reported.
    // Single particle `p`: a field (with its matching quantity `q`) or, with a
    // null field, a graph.
    int evaluate_single(Particle* p, Quantity* q, Force* field, const char* text, double* result);
    // A pair, `a` nearer the head of the particle list, with their matching
    // quantities.
    int evaluate_pair(Particle* a, Quantity* qa, Particle* b, Quantity* qb, Force* force,
                      const char* text, double* result);
    // A graph's y or x formula for its particle `p` (single-particle context,
    // no field), through the graph's compiled form unless the reference
    // reader is selected; the same results and errors either way.
    int evaluate_graph_y(Particle* p, Graph* g, double* result);
    int evaluate_graph_x(Particle* p, Graph* g, double* result);
    // The stop condition for `p`, through the same path as a graph formula.
    int evaluate_stop(Particle* p, double* result);

    // Force evaluation and the integrators. Each returns 1, or 0 when an
    // evaluation error stopped and reset the model; then nothing of the step
    // was applied.
    int force_scan();
    // One field on c.p1, one force on the pair c.p1, c.p2.
    int calculate_force1(const EvalContext& c);
    int calculate_force2(const EvalContext& c);
    int euler();
    int modifiedeuler();
    int runge_kutta();
    int step_for_adaptive();
    int adaptive_runge_kutta();
    int cromer();
    int verlet();
    // One step of the chosen method. With a stop condition, a step in which
    // the condition goes from above 0 to 0 or below for some particle is
    // taken again from its start, shorter, until the instant is known to
    // STOP_TIME_FRACTION of the step; the model then stands at that instant,
    // paused, and stop_event says so until the next call.
    int oneMoreStep();

    // The stop condition: a formula read for every particle after each step,
    // with the variables of a graph formula. Null or empty: none.
    void set_stop_condition(const char* text);
    const std::string& stop_condition() const { return stop_text; }
    // Set by the step that met the stop condition: the particle that met it
    // (the first in list order), by name and by its place in the list
    // (0 the head), and the time.
    int stop_event;
    std::string stop_particle;
    int stop_index;
    double stop_time;

    // Run control, for the main window's buttons.
    void reset();
    // RUN: from stopped, reset first; then running.
    void start_run();
    // STOP: running becomes paused; otherwise nothing changes.
    void pause_run();
    // RESET: reset, then running whatever the state was.
    void restart_run();

    // One reading of the A/D converter through the installed sample source;
    // 0 when none is installed.
    int poll();

    // Graphs and the field picture. `calcUpdateAllGraphs` computes every
    // graph that has a window, once for each particle of its object name,
    // and sends the points to their windows (and to `sink` when one is
    // given); graphs of the particle "signal" plot a reading of the
    // converter instead of their y. It returns 0 when a formula error
    // stopped and reset the model; the update then ends there.
    // `calculate_graph` computes `gp` for `p` in a context of its own, with
    // no field (1, or 0 after an error, when the graph keeps its last x and
    // y; 1 and nothing computed without a graph or a particle); `field_view`
    // draws where each field acts, in the world display (nothing without
    // one), and returns 0 after an error.
    int calcUpdateAllGraphs(GraphPointSink* sink = nullptr);
    int calculate_graph(Particle* p, Graph* gp);
    int field_view();
    // A monitor window asks to be closed (its delete button): it is closed,
    // through its requestClose, only when no graph shows in it. Windows are
    // compared by identity, not by their monitors' names, so that a window
    // left behind by a graph that moved to another one of the same name can
    // still be closed.
    void handle_close_request(GraphDisplay* source);
    // `dp` has been taken off the graph list: closes its window unless a graph
    // of the list still shows in that very window.
    void mntrwindel(Graph* dp);

    // The model file from the numerical settings on (the caller writes and
    // reads the signature and the window places; model/modelfile.h has the
    // whole-file operations). `load` replaces the settings and every list and
    // opens the graphs' windows through the installed GraphDisplayMaker
    // (graphs stay without a window, and are neither computed nor saved,
    // when none is installed). Settings that cannot run are replaced by
    // their defaults, with a report. Texts are written through
    // encode_model_text and read through decode_model_text; a graph
    // without a window is not written.
    void save(FILE* name);
    void load(FILE* name);

    // The owned lists, newest first. Anyone may walk them. Change them through
    // add_*, remove_*, clear_* and load, which count the change in the
    // engine's lists_generation; code that links or unlinks a particle, force
    // or field by hand must call engine().lists_changed() itself. The force
    // matches find every change by the elements' serials (matchtable.h).
    Particle* headParticle;
    Force* headForce; // forces between pairs
    Force* headField; // fields on single particles
    Graph* headGraph;
    int simulation_stage;   // STAGE_STOPPED, STAGE_PAUSED or STAGE_RUNNING
    int integration_method; // METHOD_*; any other value makes a step do nothing
    int strobeflag;
    double strobeinterval;
    double strobetime;
    double time_counter; // simulated time
    double dt;           // current step
    double resetdt;      // the user's step, copied into dt at every reset
    double dt_max;       // largest adaptive step
    double e;            // adaptive error tolerance
    int start_flag;      // 1: the next step only prepares the integrator
    double timetemp;     // the time formulas see as t
    double econ;         // adaptive: error below which the step is quadrupled
    double safety;       // adaptive: safety factor of step changes
    double emax;         // adaptive: largest scaled error of the last try
    double emaxvx, emaxvy, emaxvz;
    // 0 (the default): fields, forces and graphs evaluate the compiled forms
    // kept with their formulas, and force_scan follows a match table. 1: every
    // evaluation reads the formula text afresh with the reference reader and
    // force_scan compares names at every match. The two give the same bits,
    // errors and reports.
    int reference_reader;

private:
    // The reference reader: recursive descent straight over the text at
    // `prog`, one function per level of the grammar (the eight function
    // levels share one), evaluating as it reads.
    // Every reading of a formula text goes through `evaluate`. The compiled
    // forms (FormulaCode) kept by Force and Graph are rebuilt by their setters
    // and run through `run_code`, which reports their errors the same way.
    // One reading of a formula text: how far it has got, the token it
    // holds and whom it evaluates for. Each evaluation makes its own and
    // passes it down the levels, so the model keeps no reading state.
    struct Reading {
        // The token's room is left as it is: the first token is read
        // before anything looks at it.
        Reading(const EvalContext& c, const char* text)
            : context(c), prog(text), token_type(TOKEN_NONE), nesting(0), failed(0)
        {
            token[0] = 0;
        }
        const EvalContext& context;
        const char* prog;       // next unread character of the formula
        char token[TOKEN_SIZE]; // the current token
        char token_type;        // 0 none, 1 delimiter, 2 variable, 3 number
        int nesting;            // parentheses the reader is inside
        int failed;             // an error was reported: read no further
    };
    int evaluate(const EvalContext& c, const char* text, double* result);
    void get_exp(Reading& r, double* result);
    void level2(Reading& r, double* result);
    void level3(Reading& r, double* result);
    void level4(Reading& r, double* result);
    void level5(Reading& r, double* result);
    void function_level(Reading& r, int level, double* result); // level6 ... level13
    void level14(Reading& r, double* result);
    void primitive(Reading& r, double* result);
    void square_root(Reading& r, double* result);
    void arith(Reading& r, char o, double* res, double* h);
    int find_var(Reading& r, double* value);
    void get_token(Reading& r);
    int isdelim(char c);
    int iswhite(char c);
    // Marks the reading failed and reports `error` through serror.
    void fail(Reading& r, int error);

    // Stops and resets the model, sounds the bell and reports `error`;
    // `word` is the word an unknown variable names, and `c` the context of
    // the formula the error was met in (null for the integrators' own).
    void serror(int error, const char* word, const EvalContext* c);
    bool formula_place(const EvalContext& c, FormulaPlace* place) const;

    // Integrator pieces shared by the methods.
    void prepare_fixed_step();
    void settle_state();
    int scan_fields();
    int scan_pairs();
    int scan_matches();
    int scan_pair_windows();
    int scan_window_serially(std::size_t from, std::size_t to);
    int scan_rows_serially(std::size_t from, std::size_t to, Force* force);
    int compiled_pair(const MatchTable::PairMatch& m);
    int add_up_window(std::size_t from, std::size_t to);
    void report_code_error(const EvalContext& c, const FormulaCode& code, int which, int error);
    int field_component(const EvalContext& c, int axis, const FormulaFrame& frame, double* result);
    int pair_component(const EvalContext& c, int axis, double* result);
    int compiled_force2(Particle* p1, Quantity* q1, Particle* p2, Quantity* q2, Force* force);
    int run_code(const EvalContext& c, const FormulaCode& code, int which,
                 const FormulaFrame& frame, double* result);
    FormulaFrame make_frame(Particle* a, Particle* b, Quantity* qa, Quantity* qb,
                            double* work = nullptr);
    int runge_kutta_stages();
    int adaptive_prepare();
    int adaptive_search();
    int adaptive_try();
    int adaptive_accept();
    int advance_time();
    int adaptive_step_too_small(int tries);
    int adaptive_correct();
    int method_step();
    int step_with_stop();
    int stop_values(std::vector<double>& out);
    int stop_crossing() const;
    int redo_step(double h);
    int find_stop_instant();
    int evaluate_for_particle(const EvalContext& c, const char* text, const FormulaCode* code,
                              double* result);

    // The stop condition's text and compiled form, and its values for every
    // particle (list order) at the start and at the end of the step.
    std::string stop_text;
    FormulaCode stop_code;
    std::vector<double> stop_before, stop_after;
    // The start of a step, kept while the stop condition's instant is
    // sought: per axis of every particle P, V, Ptemp, Vtemp and k1P.
    struct StepStart {
        std::vector<double> axes;
        double time_counter, timetemp, dt;
    };
    StepStart step_start;
    double accepted_dt; // the step the last step took
    void save_step_start();
    void restore_step_start();

    // Model file pieces (phymode2.cpp).
    void load_settings(FILE* file);
    void load_forces(FILE* file, Force*& head, const char* end_marker);
    void load_graphs(FILE* file);
    void load_graph_window(FILE* file, Graph* g, const char* monitor_name);
    void load_particles(FILE* file);
    void save_graph(FILE* file, Graph* g);
    void save_particle(FILE* file, Particle* p);
    void save_stop_condition(FILE* file);
    bool load_stop_condition(FILE* file, const std::string& name_word);
    // Field picture pieces.
    int field_view_of(Force* field, Particle* probe, int color);
    int probe_point(const EvalContext& c, float point[4], int color);

    ModelReporter* reporter;
    ModelReadout* lx;
    ModelReadout* ly;
    SignalReader signal_source;
    WorldDisplay* world_display;
    GraphDisplayMaker* display_maker;
    ModelEngine scan_engine; // the threads, the busy-machine check, the lists' count
    MatchTable matches;      // force_scan's order, for the compiled forms
    PairScan pair_scan;      // the pair matches of a large model, on several threads
};
