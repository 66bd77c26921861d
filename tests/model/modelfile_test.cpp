// The model file: the example file byte for byte, the round trip with its
// kept list order and rounding, empty models and wrong signatures, the texts
// that are not single words, cut and damaged files, numbers the C library
// reads specially, windows placed off the screen, and saves that fail
// without touching the old file.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../scratch_dir.h"
#include "model/headless.h"
#include "model/modelfile.h"
#include "modelfiletest.h"
#include "platform/files.h"
#include "modeltest.h"

namespace {

// The example of a model file: a field g, a graph h of y against t of the
// particle ball in the monitor plot, and the ball.
const char* const EXAMPLE = "KINEMAXVER2.0\n150\n50\n350\n390\n10\n10\n120\n350\n"
                            "0\n1.000000e+00\n1\n1.000000e-02\n1.000000e-01\n1.000000e-03\n"
                            "FIELD_SECTION\ng\nmass\n0\n-9.81*mass\n0\n"
                            "GRAPH_SECTION\nh\nball\ny\nt\nplot\n350\n350\n10\n10\n"
                            "0.000000\n10.000000\n10.000000\n-100.000000\n100.000000\n10.000000\n"
                            "SYSTEM_SECTION\nball\n1.000000e+00\n1.000000e+00\n15\n2.000000e+00\n"
                            "0.000000e+00\n5.000000e+01\n0.000000e+00\n5.000000e+00\n"
                            "0.000000e+00\n0.000000e+00\nmass\n2.000000e+00\nNEW_OBJECT\n";

const ModelFileHead EXAMPLE_HEAD = {{150, 50, 350, 390}, {10, 10, 120, 350}};

std::string save_text(PhysicsModel& model, const ModelFileHead& head = EXAMPLE_HEAD)
{
    return model_file_text(model, head);
}

int load_text(PhysicsModel& model, const std::string& text, ModelFileHead* head)
{
    return read_model_text(model, text, head);
}

int load_text(PhysicsModel& model, const std::string& text)
{
    ModelFileHead head = EXAMPLE_HEAD;
    return load_text(model, text, &head);
}

// The names in a directory, "." and ".." left out.
std::vector<std::string> entries(const ScratchDir& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.path().c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    closedir(d);
    return names;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A model that uses every kind of item: two of each list, names and values
// that show the order and the rounding.
void build_rich(FileModel& fm)
{
    PhysicsModel& m = fm.model;
    m.strobeflag = 1;
    m.strobeinterval = 0.25;
    m.integration_method = METHOD_RUNGE_KUTTA;
    m.resetdt = 0.123456789;
    m.dt_max = 0.5;
    m.e = 1e-5;
    m.add_force(new Force("gravity", "mass", "-mass1*mass2*(x2-x1)", "0", "0"));
    m.add_force(new Force("spring", "k", "-k1*k2*(x2-x1)", "-k1*k2*(y2-y1)", "0"));
    m.add_field(new Force("g", "mass", "0", "-9.81*mass", "0"));
    m.add_field(new Force("drag", "mass", "-0.1*vx", "-0.1*vy", "0"));
    Particle* a = add_body(m, "a", 2.5, {1.0 / 3, 50, 0}, {5, 0, -2});
    a->add_quantity(new Quantity("k", 3.14159265358979));
    a->o_color = 12;
    a->v_scale = 0.5;
    Particle* b = add_body(m, "b", 1, {-1, 2, 3}, {0, 0, 0});
    b->add_quantity(new Quantity("k", 1.5));
    const float ranges1[6] = {0, 10, 10, -100, 100, 10};
    const float ranges2[6] = {-1.5f, 1.5f, 6, -2, 2, 4};
    GraphDisplay* plot = fm.maker.openGraphDisplay("plot", 10, 20, 300, 250, ranges1);
    GraphDisplay* phase = fm.maker.openGraphDisplay("phase", 320, 200, 310, 270, ranges2);
    const char* graphs[3][4] = {
        {"h", "a", "y", "t"}, {"v", "b", "vy", "t"}, {"ph", "a", "vx", "x"}};
    GraphDisplay* windows[3] = {plot, plot, phase};
    for (int i = 0; i < 3; ++i) {
        Graph* g = new Graph(graphs[i][0]);
        g->set_object_name(graphs[i][1]);
        g->set_graph_form_y(graphs[i][2]);
        g->set_graph_form_x(graphs[i][3]);
        g->display = windows[i];
        m.add_graph(g);
    }
}

std::vector<std::string> names_of_forces(const Force* head)
{
    std::vector<std::string> out;
    for (; head; head = head->next_force)
        out.push_back(head->get_name());
    return out;
}

std::vector<std::string> names_of_graphs(const Graph* head)
{
    std::vector<std::string> out;
    for (; head; head = head->next_graph)
        out.push_back(head->get_graph_name());
    return out;
}

std::vector<std::string> names_of_particles(const Particle* head)
{
    std::vector<std::string> out;
    for (; head; head = head->nextParticle)
        out.push_back(head->name);
    return out;
}

std::vector<std::string> names_of_quantities(const Quantity* head)
{
    std::vector<std::string> out;
    for (; head; head = head->nextQuantity)
        out.push_back(head->name);
    return out;
}

typedef std::vector<std::string> Names;

} // namespace

TEST(ModelFile, ExampleFileReadAndWrittenByteForByte)
{
    FileModel fm;
    ModelFileHead head = {{1, 2, 300, 300}, {3, 4, 200, 200}};
    ASSERT_EQ(load_text(fm.model, EXAMPLE, &head), MODEL_FILE_READ);
    EXPECT_EQ(head.world.x, 150);
    EXPECT_EQ(head.world.height, 390);
    EXPECT_EQ(head.palette.width, 120);
    PhysicsModel& m = fm.model;
    ASSERT_NE(m.headField, nullptr);
    EXPECT_STREQ(m.headField->get_y_form(), "-9.81*mass");
    ASSERT_NE(m.headGraph, nullptr);
    EXPECT_STREQ(m.headGraph->get_object_name(), "ball");
    ASSERT_EQ(fm.maker.opened.size(), 1u);
    HeadlessGraphDisplay* w = fm.maker.opened[0];
    EXPECT_STREQ(w->name, "plot");
    EXPECT_EQ(w->x, 10);
    EXPECT_EQ(w->width, 350);
    EXPECT_EQ(w->ranges[3], -100.0f);
    EXPECT_EQ(m.headGraph->display, w);
    ASSERT_NE(m.headParticle, nullptr);
    EXPECT_EQ(m.headParticle->m, 2.0);
    EXPECT_EQ(m.headParticle->resety, 50.0);
    EXPECT_EQ(m.headParticle->resetvx, 5.0);
    EXPECT_EQ(m.headParticle->x, 0.0); // nothing of the run state is read
    EXPECT_EQ(save_text(m, head), EXAMPLE);
    EXPECT_TRUE(fm.reporter.messages.empty());
}

// Save, load, save: every list comes back in the order it had, numbers
// rounded to seven significant digits, and the second file is the first
// byte for byte. (Lists used to come back reversed, which swapped the 1
// and 2 of every pair force and the first of two equal names.)
TEST(ModelFile, RoundTripKeepsListOrderAndRoundsNumbers)
{
    FileModel first;
    build_rich(first);
    std::string one = save_text(first.model);
    FileModel second;
    ASSERT_EQ(load_text(second.model, one), MODEL_FILE_READ);
    PhysicsModel& m = second.model;
    EXPECT_EQ(names_of_forces(m.headForce), (Names{"spring", "gravity"}));
    EXPECT_EQ(names_of_forces(m.headField), (Names{"drag", "g"}));
    EXPECT_EQ(names_of_graphs(m.headGraph), (Names{"ph", "v", "h"}));
    EXPECT_EQ(names_of_particles(m.headParticle), (Names{"b", "a"}));
    EXPECT_EQ(names_of_quantities(m.headParticle->qp), (Names{"k", "mass"}));
    EXPECT_EQ(m.resetdt, 0.1234568);
    EXPECT_EQ(m.strobeflag, 1);
    EXPECT_EQ(m.integration_method, METHOD_RUNGE_KUTTA);
    Particle* a = m.find_particle("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->resetx, 0.3333333);
    EXPECT_EQ(a->qp->value, 3.141593);
    EXPECT_EQ(a->o_color, 12);
    // h and v share the window "plot", ph has its own.
    ASSERT_EQ(second.maker.opened.size(), 2u);
    EXPECT_EQ(m.find_graph("h")->display, m.find_graph("v")->display);
    EXPECT_NE(m.find_graph("h")->display, m.find_graph("ph")->display);
    EXPECT_EQ(m.find_graph("ph")->display->place().x, 320);
    EXPECT_EQ(m.find_graph("ph")->display->place().ranges[0], -1.5f);
    std::string two = save_text(m);
    EXPECT_EQ(two, one);
    // Loading over the model replaces its windows, those whose names the file
    // uses again included: each old one is closed once, when its last graph
    // goes, and the file opens its own.
    ASSERT_EQ(load_text(first.model, two), MODEL_FILE_READ);
    ASSERT_EQ(first.maker.opened.size(), 4u);
    EXPECT_EQ(first.maker.opened[0]->close_requests, 1);
    EXPECT_EQ(first.maker.opened[1]->close_requests, 1);
    EXPECT_EQ(first.maker.open_count(), 2);
    EXPECT_STREQ(first.maker.opened[2]->name, "plot");
}

TEST(ModelFile, EmptyModel)
{
    FileModel fm;
    std::string text = save_text(fm.model);
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all[15], "FIELD_SECTION");
    EXPECT_EQ(all[16], "GRAPH_SECTION");
    EXPECT_EQ(all[17], "SYSTEM_SECTION");
    FileModel loaded;
    build_rich(loaded);
    ASSERT_EQ(load_text(loaded.model, text), MODEL_FILE_READ);
    EXPECT_EQ(loaded.model.headParticle, nullptr);
    EXPECT_EQ(loaded.model.headForce, nullptr);
    EXPECT_EQ(loaded.model.headField, nullptr);
    EXPECT_EQ(loaded.model.headGraph, nullptr);
    EXPECT_EQ(loaded.maker.open_count(), 0) << "the old windows are closed";
    EXPECT_EQ(save_text(loaded.model), text);
}

// A first word other than the signature, in any character, and files that
// cannot be read leave the model and the head as they were.
TEST(ModelFile, WrongSignatureOrNoFileChangesNothing)
{
    ScratchDir dir;
    const std::string body = std::string(EXAMPLE).substr(13);
    struct Case {
        const char* what;
        std::string text; // written to the file; "" with no file
        int status;
    } cases[] = {
        {"another version", "KINEMAXVER2.1" + body, MODEL_FILE_NOT_KINEMAX},
        {"lower case", "kinemaxver2.0" + body, MODEL_FILE_NOT_KINEMAX},
        {"longer word", "KINEMAXVER2.00" + body, MODEL_FILE_NOT_KINEMAX},
        {"empty file", "", MODEL_FILE_NOT_KINEMAX},
        {"missing file", "", MODEL_FILE_NOT_FOUND},
        {"a directory", "", MODEL_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("model");
        std::remove(path.c_str());
        if (std::string(c.what) == "a directory")
            path = dir.path();
        else if (std::string(c.what) != "missing file")
            spit(path, c.text);
        FileModel fm;
        build_rich(fm);
        std::string before = save_text(fm.model);
        ModelFileHead head = {{7, 8, 200, 210}, {9, 10, 110, 120}};
        EXPECT_EQ(load_model_file(path.c_str(), fm.model, &head, file_open_regular), c.status)
            << c.what;
        EXPECT_EQ(head.world.x, 7) << c.what;
        EXPECT_EQ(head.palette.height, 120) << c.what;
        EXPECT_EQ(save_text(fm.model), before) << c.what;
        EXPECT_EQ(fm.maker.open_count(), 2) << c.what;
    }
}

// What the dialogs accept survives a save and a load: texts that are empty,
// hold blanks or tabs, equal a marker word, start with the escape
// character, or are longer than 179 characters.
TEST(ModelFile, TextsThatAreNotPlainWordsSurvive)
{
    const std::string long_formula = "x" + std::string(300, '+').replace(0, 300, 300, '1');
    const char* const texts[] = {
        "",
        " ",
        "a b",
        "tab\there",
        "two\nlines",
        "FIELD_SECTION",
        "GRAPH_SECTION",
        "SYSTEM_SECTION",
        "NEW_OBJECT",
        "KINEMAXVER2.0",
        "%",
        "%20",
        "50%",
        "%00",
        long_formula.c_str(),
    };
    for (const char* t : texts) {
        FileModel fm;
        PhysicsModel& m = fm.model;
        m.add_force(new Force(t, t, t, t, t));
        m.add_field(new Force(t, t, "0", t, t));
        Particle* p = add_body(m, t, 1, {1, 2, 3}, {0, 0, 0});
        p->add_quantity(new Quantity(t, 4));
        const float ranges[6] = {0, 1, 2, 3, 4, 5};
        Graph* g = new Graph(t);
        g->set_object_name(t);
        g->set_graph_form_y(t);
        g->set_graph_form_x(t);
        g->display = fm.maker.openGraphDisplay(t, 10, 10, 350, 350, ranges);
        m.add_graph(g);
        std::string one = save_text(m);
        FileModel back;
        ASSERT_EQ(load_text(back.model, one), MODEL_FILE_READ) << t;
        PhysicsModel& b = back.model;
        ASSERT_NE(b.headForce, nullptr) << t;
        EXPECT_EQ(b.headForce->next_force, nullptr) << t;
        EXPECT_STREQ(b.headForce->get_name(), t);
        EXPECT_STREQ(b.headForce->get_z_form(), t);
        ASSERT_NE(b.headField, nullptr) << t;
        EXPECT_STREQ(b.headField->get_quantity(), t);
        ASSERT_NE(b.headGraph, nullptr) << t;
        EXPECT_STREQ(b.headGraph->get_graph_name(), t);
        EXPECT_STREQ(b.headGraph->get_graph_form_x(), t);
        EXPECT_STREQ(b.headGraph->display->getName(), t);
        ASSERT_NE(b.headParticle, nullptr) << t;
        EXPECT_EQ(b.headParticle->nextParticle, nullptr) << t;
        EXPECT_STREQ(b.headParticle->name, t);
        EXPECT_EQ(names_of_quantities(b.headParticle->qp), (Names{t, "mass"}));
        EXPECT_EQ(b.headParticle->resetz, 3.0) << t;
        FileModel again;
        ASSERT_EQ(load_text(again.model, save_text(b)), MODEL_FILE_READ) << t;
        EXPECT_EQ(save_text(again.model), one) << t;
    }
}

TEST(ModelFile, TextEncodingKeepsPlainWordsAndUndoesItself)
{
    struct Case {
        const char* text;
        const char* word;
    } cases[] = {
        {"x2-x1", "x2-x1"},      {"50%", "50%"},   {"", "%"},
        {"a b", "%a%20b"},       {"%", "%%25"},    {"NEW_OBJECT", "%NEW_OBJECT"},
        {"t\tu\n", "%t%09u%0A"}, {"\x7f", "%%7F"}, {"-9.81*mass", "-9.81*mass"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode_model_text(c.text), c.word) << c.text;
        EXPECT_EQ(decode_model_text(c.word), c.text) << c.word;
    }
    EXPECT_EQ(encode_model_text(nullptr), "%");
    // Hand-written words: a lone escape or %00 stands for itself.
    EXPECT_EQ(decode_model_text("%a%zz%00%4"), "a%zz%00%4");
}

// A file cut anywhere loads as far as it goes: texts cut off keep their
// blank (or stay unset), numbers keep the constructors' values, a graph cut
// before its monitor has no window and is neither computed nor saved, and
// a monitor cut before its place gets 350 x 350 at (10, 10).
TEST(ModelFile, CutFilesLoadAsFarAsTheyGo)
{
    FileModel rich;
    build_rich(rich);
    std::string full = save_text(rich.model);
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        FileModel fm;
        int status = load_text(fm.model, full.substr(0, cut));
        if (cut < 13) {
            EXPECT_EQ(status, MODEL_FILE_NOT_KINEMAX) << cut;
            continue;
        }
        ASSERT_EQ(status, MODEL_FILE_READ) << cut;
        for (Force* force = fm.model.headForce; force; force = force->next_force)
            ASSERT_NE(force->get_z_form(), nullptr) << cut;
        fm.model.reset();
        fm.model.oneMoreStep();
        ASSERT_TRUE(fm.model.calcUpdateAllGraphs() || !fm.reporter.messages.empty()) << cut;
        std::string again = save_text(fm.model);
        FileModel back;
        ASSERT_EQ(load_text(back.model, again), MODEL_FILE_READ) << cut;
    }
    // Cut right after the first graph's monitor name.
    std::size_t at = full.find("\nphase\n");
    ASSERT_NE(at, std::string::npos);
    FileModel fm;
    ASSERT_EQ(load_text(fm.model, full.substr(0, at + 7)), MODEL_FILE_READ);
    ASSERT_EQ(fm.maker.opened.size(), 2u);
    HeadlessGraphDisplay* w = fm.maker.opened[1];
    EXPECT_STREQ(w->name, "phase");
    EXPECT_EQ(w->x, 10);
    EXPECT_EQ(w->y, 10);
    EXPECT_EQ(w->width, 350);
    EXPECT_EQ(w->height, 350);
    EXPECT_EQ(w->ranges[1], 100.0f);
    EXPECT_EQ(w->ranges[4], 200.0f);
    // Cut before the monitor name: the graph stands without a window.
    FileModel nowin;
    ASSERT_EQ(load_text(nowin.model, full.substr(0, at + 1)), MODEL_FILE_READ);
    ASSERT_NE(nowin.model.headGraph, nullptr);
    EXPECT_EQ(nowin.model.headGraph->display, nullptr);
    EXPECT_EQ(save_text(nowin.model).find("\nph\n"), std::string::npos);
    // The head's integers a file does not give keep the windows' places.
    FileModel head_only;
    ModelFileHead head = {{1, 2, 300, 310}, {3, 4, 120, 130}};
    ASSERT_EQ(load_text(head_only.model, "KINEMAXVER2.0\n150\n50\n", &head), MODEL_FILE_READ);
    EXPECT_EQ(head.world.x, 150);
    EXPECT_EQ(head.world.y, 50);
    EXPECT_EQ(head.world.width, 300);
    EXPECT_EQ(head.palette.height, 130);
}

// Items out of step: a number that cannot be read leaves its field and the
// reading goes on with the same word as the next item.
TEST(ModelFile, ItemsOutOfStepGiveAPartialModelWithoutHanging)
{
    std::string text = EXAMPLE;
    text.replace(text.find("ball\n1.000000e+00"), 4, "ball\nwrong");
    FileModel fm;
    ASSERT_EQ(load_text(fm.model, text), MODEL_FILE_READ);
    // Every number of the record fails on the word, which is then read as
    // the first quantity's name, with the next number as its value.
    Particle* ball = fm.model.find_particle("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->v_scale, 1.0);
    EXPECT_EQ(ball->m, 1.0);
    ASSERT_NE(ball->find_quantity("wrong"), nullptr);
    EXPECT_EQ(ball->find_quantity("wrong")->value, 1.0);
    std::string garbage;
    for (int i = 0; i < 2000; ++i)
        garbage += i % 3 ? "12abc " : "x ";
    FileModel g;
    EXPECT_EQ(load_text(g.model, "KINEMAXVER2.0 " + garbage), MODEL_FILE_READ);
}

// A number item is a whole word: a word that is not wholly a number leaves
// the value as it was and is read, every letter of it, as the next item.
// Words that start like "nan" or "inf" used to lose the letters that a scan
// for a number had tried.
TEST(ModelFile, AWordWhereANumberBelongsIsReadWholeAsTheNextItem)
{
    const char* const words[] = {"NEW_OBJECT", "nano", "Infant", "N", "i",  "inf_x", "nan(",
                                 "12abc",      "1e",   "0x",     "-", "+x", "."};
    // Each reader on its own, from a string and from a pipe, which cannot
    // seek back.
    for (const char* word : words)
        for (bool piped : {false, true}) {
            std::string text = std::string(word) + " 7\n";
            std::string command = "printf '%s' '" + text + "'";
            for (int kind = 0; kind < 3; ++kind) {
                std::string copy = text;
                std::FILE* f =
                    piped ? popen(command.c_str(), "r") : fmemopen(&copy[0], copy.size(), "r");
                ASSERT_NE(f, nullptr);
                int i = 42;
                double d = 42;
                float x = 42;
                if (kind == 0)
                    read_model_int(f, &i);
                else if (kind == 1)
                    read_model_double(f, &d);
                else
                    read_model_float(f, &x);
                std::string next;
                EXPECT_TRUE(read_model_word(f, &next));
                EXPECT_EQ(next, word) << "kind " << kind << (piped ? " piped" : "");
                EXPECT_EQ(i + d + x, 126) << word << " kind " << kind;
                int seven = 0;
                read_model_int(f, &seven);
                EXPECT_EQ(seven, 7) << word;
                piped ? pclose(f) : std::fclose(f);
            }
        }
    // In a file: a quantity's value missing before the particle's end, and
    // the next particle is there with all its numbers; a missing value
    // before another word leaves the value and names the next quantity.
    std::string text = EXAMPLE;
    std::string sun = "sun\n1.000000e+00\n1.000000e+00\n14\n1.000000e+03\n"
                      "0.000000e+00\n0.000000e+00\n0.000000e+00\n0.000000e+00\n"
                      "0.000000e+00\n0.000000e+00\nmass\n1.000000e+03\nNEW_OBJECT\n";
    text.replace(text.find("mass\n2.000000e+00\nNEW_OBJECT\n"), std::string::npos,
                 "mass\nNEW_OBJECT\n" + sun);
    for (const char* word : words) {
        std::string with_word = text;
        with_word.replace(with_word.find("mass\n1.000000e+03"), 17,
                          std::string("mass\n") + word + "\n1.000000e+03");
        for (bool plain : {true, false}) {
            const std::string& t = plain ? text : with_word;
            FileModel fm;
            ASSERT_EQ(load_text(fm.model, t), MODEL_FILE_READ);
            Particle* ball = fm.model.find_particle("ball");
            Particle* s = fm.model.find_particle("sun");
            ASSERT_NE(ball, nullptr) << word;
            ASSERT_NE(s, nullptr) << word;
            EXPECT_EQ(names_of_quantities(ball->qp), (Names{"mass"}));
            EXPECT_EQ(ball->qp->value, 1.0) << "as a new quantity has it";
            EXPECT_EQ(s->o_color, 14);
            EXPECT_EQ(s->m, 1000.0);
            if (plain) {
                EXPECT_EQ(names_of_quantities(s->qp), (Names{"mass"}));
                EXPECT_EQ(s->qp->value, 1000.0);
            } else if (std::strcmp(word, "NEW_OBJECT") != 0) {
                EXPECT_EQ(names_of_quantities(s->qp), (Names{word, "mass"}));
                EXPECT_EQ(s->find_quantity("mass")->value, 1.0) << word;
                EXPECT_EQ(s->find_quantity(word)->value, 1000.0) << word;
            }
            EXPECT_EQ(save_text(fm.model).find("\nW_OBJECT\n"), std::string::npos);
        }
    }
}

// Monitor ranges read back as the numbers they were: fixed with six
// decimals where that holds them (today's files keep their bytes), the
// shortest exact form where it does not. Small ranges used to be written
// 0.000000 and collapsed the plot after a reload.
TEST(ModelFile, MonitorRangesReadBackAsTheyWere)
{
    struct Case {
        float value;
        const char* written;
    } cases[] = {
        {0, "0.000000"},
        {10, "10.000000"},
        {-100, "-100.000000"},
        {-1.5f, "-1.500000"},
        {0.1f, "0.100000"},
        {2.5e-3f, "0.002500"},
        {1e-7f, "1e-07"},
        {5e-7f, "5e-07"},
        {1.2345678e-5f, "1.2345678e-05"},
        {0.33333334f, "0.33333334"},
        {1e30f, "1000000015047466219876688855040.000000"},
        {-1e-30f, "-1e-30"},
        {HUGE_VALF, "inf"},
    };
    for (const Case& c : cases) {
        FileModel fm;
        const float ranges[6] = {c.value, c.value, 10, c.value, c.value, 10};
        Graph* g = new Graph("g");
        g->set_object_name("ball");
        g->set_graph_form_y("y");
        g->set_graph_form_x("t");
        g->display = fm.maker.openGraphDisplay("plot", 10, 10, 350, 350, ranges);
        fm.model.add_graph(g);
        std::string text = save_text(fm.model);
        EXPECT_NE(text.find(std::string("\n") + c.written + "\n" + c.written + "\n10.000000\n"),
                  std::string::npos)
            << c.written << "\n"
            << text;
        FileModel back;
        ASSERT_EQ(load_text(back.model, text), MODEL_FILE_READ);
        ASSERT_EQ(back.maker.opened.size(), 1u);
        for (int i : {0, 1, 3, 4})
            EXPECT_EQ(back.maker.opened[0]->ranges[i], c.value) << c.written;
        EXPECT_EQ(save_text(back.model), text);
    }
}

// Numbers as the C library reads them: "nan", "inf" and 1e400 (infinity).
// Settings the engine cannot run with are replaced by their defaults, with
// a message; the rest loads.
TEST(ModelFile, SpecialNumbersAndSettingsThatCannotRun)
{
    std::string text = EXAMPLE;
    auto put = [&text](const char* from, const char* to) {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::strlen(from), to);
    };
    put("1\n1.000000e-02\n1.000000e-01\n1.000000e-03\n", "1\nnan\n1e400\n-inf\n");
    put("0.000000e+00\n5.000000e+01", "nan\n1e400");
    put("-100.000000\n", "-inf\n");
    FileModel fm;
    ASSERT_EQ(load_text(fm.model, text), MODEL_FILE_READ);
    PhysicsModel& m = fm.model;
    ASSERT_EQ(fm.reporter.messages.size(), 1u);
    EXPECT_EQ(fm.reporter.messages[0], "step must be above 0");
    EXPECT_EQ(m.resetdt, 0.01);
    EXPECT_EQ(m.dt_max, 0.1);
    EXPECT_EQ(m.e, 0.001);
    EXPECT_EQ(m.strobeinterval, 1.0);
    EXPECT_TRUE(std::isnan(m.headParticle->resetx));
    EXPECT_EQ(m.headParticle->resety, HUGE_VAL);
    EXPECT_EQ(fm.maker.opened[0]->ranges[3], -HUGE_VALF);
    std::string saved = save_text(m);
    EXPECT_NE(saved.find("\nnan\ninf\n"), std::string::npos);
    FileModel back;
    ASSERT_EQ(load_text(back.model, saved), MODEL_FILE_READ);
    EXPECT_EQ(save_text(back.model), saved);
    // A good setting stays when another is replaced.
    std::string one_bad = EXAMPLE;
    one_bad.replace(one_bad.find("1.000000e-03\n"), 13, "0\n");
    FileModel b;
    ASSERT_EQ(load_text(b.model, one_bad), MODEL_FILE_READ);
    EXPECT_EQ(b.reporter.messages, std::vector<std::string>{"tolerance must be above 0"});
    EXPECT_EQ(b.model.e, 0.001);
    EXPECT_EQ(b.model.resetdt, 0.01);
    EXPECT_EQ(b.model.dt_max, 0.1);
}

// Windows that a file puts partly or wholly off the screen, or gives sizes
// no window can have, come back onto it; places on the screen stay.
TEST(ModelFile, WindowsPlacedOffTheScreenAreBroughtBack)
{
    struct Case {
        WindowPlace in, out;
    } cases[] = {
        {{150, 50, 350, 390}, {150, 50, 350, 390}},
        {{0, 0, 639, 479}, {0, 0, 639, 479}},
        {{421, 0, 218, 239}, {421, 0, 218, 239}},
        {{420, 0, 220, 240}, {419, 0, 220, 240}},
        {{0, 0, 640, 480}, {0, 0, 639, 479}},
        {{600, 50, 350, 390}, {289, 50, 350, 390}},
        {{-200, -30, 100, 100}, {0, 0, 100, 100}},
        {{5000, 9000, 10, -4}, {539, 379, 100, 100}},
        {{10, 10, 99999, 99999}, {0, 0, 639, 479}},
        {{-2147483647 - 1, 2147483647, 2147483647, -2147483647 - 1}, {0, 379, 639, 100}},
    };
    for (const Case& c : cases) {
        WindowPlace p = c.in;
        keep_window_on_screen(&p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.width, c.out.width);
        EXPECT_EQ(p.height, c.out.height);
    }
    std::string text = EXAMPLE;
    text.replace(text.find("350\n350\n10\n10\n"), 14, "350\n350\n-900\n99999999999999\n");
    text.replace(14, 16, "1000\n-50\n350\n390\n");
    FileModel fm;
    ModelFileHead head = EXAMPLE_HEAD;
    ASSERT_EQ(load_text(fm.model, text, &head), MODEL_FILE_READ);
    EXPECT_EQ(head.world.x, 289);
    EXPECT_EQ(head.world.y, 0);
    EXPECT_EQ(fm.maker.opened[0]->x, 0);
    EXPECT_EQ(fm.maker.opened[0]->y, 129);
}

// Saving over an existing file: whatever fails, the old file is left byte
// for byte and no temporary file stays behind; a save that succeeds
// replaces it whole and keeps its permissions.
TEST(ModelFile, FailedSaveLeavesTheOldFileIntact)
{
    ScratchDir dir;
    FileModel fm;
    build_rich(fm);
    const std::string old_text = "KINEMAXVER2.0\nthe old model\n";
    std::string path = dir.file("model.kmx");
    spit(path, old_text);

    // The name of a directory.
    EXPECT_EQ(save_model_file(dir.path().c_str(), fm.model, EXAMPLE_HEAD), MODEL_FILE_IS_DIRECTORY);
    // A folder that does not exist.
    EXPECT_EQ(save_model_file(dir.file("none/model").c_str(), fm.model, EXAMPLE_HEAD),
              MODEL_FILE_NO_FOLDER);
    // A device, which cannot hold a model.
    EXPECT_EQ(save_model_file("/dev/full", fm.model, EXAMPLE_HEAD), MODEL_FILE_NOT_PLAIN);
    // A file marked read-only.
    chmod(path.c_str(), 0444);
    EXPECT_EQ(save_model_file(path.c_str(), fm.model, EXAMPLE_HEAD), MODEL_FILE_READ_ONLY);
    EXPECT_EQ(slurp(path), old_text);
    chmod(path.c_str(), 0640);

    // A full disk, stood in for by a limit on the size of files this process
    // writes: the write fails (the signal the limit sends is ignored).
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ModelSaveStatus status = save_model_file(path.c_str(), fm.model, EXAMPLE_HEAD);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(status, MODEL_FILE_DISK_FULL);
    EXPECT_EQ(slurp(path), old_text);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"model.kmx"});

    // And then a save that works.
    EXPECT_EQ(save_model_file(path.c_str(), fm.model, EXAMPLE_HEAD), MODEL_FILE_SAVED);
    EXPECT_EQ(slurp(path), save_text(fm.model));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"model.kmx"});
}

TEST(ModelFile, SaveFollowsALinkAndLoadsBack)
{
    {
        // The longest name a file can have is saved too.
        ScratchDir dir;
        FileModel fm;
        std::string longest = dir.file(std::string(255, 'm').c_str());
        EXPECT_EQ(save_model_file(longest.c_str(), fm.model, EXAMPLE_HEAD), MODEL_FILE_SAVED);
        EXPECT_EQ(slurp(longest), save_text(fm.model));
    }
    ScratchDir dir;
    FileModel fm;
    build_rich(fm);
    std::string real = dir.file("real.kmx");
    std::string link = dir.file("link.kmx");
    spit(real, "old");
    ASSERT_EQ(symlink("real.kmx", link.c_str()), 0);
    EXPECT_EQ(save_model_file(link.c_str(), fm.model, EXAMPLE_HEAD), MODEL_FILE_SAVED);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(slurp(real), save_text(fm.model));
    FileModel back;
    ModelFileHead head = {{0, 0, 200, 200}, {0, 0, 200, 200}};
    ASSERT_EQ(load_model_file(link.c_str(), back.model, &head, file_open_regular), MODEL_FILE_READ);
    EXPECT_EQ(head.world.x, 150);
    EXPECT_EQ(names_of_particles(back.model.headParticle), (Names{"b", "a"}));
}

// The name of the file to load is switched, as fast as can be, between a
// model and a FIFO nobody writes: whatever the name holds at the moment of
// each load, the load reads the model or refuses the FIFO, and never waits
// in the FIFO's open (which a load that checked the name and then opened it
// did, between the two). A load caught in that open is let go by a writer
// that opens and closes the FIFO, and then reads an empty file.
TEST(ModelFile, ANameSwappedForAFifoIsRefusedNotWaitedOn)
{
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string model = dir.file("model.kmx"), fifo = dir.file("fifo");
    const std::string name = dir.file("name"), next = dir.file("next");
    spit(model, EXAMPLE);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(model.c_str(), name.c_str()), 0);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (unsigned i = 0; !done; ++i) {
            unlink(next.c_str());
            if (symlink(i % 2 ? fifo.c_str() : model.c_str(), next.c_str()) == 0)
                rename(next.c_str(), name.c_str());
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        }
    });
    int read = 0, refused = 0, other = 0;
    for (int i = 0; i < 20000; ++i) {
        FileModel fm;
        ModelFileHead head = {{0, 0, 200, 200}, {0, 0, 200, 200}};
        int status = load_model_file(name.c_str(), fm.model, &head, file_open_regular);
        (status == MODEL_FILE_READ ? read : status == MODEL_FILE_NOT_FOUND ? refused : other)++;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(other, 0) << "loads that opened the FIFO (" << read << " read, " << refused
                        << " refused)";
    EXPECT_GT(read, 0) << refused;
}
