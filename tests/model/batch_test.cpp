// Batch runs and the example models: every example loads and runs the same
// bits with both formula engines and runs 1000 steps with every method in a
// batch; a projectile's table against its closed form; the table's layout,
// its determinism, errors, diagnostics and the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "model/batch.h"
#include "model/headless.h"
#include "model/modelfile.h"
#include "platform/files.h"
#include "modeltest.h"

namespace {

// Looks at the directory itself and not below it, and keeps the paths ending in .kmx. It serves
// both as the parameter list of the Examples suite and as the count in AllSixteenAreThere.
std::vector<std::string> example_files()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KINEMAX_EXAMPLES_DIR))
        if (entry.path().extension() == ".kmx")
            files.push_back(entry.path().string());
    // The order in which a directory is iterated is unspecified, so without the sort the
    // parameterized cases could be registered in a different order on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string example(const char* name)
{
    return std::string(KINEMAX_EXAMPLES_DIR) + "/" + name;
}

// Takes over the stream: the text comes back and the file is closed, so the caller must not use f
// again. The rewind goes back to the start of what was just written, and it is also the
// repositioning C requires between writing to a stream and reading from it.
std::string read_all(std::FILE* f)
{
    std::rewind(f);
    std::string text;
    char buffer[4096];
    // The last chunk is usually shorter than the buffer, so just the n bytes read are appended; a
    // count of zero ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// What one batch command left behind. A status of -1 means the words were refused before any run,
// and err then holds the parser's message instead of captured output.
struct BatchResult {
    int status;
    std::string out, err;
};

BatchResult batch(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    BatchOptions options;
    std::string wrong = parse_batch_options(static_cast<int>(argv.size()), argv.data(), &options);
    if (!wrong.empty())
        return {-1, "", wrong};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = run_batch(options, out, err, nullptr, file_open_regular, false);
    return {status, read_all(out), read_all(err)};
}

// Splits a table into its first line, returned through header, and one vector of numbers per
// further line. Empty text gives an empty header and no rows. A cell that is not a number reads as
// 0, while strtod does read "nan" and "inf", so the finiteness checks can see them.
std::vector<std::vector<double>> rows_of(const std::string& table, std::string* header)
{
    std::istringstream lines(table);
    std::getline(lines, *header);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::vector<double> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(std::strtod(cell.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

const char* const METHODS[] = {"euler", "modified", "rk4", "adaptive", "cromer", "verlet"};

} // namespace

// Every example model, loaded once per engine and stepped side by side with
// each method: the same bits after every step, the same graph points and no
// error.
class Examples : public ::testing::TestWithParam<std::string> {};

// A directory with too few models would quietly shrink the parameterized tests, so the count is
// checked on its own. It is a lower bound: adding a model needs no change here.
TEST(ExampleFiles, AllSixteenAreThere)
{
    EXPECT_GE(example_files().size(), 16u);
}

// Engine 0 is the compiled serial one, 1 the reference reader, 2 the
// compiled one with every pair scan on four threads.
TEST_P(Examples, EveryEngineGivesTheSameBits)
{
    const std::string& file = GetParam();
    {
        for (int method = METHOD_EULER; method <= METHOD_ADAPTIVE; ++method) {
            RecordingReporter reporter[3];
            HeadlessDisplayMaker maker[3];
            PhysicsModel model[3];
            for (int engine = 0; engine < 3; ++engine) {
                model[engine].set_reporter(&reporter[engine]);
                model[engine].set_display_maker(&maker[engine]);
                model[engine].reference_reader = engine == 1;
                model[engine].engine().set_threads(4);
                model[engine].engine().set_gate(false);
                model[engine].engine().set_min_pairs(engine == 2 ? 1
                                                                 : std::numeric_limits<int>::max());
                ModelFileHead head = {};
                ASSERT_EQ(load_model_file(file.c_str(), model[engine], &head, file_open_regular),
                          MODEL_FILE_READ)
                    << file;
                model[engine].integration_method = method;
                model[engine].start_run();
            }
            ASSERT_NE(model[0].headGraph, nullptr) << file << ": every example plots a graph";
            for (int step = 0; step < 25; ++step) {
                for (int engine = 0; engine < 3; ++engine) {
                    ASSERT_TRUE(model[engine].oneMoreStep()) << file;
                    ASSERT_TRUE(model[engine].calcUpdateAllGraphs()) << file;
                }
                for (int engine = 1; engine < 3; ++engine) {
                    ASSERT_TRUE(same_model(model[0], model[engine]))
                        << file << " method " << method << " step " << step << " engine " << engine;
                    for (Graph *a = model[0].headGraph, *b = model[engine].headGraph; a && b;
                         a = a->next_graph, b = b->next_graph) {
                        ASSERT_EQ(std::memcmp(&a->x, &b->x, sizeof a->x), 0) << file;
                        ASSERT_EQ(std::memcmp(&a->y, &b->y, sizeof a->y), 0) << file;
                    }
                }
            }
            EXPECT_TRUE(reporter[0].messages.empty()) << file;
            EXPECT_EQ(reporter[0].messages, reporter[1].messages) << file;
            EXPECT_EQ(reporter[0].messages, reporter[2].messages) << file;
        }
    }
}

// Every example runs 1000 steps with every method in a batch, without an
// error or a diagnostic.
TEST_P(Examples, RunsInABatchWithEveryMethod)
{
    const std::string& file = GetParam();
    {
        for (const char* method : METHODS) {
            BatchResult r = batch({file, "--steps", "1000", "--every", "250", "--method", method});
            EXPECT_EQ(r.status, BATCH_OK) << file << " " << method;
            EXPECT_EQ(r.err, "") << file << " " << method;
            std::string header;
            std::vector<std::vector<double>> rows = rows_of(r.out, &header);
            // The starting state is a row too: steps 0, 250, 500, 750 and 1000.
            EXPECT_EQ(rows.size(), 5u) << file << " " << method;
            // A good status does not rule out infinities or NaNs, since a formula such as exp 1000
            // evaluates to infinity without being reported as an error.
            for (const std::vector<double>& row : rows)
                for (double v : row)
                    EXPECT_TRUE(std::isfinite(v)) << file << " " << method << "\n" << r.out;
        }
    }
}

// An example read and saved again is the same file, byte for byte, and
// runs to the same table, columns and bits, with every method: a save
// changes nothing of a model (it used to write every list reversed).
TEST_P(Examples, ASaveRoundTripGivesTheSameFileAndTable)
{
    const std::string& file = GetParam();
    ScratchDir scratch;
    std::string saved = scratch.file("saved.kmx");
    {
        HeadlessDisplayMaker maker;
        PhysicsModel model;
        model.set_display_maker(&maker);
        ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
        ASSERT_EQ(load_model_file(file.c_str(), model, &head, file_open_regular), MODEL_FILE_READ);
        ASSERT_EQ(save_model_file(saved.c_str(), model, head), MODEL_FILE_SAVED);
    }
    EXPECT_EQ(read_all(std::fopen(saved.c_str(), "r")), read_all(std::fopen(file.c_str(), "r")));
    for (const char* method : METHODS) {
        std::vector<std::string> options = {"--steps",     "200",      "--every", "20",
                                            "--particles", "--method", method};
        options.insert(options.begin(), file);
        BatchResult original = batch(options);
        options[0] = saved;
        BatchResult again = batch(options);
        ASSERT_EQ(original.status, BATCH_OK) << file << " " << method << " " << original.err;
        EXPECT_EQ(again.out, original.out) << file << " " << method;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Examples, ::testing::ValuesIn(example_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The file name without its extension becomes the test name, so
                             // figure8.kmx runs as figure8. GoogleTest accepts only unique names
                             // made of letters, digits and underscores, which limits what an
                             // example file may be called.
                             std::string name = std::filesystem::path(info.param).stem().string();
                             return name;
                         });

// Thrown from (-80, -40) with the velocity (20, 40) under g = 9.81:
// modified Euler, Runge-Kutta and velocity Verlet give the closed form to
// rounding (which a hundred steps of 0.2 added to -80 take to a few 1e-13),
// Euler misses y by g t dt / 2 above, Euler-Cromer by as much below. The
// graph plots y against t, so its columns must equal the time and the
// particle's y.
TEST(Batch, ProjectileGivesTheClosedForm)
{
    const double g = 9.81;
    const double x0 = -80, y0 = -40, vx0 = 20, vy0 = 40;
    const double rounding = 1e-12;
    for (const char* method : METHODS) {
        if (std::string(method) == "adaptive")
            continue;
        BatchResult r = batch({example("projectile.kmx"), "--steps", "100", "--every", "10",
                               "--particles", "--method", method});
        ASSERT_EQ(r.status, BATCH_OK) << r.err;
        std::string header;
        std::vector<std::vector<double>> rows = rows_of(r.out, &header);
        EXPECT_EQ(header, "t,dt,height:ball:x,height:ball:y,ball:x,ball:y,ball:z,ball:vx,ball:vy,"
                          "ball:vz");
        ASSERT_EQ(rows.size(), 11u);
        for (const std::vector<double>& row : rows) {
            ASSERT_EQ(row.size(), 10u);
            double t = row[0];
            EXPECT_EQ(row[1], 0.01);
            EXPECT_EQ(row[2], t);
            EXPECT_EQ(row[3], row[5]);
            EXPECT_NEAR(row[4], x0 + vx0 * t, rounding) << method;
            EXPECT_NEAR(row[8], vy0 - g * t, rounding) << method;
            double exact = y0 + vy0 * t - 0.5 * g * t * t;
            if (std::string(method) == "euler")
                EXPECT_NEAR(row[5], exact + g * t * 0.01 / 2, rounding) << t;
            else if (std::string(method) == "cromer") // the new velocity moves it
                EXPECT_NEAR(row[5], exact - g * t * 0.01 / 2, rounding) << t;
            else
                EXPECT_NEAR(row[5], exact, rounding) << method << " t " << t;
        }
        EXPECT_NEAR(rows.back()[0], 1.0, 1e-12);
    }
}

// The spring lesson as its paragraph tells it: the energy graph reads the
// particle's quantity k (the same bits as the sum written out from the
// particle's columns), Runge-Kutta, the file's method, keeps the energy of
// 14400 over a period, and Euler makes it grow, twice as fast with twice
// the step.
TEST(Batch, SpringEnergyReadsKAndGrowsOnlyWithEuler)
{
    const double k = 8, m = 2, start = 0.5 * k * 60 * 60;
    // A period, pi, in `steps` steps.
    auto last_energy = [](const char* steps, const std::vector<std::string>& extra) {
        std::vector<std::string> command = {
            example("spring.kmx"), "--steps", steps, "--every", steps, "--particles"};
        command.insert(command.end(), extra.begin(), extra.end());
        BatchResult r = batch(command);
        EXPECT_EQ(r.status, BATCH_OK) << r.err;
        std::string header;
        std::vector<std::vector<double>> rows = rows_of(r.out, &header);
        EXPECT_EQ(header, "t,dt,x:mass:x,x:mass:y,energy:mass:x,energy:mass:y,mass:x,mass:y,"
                          "mass:z,mass:vx,mass:vy,mass:vz");
        return rows;
    };
    std::vector<std::vector<double>> rk4 = last_energy("315", {});
    ASSERT_EQ(rk4.size(), 2u);
    for (const std::vector<double>& row : rk4)
        EXPECT_EQ(row[5], 0.5 * m * std::pow(row[9], 2.0) + 0.5 * k * std::pow(row[6], 2.0));
    EXPECT_NEAR(rk4[1][5], start, start * 1e-6);
    double grown = last_energy("315", {"--method", "euler"}).back()[5] - start;
    double grown_half =
        last_energy("630", {"--method", "euler", "--dt", "0.005"}).back()[5] - start;
    EXPECT_GT(grown, start * 0.1);
    EXPECT_NEAR(grown_half / grown, 0.5, 0.1);
}

// The driven oscillator's lesson as its paragraph tells it: the file starts
// with the stroboscope off, so that the monitors show the start dying away
// into the steady oscillation of amplitude 60 / sqrt((4 - 2.25)^2 + 0.6^2),
// about 32, and keeps the driving period 2 pi / 1.5 as the strobe interval
// for the engine dialog's switch; once the start has died away, the points
// one driving period apart are the same point again and again.
TEST(Batch, DrivenStartsWithoutTheStrobeAndRepeatsEachDrivingPeriod)
{
    HeadlessDisplayMaker maker;
    PhysicsModel model;
    model.set_display_maker(&maker);
    ModelFileHead head = {};
    ASSERT_EQ(load_model_file(example("driven.kmx").c_str(), model, &head, file_open_regular),
              MODEL_FILE_READ);
    EXPECT_EQ(model.strobeflag, 0);
    const double period = 2 * std::acos(-1.0) / 1.5;
    EXPECT_NEAR(model.strobeinterval, period, 1e-6);

    BatchResult r =
        batch({example("driven.kmx"), "--steps", "8000", "--every", "1", "--particles"});
    ASSERT_EQ(r.status, BATCH_OK) << r.err;
    std::string header;
    std::vector<std::vector<double>> rows = rows_of(r.out, &header);
    ASSERT_EQ(rows.size(), 8001u);
    ASSERT_EQ(header.rfind("t,dt,", 0), 0u) << header;
    const size_t x = std::count(header.begin(), header.begin() + header.find(",mass:x,") + 1, ',');
    const double steady = 60 / std::sqrt(std::pow(4 - 2.25, 2.0) + 0.6 * 0.6);
    double highest = 0;
    for (size_t i = 5000; i < rows.size(); ++i)
        highest = std::max(highest, std::abs(rows[i][x]));
    EXPECT_NEAR(highest, steady, 0.5);
    // x at t = 40 and 4, 8 driving periods later (100 steps of 0.01 a second).
    auto xAt = [&](double t) { return rows[static_cast<size_t>(std::lround(t * 100))][x]; };
    for (int k : {4, 8})
        EXPECT_NEAR(xAt(40 + k * period), xAt(40), 0.5) << k << " periods later";
}

// The same command twice gives the same bytes, and every number reads back
// to the double that was computed.
TEST(Batch, SameModelTwiceGivesIdenticalBytes)
{
    std::vector<std::string> command = {
        example("figure8.kmx"), "--steps",  "500",     "--every", "7",
        "--particles",          "--method", "adaptive"};
    BatchResult a = batch(command);
    BatchResult b = batch(command);
    ASSERT_EQ(a.status, BATCH_OK) << a.err;
    EXPECT_EQ(a.out, b.out);
    // The last row against a model run here.
    HeadlessDisplayMaker maker;
    PhysicsModel model;
    model.set_display_maker(&maker);
    ModelFileHead head = {};
    ASSERT_EQ(load_model_file(example("figure8.kmx").c_str(), model, &head, file_open_regular),
              MODEL_FILE_READ);
    model.integration_method = METHOD_ADAPTIVE;
    model.start_run();
    ASSERT_TRUE(run_steps(model, 498));
    std::string header;
    std::vector<std::vector<double>> rows = rows_of(a.out, &header);
    ASSERT_EQ(rows.size(), 72u);
    EXPECT_EQ(rows.back()[0], model.time_counter);
    EXPECT_EQ(rows.back()[1], model.dt);
    const std::vector<double>& last = rows.back();
    EXPECT_EQ(last[last.size() - 6], model.headParticle->nextParticle->nextParticle->x);
}

// Which particle is 1 and which 2 in a pair force, and which of two equal
// names is found first, depend on the order of the lists: a model whose
// physics hangs on both gives the same table after any number of saves.
TEST(Batch, DuplicateNamesAndPairOrderSurviveSaves)
{
    ScratchDir scratch;
    std::vector<std::string> files;
    {
        HeadlessDisplayMaker maker;
        PhysicsModel model;
        Particle* first = add_body(model, "p", 1, {0, 0, 0}, {0, 1, 0});
        first->add_quantity(new Quantity("mass", 5)); // found before the mass of 1
        add_body(model, "q", 2, {1, 0.5, 0}, {0.3, 0, 0});
        add_body(model, "p", 3, {-1, 2, 0}, {0, 0, 0.2});
        model.add_force(new Force("pull", "mass", "x2-x1", "(y2-y1)*mass1", "0-vz2*mass2"));
        model.add_force(new Force("pull", "mass", "0", "0", "z1-z2"));
        model.add_field(new Force("f", "mass", "0-x*mass", "0-vy*0.5", "t*mass"));
        model.add_field(new Force("f", "mass", "1", "0", "0"));
        const float ranges[6] = {0, 1, 1, 0, 1, 1};
        for (const char* form : {"x", "vy"}) {
            Graph* g = new Graph("g");
            g->set_object_name("p");
            g->set_graph_form_y(form);
            g->set_graph_form_x("t");
            g->display = maker.openGraphDisplay(form, 10, 10, 350, 350, ranges);
            model.add_graph(g);
        }
        files.push_back(scratch.file("0.kmx"));
        ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
        ASSERT_EQ(save_model_file(files[0].c_str(), model, head), MODEL_FILE_SAVED);
    }
    for (int i = 1; i < 3; ++i) {
        HeadlessDisplayMaker maker;
        PhysicsModel model;
        model.set_display_maker(&maker);
        ModelFileHead head = {};
        ASSERT_EQ(load_model_file(files.back().c_str(), model, &head, file_open_regular),
                  MODEL_FILE_READ);
        files.push_back(scratch.file(std::to_string(i) + ".kmx"));
        ASSERT_EQ(save_model_file(files.back().c_str(), model, head), MODEL_FILE_SAVED);
    }
    std::string text = read_all(std::fopen(files[0].c_str(), "r"));
    BatchResult first = batch({files[0], "--steps", "30", "--every", "3", "--particles"});
    ASSERT_EQ(first.status, BATCH_OK) << first.err;
    for (std::size_t i = 1; i < files.size(); ++i) {
        EXPECT_EQ(read_all(std::fopen(files[i].c_str(), "r")), text) << "save " << i;
        BatchResult again = batch({files[i], "--steps", "30", "--every", "3", "--particles"});
        EXPECT_EQ(again.out, first.out) << "save " << i;
    }
}

// A stop asked for (by a signal, in the program) ends the run after the
// step it is in, with the rows computed written and flushed.
TEST(Batch, AStopEndsTheRunWithItsRowsWritten)
{
    BatchOptions options;
    options.model = example("projectile.kmx");
    options.steps = 1000000;
    volatile std::sig_atomic_t stop = SIGTERM;
    options.stop = &stop;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(run_batch(options, out, err, nullptr, file_open_regular, false), BATCH_STOPPED);
    EXPECT_EQ(read_all(out), "t,dt,height:ball:x,height:ball:y\n0,0.01,0,-40\n");
    EXPECT_EQ(read_all(err), "");
}

// A formula error ends the run with its message on standard error and a
// non-zero status; the rows before it stay. The diagnostics and the bell
// go to standard error too.
TEST(Batch, ErrorsAndDiagnosticsGoToStandardError)
{
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string& dir = scratch.path();
    std::string bad = dir + "/bad.kmx";
    {
        HeadlessDisplayMaker maker;
        PhysicsModel model;
        add_body(model, "p", 1, {0, 0, 0}, {1, 0, 0});
        add_body(model, "massless", 0, {0, 0, 0}, {0, 0, 0});
        model.add_field(new Force("f", "mass", "1", "0", "0"));
        const float ranges[6] = {0, 1, 1, 0, 1, 1};
        Graph* g = new Graph("g");
        g->set_object_name("p");
        g->set_graph_form_y("1/u(0.025-t)");
        g->set_graph_form_x("t");
        g->display = maker.openGraphDisplay("m", 10, 10, 350, 350, ranges);
        model.add_graph(g);
        ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
        ASSERT_EQ(save_model_file(bad.c_str(), model, head), MODEL_FILE_SAVED);
    }
    BatchResult r = batch({bad, "--steps", "10", "--method", "euler"});
    EXPECT_EQ(r.status, BATCH_FORMULA_ERROR);
    std::string header;
    std::vector<std::vector<double>> rows = rows_of(r.out, &header);
    EXPECT_EQ(header, "t,dt,g:p:x,g:p:y");
    EXPECT_EQ(rows.size(), 3u) << "t = 0, 0.01 and 0.02 before the error at 0.03";
    EXPECT_NE(r.err.find("zero mass "), std::string::npos);
    EXPECT_NE(r.err.find("\a"), std::string::npos);
    EXPECT_NE(r.err.find("bad.kmx: step 3: Error: run time error divide by zero\n"),
              std::string::npos)
        << r.err;

    BatchResult missing = batch({dir + "/none.kmx", "--steps", "1"});
    EXPECT_EQ(missing.status, BATCH_BAD_INPUT);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("Unable to find file"), std::string::npos);
    std::FILE* f = std::fopen((dir + "/text.kmx").c_str(), "w");
    std::fputs("hello\n", f);
    std::fclose(f);
    BatchResult wrong = batch({dir + "/text.kmx", "--steps", "1"});
    EXPECT_EQ(wrong.status, BATCH_BAD_INPUT);
    EXPECT_NE(wrong.err.find("Not a Kinemax Model"), std::string::npos);
}

TEST(Batch, Options)
{
    struct Case {
        std::vector<std::string> words;
        const char* error; // "" when the words are accepted
    } cases[] = {
        {{"m.kmx", "--steps", "5"}, ""},
        {{"--steps", "5", "m.kmx", "--every", "2", "--particles", "--method", "rk4", "--dt", "0.5"},
         ""},
        {{"m.kmx"}, "--steps is required"},
        {{"--steps", "5"}, "no model file"},
        {{"m.kmx", "--steps", "-1"}, "--steps needs a whole number"},
        {{"m.kmx", "--steps", "5x"}, "--steps needs a whole number"},
        {{"m.kmx", "--steps", "5", "--every", "0"}, "--every needs a whole number above 0"},
        {{"m.kmx", "--steps", "5", "--method", "leapfrog"},
         "no method leapfrog (euler, modified, rk4, adaptive, cromer or verlet)"},
        {{"m.kmx", "--steps", "5", "--dt", "0"}, "--dt: step must be above 0"},
        {{"m.kmx", "--steps", "5", "--dt", "nan"}, "--dt: step must be above 0"},
        {{"m.kmx", "--steps", "5", "--dt"}, "--dt needs a number"},
        {{"m.kmx", "--steps", "5", "--threads", "0"},
         "--threads needs a whole number from 1 to 1024"},
        {{"m.kmx", "--steps", "5", "--threads", "1025"},
         "--threads needs a whole number from 1 to 1024"},
        {{"m.kmx", "--steps", "5", "--threads"}, "--threads needs a whole number from 1 to 1024"},
        {{"m.kmx", "--steps", "5", "--fast"}, "unknown option --fast"},
        {{"m.kmx", "--steps="}, "--steps needs a whole number"},
        {{"m.kmx", "--steps=5", "--threads=0"}, "--threads needs a whole number from 1 to 1024"},
        {{"m.kmx", "--steps=5", "--particles=yes"}, "unknown option --particles=yes"},
        {{"m.kmx", "--steps=5", "--method=leapfrog"},
         "no method leapfrog (euler, modified, rk4, adaptive, cromer or verlet)"},
        {{"m.kmx", "n.kmx", "--steps", "5"}, "one model file only"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& w : c.words)
            argv.push_back(const_cast<char*>(w.c_str()));
        BatchOptions o;
        EXPECT_EQ(parse_batch_options(static_cast<int>(argv.size()), argv.data(), &o), c.error);
    }
    // Each option with a value may also be written --option=VALUE, as the
    // program's own options may.
    for (std::vector<std::string> words :
         {std::vector<std::string>{"--steps", "5", "m.kmx", "--every", "2", "--method", "modified",
                                   "--dt", "0.5", "--threads", "3"},
          std::vector<std::string>{"--steps=5", "m.kmx", "--every=2", "--method=modified",
                                   "--dt=0.5", "--threads=3"}}) {
        BatchOptions o;
        std::vector<char*> argv;
        for (const std::string& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        ASSERT_EQ(parse_batch_options(static_cast<int>(argv.size()), argv.data(), &o), "");
        EXPECT_EQ(o.model, "m.kmx");
        EXPECT_EQ(o.steps, 5);
        EXPECT_EQ(o.every, 2);
        EXPECT_EQ(o.method, METHOD_MODIFIED_EULER);
        EXPECT_EQ(o.dt, 0.5);
        EXPECT_EQ(o.threads, 3);
        EXPECT_FALSE(o.particles);
    }
    // --dt and --method override the file's settings.
    BatchResult r = batch({example("projectile.kmx"), "--steps", "2", "--dt", "0.25"});
    std::string header;
    std::vector<std::vector<double>> rows = rows_of(r.out, &header);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], 0.5);
    EXPECT_EQ(rows[2][1], 0.25);
}

// --set overrides a start value, the mass (with its "mass" quantity, as the
// particle dialog keeps them), a quantity, the step and the method, in the
// order given; an unknown name or a value that cannot be is an error that
// names it, and changes nothing before it is applied.
TEST(Batch, SettingsOverrideTheModel)
{
    PhysicsModel m;
    Particle* ball = add_body(m, "ball", 1, {0, 0, 0}, {5, 10, 0});
    ball->add_quantity(new Quantity("k", 1));
    Particle* dotted = add_body(m, "cart.2", 1, {0, 0, 0}, {0, 0, 0});
    const struct {
        const char* name;
        const char* value;
        double* field;
        double expected;
    } good[] = {
        {"ball.vx", "12", &ball->resetvx, 12}, {"ball.y", "-3.5", &ball->resety, -3.5},
        {"ball.mass", "2", &ball->m, 2},       {"ball.k", "4", &ball->find_quantity("k")->value, 4},
        {"dt", "0.001", &m.resetdt, 0.001},    {"cart.2.vz", "7", &dotted->resetvz, 7},
    };
    for (const auto& c : good) {
        EXPECT_EQ(apply_batch_setting(m, c.name, c.value), "") << c.name;
        EXPECT_EQ(*c.field, c.expected) << c.name;
    }
    EXPECT_EQ(ball->find_quantity("mass")->value, 2.0);
    EXPECT_EQ(apply_batch_setting(m, "method", "verlet"), "");
    EXPECT_EQ(m.integration_method, METHOD_VERLET);
    const struct {
        const char* name;
        const char* value;
        const char* error;
    } bad[] = {
        {"ball.spin", "1", "--set ball.spin: ball has no start value or quantity spin"},
        {"bal.vx", "1", "--set bal.vx: unknown name (dt, method or PARTICLE.NAME)"},
        {"steps", "1", "--set steps: unknown name (dt, method or PARTICLE.NAME)"},
        {"ball.vx", "fast", "--set ball.vx: fast is not a number"},
        {"ball.mass", "0", "--set ball.mass: mass must be above 0"},
        {"dt", "-1", "--set dt: step must be above 0"},
        {"method", "rk5",
         "--set method: no method rk5 (euler, modified, rk4, adaptive, cromer or verlet)"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(apply_batch_setting(m, c.name, c.value), c.error);
    EXPECT_EQ(ball->resetvx, 12.0);
    EXPECT_EQ(ball->m, 2.0);
    EXPECT_EQ(m.resetdt, 0.001);

    const struct {
        std::vector<std::string> words;
        const char* error;
    } options[] = {
        {{"m.kmx", "--steps", "5", "--set"}, "--set needs NAME=VALUE"},
        {{"m.kmx", "--steps", "5", "--set", "ball.vx"}, "--set needs NAME=VALUE"},
        {{"m.kmx", "--steps", "5", "--set", "=3"}, "--set needs NAME=VALUE"},
        {{"m.kmx", "--steps", "5", "--stop"}, "--stop needs a formula"},
        {{"m.kmx", "--steps", "5", "--stop", ""}, "--stop needs a formula"},
    };
    for (const auto& c : options) {
        std::vector<char*> argv;
        for (const std::string& w : c.words)
            argv.push_back(const_cast<char*>(w.c_str()));
        BatchOptions o;
        EXPECT_EQ(parse_batch_options(static_cast<int>(argv.size()), argv.data(), &o), c.error);
    }
    std::vector<std::string> words = {"m.kmx", "--steps", "5",        "--set=ball.vx=2",
                                      "--set", "dt=0.5",  "--stop=y", "--summary"};
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    BatchOptions o;
    ASSERT_EQ(parse_batch_options(static_cast<int>(argv.size()), argv.data(), &o), "");
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0], std::make_pair(std::string("ball.vx"), std::string("2")));
    EXPECT_EQ(o.sets[1], std::make_pair(std::string("dt"), std::string("0.5")));
    EXPECT_TRUE(o.has_stop_formula);
    EXPECT_EQ(o.stop_formula, "y");
    EXPECT_TRUE(o.summary);
}

// The projectile (thrown from (-80, -40) at (20, 40)) with --stop y: the
// last row is the instant it comes down through y = 0, at
// (vy + sqrt(vy^2 + 2 g y0)) / g to 1e-12 relative, on the ground to the
// same precision against the height of the flight; one line on standard
// error names it, status 0. With --summary the one row is the overrides,
// the time, the particle and its state.
TEST(Batch, StopConditionEndsTheTable)
{
    const double g = 9.81;
    BatchResult r = batch({example("projectile.kmx"), "--steps", "1000", "--every", "100",
                           "--particles", "--method", "rk4", "--stop", "y"});
    EXPECT_EQ(r.status, BATCH_OK);
    std::string header;
    std::vector<std::vector<double>> rows = rows_of(r.out, &header);
    ASSERT_EQ(rows.size(), 7u + 1u); // rows at 0, 1, ... 6 and the instant
    const std::vector<double>& last = rows.back();
    const double t = (40 + std::sqrt(40 * 40 - 2 * g * 40)) / g;
    const double height = 40 + 40 * 40 / (2 * g);
    EXPECT_NEAR(last[0], t, 1e-12 * t);
    EXPECT_NEAR(last[5], 0.0, 1e-12 * height);
    EXPECT_LE(last[5], 0.0);
    EXPECT_NEAR(last[4], -80 + 20 * t, 1e-12 * 80);
    char line[400];
    std::snprintf(line, sizeof line,
                  "kinemax: %s: ball stopped the run at t = ", example("projectile.kmx").c_str());
    EXPECT_EQ(r.err.rfind(line, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

    // Thrown from the ground at vy = 20: down again at 2 vy / g.
    BatchResult s =
        batch({example("projectile.kmx"), "--steps", "10000", "--set", "ball.y=0", "--set",
               "ball.vy=20", "--set", "method=verlet", "--stop", "y", "--summary"});
    EXPECT_EQ(s.status, BATCH_OK);
    ASSERT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 1);
    std::vector<std::string> fields;
    std::stringstream row(s.out.substr(0, s.out.size() - 1));
    for (std::string f; std::getline(row, f, ',');)
        fields.push_back(f);
    ASSERT_EQ(fields.size(), 3u + 8u) << s.out;
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[1], "20");
    EXPECT_EQ(fields[2], "verlet");
    EXPECT_NEAR(std::stod(fields[3]), 2 * 20 / g, 1e-12 * 4);
    EXPECT_EQ(fields[4], "ball");
    EXPECT_NEAR(std::stod(fields[5]), -80 + 20 * (2 * 20 / g), 1e-11);
    EXPECT_NEAR(std::stod(fields[6]), 0.0, 1e-12 * 20);
    EXPECT_NEAR(std::stod(fields[9]), -20.0, 1e-12 * 20);
    // Not met within the steps: the end time and empty fields.
    BatchResult n = batch({example("projectile.kmx"), "--steps", "10", "--set", "ball.vy=20",
                           "--stop", "y", "--summary"});
    EXPECT_EQ(n.status, BATCH_OK);
    EXPECT_EQ(n.out, "20,0.09999999999999999,,,,,,,\n");
    EXPECT_EQ(n.err, "");
}
