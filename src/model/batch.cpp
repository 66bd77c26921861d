/*
 * Runs a model without a display and writes its results as CSV, either a table of rows or a single
 * summary row. parse_batch_options turns the command line into a BatchOptions; run_batch then
 * loads the model, applies the overrides, writes the header, starts the run and advances it step
 * by step. Overrides come before start_run because start values and dt are set through the model's
 * reset fields. Each advance refills one RowSink, whose values must arrive in the order in which
 * header names the columns. Messages and progress go to a second stream, and each return after the
 * run has started passes through finish, which checks the output.
 */
#include "model/batch.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/headless.h"
#include "model/shortest.h"
#include "model/modelfile.h"

// Printed by main after the message about a bad command line. The method names are spelled out
// here, in METHOD_LIST and in METHOD_NAMES, so a new method has to be added to all three.
const char* const BATCH_USAGE =
    "usage: kinemax --batch MODEL --steps N [--every K] [--particles]\n"
    "                       [--method euler|modified|rk4|adaptive|cromer|verlet] [--dt D]\n"
    "                       [--threads T] [--set NAME=VALUE ...] [--stop FORMULA] [--summary]\n";

namespace {

struct MethodName {
    const char* name;
    int method;
};
const MethodName METHOD_NAMES[] = {
    {"euler", METHOD_EULER},       {"modified", METHOD_MODIFIED_EULER}, {"rk4", METHOD_RUNGE_KUTTA},
    {"adaptive", METHOD_ADAPTIVE}, {"cromer", METHOD_CROMER},           {"verlet", METHOD_VERLET},
};
// Checks the number of names only: raising METHOD_LAST without adding a name stops the build, but
// a name paired with the wrong method does not.
static_assert(sizeof METHOD_NAMES / sizeof METHOD_NAMES[0] == METHOD_LAST,
              "every method has its batch name");
const char* const METHOD_LIST = "euler, modified, rk4, adaptive, cromer or verlet";

int method_named(const std::string& name)
{
    for (const MethodName& m : METHOD_NAMES)
        if (name == m.name)
            return m.method;
    // 0 means no such name. It can serve as that mark because BatchOptions::method also treats 0
    // as not given.
    return 0;
}

// True when the whole text is one decimal number that fits a long: "12" passes, while "", "12x"
// and "1.5" are refused.
bool whole_long(const char* text, long* value)
{
    char* end;
    // strtol reports overflow only through errno and never clears it, so an old error left there
    // would make a good number look too large.
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return *text && !*end && errno == 0;
}

// Like whole_long, but without a range check: 1e999 passes as infinity, and strtod also takes
// "inf" and "nan". A caller that needs a finite or positive value must test for it, as the mass
// override does.
bool whole_double(const char* text, double* value)
{
    char* end;
    *value = std::strtod(text, &end);
    return *text && !*end;
}

// Everything the model reports goes to standard error, with the model
// file's name and, during the run, the step.
class BatchReporter : public ModelReporter {
public:
    BatchReporter(std::FILE* to, const std::string& name) : err(to), model(name) {}
    void bell() override { std::fputc(7, err); }
    void report(const char* title, const char* message) override
    {
        // A negative step marks the time before the run, when a message is about something read or
        // set up; from step 0 on, the step number and the title are given instead.
        if (step < 0)
            std::fprintf(err, "kinemax: %s: %s (the default is used)\n", model.c_str(), message);
        else
            std::fprintf(err, "kinemax: %s: step %ld: %s: %s\n", model.c_str(), step, title,
                         message);
    }
    void note(const char* text) override { std::fputs(text, err); }
    long step = -1; // -1 while the file is read
private:
    std::FILE* err;
    std::string model;
};

// The values of one graph update, in the order the model computes them.
class RowSink : public GraphPointSink {
public:
    // Only appends, so the sink must be emptied before each update; advance does that. The graph
    // and the particle are ignored because a value's position alone ties it to its column.
    void graph_point(const Graph&, const Particle&, double x, double y) override
    {
        values.push_back(x);
        values.push_back(y);
    }
    std::vector<double> values;
};

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// A std::string must not be built from a null pointer, so a missing name becomes empty text.
std::string text_of(const char* text)
{
    return text ? text : "";
}

// The header: t, dt, each graph's x and y per particle it applies to, in
// the order of the graph update, then the particles.
std::string header(PhysicsModel& model, bool particles)
{
    std::string row = "t,dt";
    // Particles are the outer loop and graphs the inner one, skipping graphs that do not plot the
    // particle. This has to match the order in which calcUpdateAllGraphs calls the sink, or values
    // would stand under the wrong names. Graph "g" on particle "ball" gives the columns g:ball:x
    // and g:ball:y.
    for (Particle* p = model.headParticle; p; p = p->nextParticle)
        for (Graph* g = model.headGraph; g; g = g->next_graph)
            if (g->plots(*p)) {
                std::string stem = text_of(g->get_graph_name()) + ":" + text_of(p->name) + ":";
                row += "," + csv_field(stem + "x") + "," + csv_field(stem + "y");
            }
    if (particles)
        for (Particle* p = model.headParticle; p; p = p->nextParticle)
            for (const char* axis : {"x", "y", "z", "vx", "vy", "vz"})
                row += "," + csv_field(text_of(p->name) + ":" + axis);
    return row + "\n";
}

// Numbers in the shortest form that reads back to the same double.
void append_number(std::string& row, double v)
{
    char buffer[64];
    int n = shortest_text(buffer, sizeof buffer, v);
    // The comma goes before every number but the first, so a row needs no trimming at its end. It
    // also means that a row already ending in a comma would get a second one.
    if (!row.empty())
        row += ',';
    row.append(buffer, static_cast<size_t>(n));
}

// The columns follow header: time and step, the sink's graph values, then six numbers for each
// particle when particles is set. Call it after a successful advance, while the sink still holds
// that step's values.
void write_row(std::FILE* out, PhysicsModel& model, const RowSink& sink, bool particles)
{
    std::string row;
    append_number(row, model.time_counter);
    append_number(row, model.dt);
    for (double v : sink.values)
        append_number(row, v);
    if (particles)
        for (Particle* p = model.headParticle; p; p = p->nextParticle)
            for (double v : {p->x, p->y, p->z, p->vx, p->vy, p->vz})
                append_number(row, v);
    row += '\n';
    std::fwrite(row.data(), 1, row.size(), out);
}

// The progress line, for a run longer than a second, at most a few times
// a second.
class Progress {
public:
    Progress(std::FILE* to, bool on, long steps)
        : err(to), enabled(on), total(steps), start(Clock::now()), last(start)
    {}
    void at(long step, double t)
    {
        // The clock is read on one step in 256 only, which keeps quick steps cheap. With slow
        // steps the line therefore appears later than the time limits below suggest.
        if (!enabled || (step & 255) != 0)
            return;
        Clock::time_point now = Clock::now();
        if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(250))
            return;
        last = now;
        shown = true;
        std::fprintf(err, "\rkinemax: step %ld of %ld, t = %g ", step, total, t);
        std::fflush(err);
    }
    void end()
    {
        // Overwrites the line with 60 blanks and returns to the first column, so that later text
        // starts clean. Nothing is written when no progress was shown.
        if (shown)
            std::fprintf(err, "\r%60s\r", "");
    }

private:
    typedef std::chrono::steady_clock Clock;
    std::FILE* err;
    bool enabled;
    long total;
    Clock::time_point start, last;
    bool shown = false;
};

// A reader of the table (a pipe, `tail -f`, a file left by a killed run)
// gets the rows as they are computed: after a row, the table is flushed
// when a second has passed since it was last flushed, and between steps
// while rows wait. Only whole rows are ever waiting. Between steps the
// clock is read every `stride` steps, a stride that grows while steps are
// quick and shrinks when they are slow, so that it is read every few
// milliseconds whatever a step costs.
class Flusher {
public:
    // Setting last one whole period back makes the first wrote() flush at once, so a reader sees
    // the header and the first row without waiting. checked copies last, which works because last
    // is declared, and so initialized, before it.
    explicit Flusher(std::FILE* to) : out(to), last(Clock::now() - PERIOD), checked(last) {}
    void wrote()
    {
        waiting = true;
        check(Clock::now());
    }
    void due()
    {
        // With no rows waiting the countdown stands still and the clock is not read. The countdown
        // starts afresh from stride at the next check.
        if (!waiting || --countdown > 0)
            return;
        Clock::time_point now = Clock::now();
        // The stride settles where a gap between readings lies between 2 and 20 ms. With steps of
        // 10 microseconds it doubles from 1 up to 256, since 128 steps take 1.28 ms and 256 take
        // 2.56 ms. With steps of 50 ms it halves back to 1.
        if (now - checked < std::chrono::milliseconds(2))
            stride = stride < MAX_STRIDE ? stride * 2 : MAX_STRIDE;
        else if (now - checked > std::chrono::milliseconds(20))
            stride = stride > 1 ? stride / 2 : 1;
        check(now);
    }

private:
    typedef std::chrono::steady_clock Clock;
    static constexpr std::chrono::seconds PERIOD{1};
    static const long MAX_STRIDE = 1 << 16;

    void check(Clock::time_point now)
    {
        // Both are reset even when no flush follows, because the gap and the countdown run from
        // the last clock reading and not from the last flush.
        checked = now;
        countdown = stride;
        if (now - last < PERIOD)
            return;
        std::fflush(out);
        last = now;
        waiting = false;
    }

    std::FILE* out;
    Clock::time_point last, checked;
    bool waiting = false;
    long stride = 1, countdown = 1;
};

bool stop_asked(const BatchOptions& options)
{
    // stop may be null, for a caller that offers no way to stop. Otherwise it points to a flag
    // that a signal handler can set during the run, so it is read anew before each step.
    return options.stop && *options.stop != 0;
}

// One step (or the preparation) and the graph update that follows it.
bool advance(PhysicsModel& model, RowSink& sink)
{
    // Without this the values of earlier steps would stay in front of the new ones and each row
    // would grow. If the step fails, the graph update is skipped and the sink stays empty.
    sink.values.clear();
    return model.oneMoreStep() && model.calcUpdateAllGraphs(&sink);
}

// fflush catches a failure in the text still buffered, and ferror one left by an earlier write,
// such as on a full disk. Either replaces the given status, even one for a stopped run or a
// formula error.
int finish(std::FILE* out, std::FILE* err, int status)
{
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "kinemax: cannot write the table\n");
        return BATCH_BAD_INPUT;
    }
    return status;
}

// The words with every --option=VALUE of an option that takes a value made
// two words, as the program's own options may be written.
std::vector<std::string> batch_words(int argc, char** argv)
{
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        // Only the first equals sign splits the word, so --set=ball.vx=12 becomes "--set" and
        // "ball.vx=12". Without an equals sign, name is the whole word.
        std::size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        if (equals != std::string::npos &&
            (name == "--steps" || name == "--every" || name == "--method" || name == "--dt" ||
             name == "--threads" || name == "--set" || name == "--stop")) {
            words.push_back(name);
            words.push_back(word.substr(equals + 1));
        } else {
            words.push_back(word);
        }
    }
    return words;
}

} // namespace

// Returns an empty string on success, otherwise the message to print. Options are stored as they
// are read, so after a message the result may be half filled and should not be used.
std::string parse_batch_options(int argc, char** argv, BatchOptions* options)
{
    std::vector<std::string> words = batch_words(argc, argv);
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const std::string& word = words[i];
        bool has_value = i + 1 < count;
        if (word == "--particles") {
            options->particles = true;
        } else if (word == "--steps" || word == "--every") {
            long v;
            // word refers to the option's own element, so the message still names the option after
            // ++i has moved to its value. --steps may be 0, which gives only the starting row, but
            // --every must be at least 1 because run_batch takes the remainder by it.
            if (!has_value || !whole_long(words[++i].c_str(), &v) ||
                v < (word == "--steps" ? 0 : 1))
                return word + " needs a whole number" + (word == "--steps" ? "" : " above 0");
            (word == "--steps" ? options->steps : options->every) = v;
        } else if (word == "--method") {
            if (!has_value)
                return std::string("--method needs ") + METHOD_LIST;
            options->method = method_named(words[i + 1]);
            if (!options->method)
                return "no method " + words[i + 1] + " (" + METHOD_LIST + ")";
            ++i;
        } else if (word == "--set") {
            std::size_t equals = has_value ? words[i + 1].find('=') : std::string::npos;
            if (equals == std::string::npos || equals == 0)
                return "--set needs NAME=VALUE";
            // Overrides are collected in the order given, so a later one for the same name wins.
            // The split is at the first equals sign, and the value may be empty here;
            // apply_batch_setting refuses it later.
            options->sets.emplace_back(words[i + 1].substr(0, equals),
                                       words[i + 1].substr(equals + 1));
            ++i;
        } else if (word == "--stop") {
            if (!has_value || words[i + 1].empty())
                return "--stop needs a formula";
            options->has_stop_formula = true;
            options->stop_formula = words[++i];
        } else if (word == "--summary") {
            options->summary = true;
        } else if (word == "--dt") {
            double v;
            if (!has_value || !whole_double(words[++i].c_str(), &v))
                return "--dt needs a number";
            // check_numeric_settings returns null when it accepts the values, otherwise the
            // reason.
            if (const char* wrong = check_numeric_settings(v, 1, 1, 1))
                return std::string("--dt: ") + wrong;
            options->dt = v;
        } else if (word == "--threads") {
            long v;
            if (!has_value || !whole_long(words[++i].c_str(), &v) || v < 1 || v > 1024)
                return "--threads needs a whole number from 1 to 1024";
            options->threads = static_cast<int>(v);
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone "-" is not taken for an option; it falls through and counts as the model's
            // name.
            return "unknown option " + word;
        } else if (options->model.empty()) {
            options->model = word;
        } else {
            return "one model file only";
        }
    }
    if (options->model.empty())
        return "no model file";
    // --steps refuses negative numbers, so a negative count here means that the option was not
    // given.
    if (options->steps < 0)
        return "--steps is required";
    return "";
}

namespace {

// The start values an override may set, by their names in a formula.
struct StartValue {
    const char* name;
    double Particle::*field;
};
const StartValue START_VALUES[] = {
    {"x", &Particle::resetx},   {"y", &Particle::resety},   {"z", &Particle::resetz},
    {"vx", &Particle::resetvx}, {"vy", &Particle::resetvy}, {"vz", &Particle::resetvz},
};

// The particle a "PARTICLE.NAME" override names: the first dot after which
// the part before it is a particle's name (names may hold dots).
Particle* named_particle(PhysicsModel& model, const std::string& name, std::string* rest)
{
    // The prefix is lengthened dot by dot. For "a.b.vx" it tries "a", then "a.b", and leaves "vx"
    // in rest. If particles "a" and "a.b" both exist, the shorter name wins and rest is "b.vx".
    // When none matches, rest is left unchanged.
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
        if (Particle* p = model.find_particle(name.substr(0, dot).c_str())) {
            *rest = name.substr(dot + 1);
            return p;
        }
    return nullptr;
}

std::string set_particle_value(Particle* p, const std::string& what, double v)
{
    // Start values are tried first, so a quantity named "x" or "vx" cannot be reached by an
    // override.
    for (const StartValue& s : START_VALUES)
        if (what == s.name) {
            p->*s.field = v;
            return "";
        }
    if (what == "mass") {
        // Written as !(v > 0) so that NaN, which fails every comparison, is refused along with
        // zero and negative numbers; isfinite then refuses infinity.
        if (!(v > 0) || !std::isfinite(v))
            return "mass must be above 0";
        p->m = v;
        // The mass is held twice, in the particle and in its "mass" quantity, and both must change
        // together so that they agree.
        if (Quantity* q = p->find_quantity("mass"))
            q->value = v;
        return "";
    }
    if (Quantity* q = p->find_quantity(what.c_str())) {
        q->value = v;
        return "";
    }
    return std::string(p->name) + " has no start value or quantity " + what;
}

} // namespace

// Applies one NAME=VALUE to a loaded model before its run starts. Returns an empty string, or a
// message that begins with the override it concerns. "method" and "dt" cannot clash with a
// particle's value, whose name always holds a dot.
std::string apply_batch_setting(PhysicsModel& model, const std::string& name,
                                const std::string& value)
{
    std::string where = "--set " + name + ": ";
    if (name == "method") {
        // Handled before the value is read as a number, since a method is given by name.
        int m = method_named(value);
        if (!m)
            return where + "no method " + value + " (" + METHOD_LIST + ")";
        model.integration_method = m;
        return "";
    }
    double v;
    if (!whole_double(value.c_str(), &v))
        return where + value + " is not a number";
    if (name == "dt") {
        if (const char* wrong = check_numeric_settings(v, 1, 1, 1))
            return where + wrong;
        model.resetdt = v;
        return "";
    }
    std::string what;
    Particle* p = named_particle(model, name, &what);
    if (!p)
        return where + "unknown name (dt, method or PARTICLE.NAME)";
    std::string wrong = set_particle_value(p, what, v);
    return wrong.empty() ? "" : where + wrong;
}

namespace {

// The one row of --summary.
void write_summary(std::FILE* out, const BatchOptions& options, PhysicsModel& model)
{
    std::string row;
    for (const auto& set : options.sets)
        row += csv_field(set.second) + ",";
    // The time is formatted on its own because row may already end in a comma, and append_number
    // would then add another.
    std::string t;
    append_number(t, model.time_counter);
    row += t + ",";
    // stop_index counts from the head of the particle list, so the list is walked that many links.
    // Without a stop event p stays null.
    Particle* p = model.stop_event ? model.headParticle : nullptr;
    for (int i = 0; p && i < model.stop_index; ++i)
        p = p->nextParticle;
    if (p) {
        row += csv_field(p->name);
        for (double v : {p->x, p->y, p->z, p->vx, p->vy, p->vz})
            append_number(row, v);
    } else {
        // Six commas make seven empty fields, for the name and the six state values, so the row
        // has as many columns as one for a stopped run.
        row += ",,,,,,";
    }
    row += '\n';
    std::fwrite(row.data(), 1, row.size(), out);
}

void report_stop(std::FILE* err, const BatchOptions& options, PhysicsModel& model)
{
    std::string t;
    append_number(t, model.stop_time);
    std::fprintf(err, "kinemax: %s: %s stopped the run at t = %s\n", options.model.c_str(),
                 model.stop_particle.c_str(), t.c_str());
}

// The overrides and the options that replace the model's settings; false
// after a message.
bool apply_options(const BatchOptions& options, PhysicsModel& model, std::FILE* err)
{
    // --method and --dt are applied before the overrides, so with both --dt 0.01 and --set
    // dt=0.001 the run uses 0.001.
    if (options.method)
        model.integration_method = options.method;
    if (options.dt > 0)
        model.resetdt = options.dt;
    for (const auto& set : options.sets) {
        std::string wrong = apply_batch_setting(model, set.first, set.second);
        if (!wrong.empty()) {
            std::fprintf(err, "kinemax: %s: %s\n", options.model.c_str(), wrong.c_str());
            return false;
        }
    }
    if (options.has_stop_formula)
        model.set_stop_condition(options.stop_formula.c_str());
    // Checked only after the overrides, so that --method or --set method can replace an unusable
    // number from the model file.
    if (model.integration_method < METHOD_EULER || model.integration_method > METHOD_LAST) {
        std::fprintf(err, "kinemax: %s: method %d is none of the six; give --method\n",
                     options.model.c_str(), model.integration_method);
        return false;
    }
    // A condition from the model file serves as well as one from --stop, which is why the model is
    // asked and not the options.
    if (options.summary && model.stop_condition().empty()) {
        std::fprintf(err, "kinemax: %s: --summary needs a stop condition (--stop)\n",
                     options.model.c_str());
        return false;
    }
    return true;
}

} // namespace

int run_batch(const BatchOptions& options, std::FILE* out, std::FILE* err, SignalReader signal,
              RegularFileOpener open, bool progress)
{
    PhysicsModel model;
    if (options.threads)
        model.engine().set_threads(options.threads);
    BatchReporter reporter(err, options.model);
    HeadlessDisplayMaker maker;
    model.set_reporter(&reporter);
    model.set_display_maker(&maker);
    model.set_signal_source(signal);
    // load_model_file needs somewhere to put the window places; nothing here reads them
    // afterwards.
    ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    int status = load_model_file(options.model.c_str(), model, &head, open);
    if (status != MODEL_FILE_READ) {
        std::fprintf(err, "kinemax: %s: %s\n", options.model.c_str(),
                     status == MODEL_FILE_NOT_FOUND ? "Unable to find file"
                                                    : "Not a Kinemax Model");
        return BATCH_BAD_INPUT;
    }
    if (!apply_options(options, model, err))
        return BATCH_BAD_INPUT;
    bool table = !options.summary;
    if (table)
        std::fputs(header(model, options.particles).c_str(), out);
    model.start_run();
    RowSink sink;
    // Ends the reporter's file-reading phase: messages from the preparation below are told as step
    // 0.
    reporter.step = 0;
    if (!advance(model, sink))
        return finish(out, err, BATCH_FORMULA_ERROR);
    if (table)
        write_row(out, model, sink, options.particles);
    Flusher flusher(out);
    // Called for --summary too, where no row was written: this first call flushes at once and
    // leaves nothing waiting, so the later due() calls return immediately.
    flusher.wrote();
    Progress shown(err, progress, options.steps);
    for (long step = 1; step <= options.steps; ++step) {
        // Tested between steps, so a step is never cut short. The rows already written are flushed
        // by finish, but with --summary a run stopped this way writes no row.
        if (stop_asked(options)) {
            shown.end();
            return finish(out, err, BATCH_STOPPED);
        }
        reporter.step = step;
        if (!advance(model, sink)) {
            shown.end();
            return finish(out, err, BATCH_FORMULA_ERROR);
        }
        // The stopping step gets its row whatever --every says: with --every 100 and a stop at
        // step 250, the rows are those of steps 0, 100, 200 and 250. The loop then ends normally,
        // so the status is BATCH_OK.
        if (model.stop_event) {
            if (table)
                write_row(out, model, sink, options.particles);
            report_stop(err, options, model);
            break;
        }
        if (table && step % options.every == 0) {
            write_row(out, model, sink, options.particles);
            flusher.wrote();
        } else {
            // Rows written earlier may still be buffered; with a large --every or slow steps they
            // would otherwise wait until the next row.
            flusher.due();
        }
        shown.at(step, model.time_counter);
    }
    shown.end();
    if (options.summary)
        write_summary(out, options, model);
    return finish(out, err, BATCH_OK);
}
