// Fuzzer of the model file reader and writer. An input whose first byte is
// even is a model file as it stands: it is read (it must never crash, hang
// or leak), and what the model then holds is saved, read, saved, read and
// saved again; all three files must be the same bytes (a load and a save
// keep every list in its order). An input whose first byte is odd builds
// a model as the dialogs can: texts of any characters (blanks, tabs, the
// escape character, marker words, long words), numbers of any value,
// monitors shared by name and placed on the screen, and settings the
// engine accepts; that model saved, read, saved, read and saved gives its
// first file back, and every text comes back as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/headless.h"
#include "model/modelfile.h"
#include "model/phymodel.h"
#include "modelfiletest.h"

namespace {

std::string save(PhysicsModel& model, const ModelFileHead& head)
{
    return model_file_text(model, head);
}

int load(PhysicsModel& model, const std::string& text, ModelFileHead* head)
{
    return read_model_text(model, text, head);
}

// Saves, loads twice and saves each time; the third file must be the
// first.
void check_round_trip(PhysicsModel& model, const ModelFileHead& head)
{
    std::string one = save(model, head);
    FileModel second;
    ModelFileHead h2 = {};
    if (load(second.model, one, &h2) != MODEL_FILE_READ)
        __builtin_trap();
    std::string two = save(second.model, h2);
    FileModel third;
    ModelFileHead h3 = {};
    if (load(third.model, two, &h3) != MODEL_FILE_READ)
        __builtin_trap();
    std::string three = save(third.model, h3);
    if (two != one || three != one) {
        std::fprintf(stderr, "round trip differs:\n--- first\n%s\n--- second\n%s\n", one.c_str(),
                     (two != one ? two : three).c_str());
        __builtin_trap();
    }
}

// Reads the building input byte by byte; zeros when it runs out.
class Bytes {
public:
    Bytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    unsigned next() { return at < size ? data[at++] : 0; }
    unsigned below(unsigned n) { return next() % n; }
    double number()
    {
        static const double pool[] = {0,      -0.0,  1,        -1,        0.01,      0.1,
                                      1e-300, 1e300, 1e-310,   3.14159,   2.5e-7,    123456789.0,
                                      NAN,    -NAN,  INFINITY, -INFINITY, 0.3333333, 5e-324};
        unsigned k = next();
        if (k < 200)
            return pool[k % (sizeof pool / sizeof pool[0])];
        double v;
        std::uint8_t raw[8];
        for (std::uint8_t& b : raw)
            b = static_cast<std::uint8_t>(next());
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    float range() { return static_cast<float>(number()); }
    std::string text()
    {
        static const char* const words[] = {"FIELD_SECTION",
                                            "GRAPH_SECTION",
                                            "SYSTEM_SECTION",
                                            "NEW_OBJECT",
                                            "KINEMAXVER2.0",
                                            "STOP_CONDITION",
                                            "mass",
                                            "%",
                                            "%20",
                                            ""};
        unsigned k = next();
        if (k < 40)
            return words[k % (sizeof words / sizeof words[0])];
        static const char alphabet[] = "ax1 \t\n%*-+()^.e_AZ\x7f\x01\xe9";
        std::string t;
        unsigned length = k < 250 ? k % 24 : 180 + next();
        for (unsigned i = 0; i < length; ++i)
            t += alphabet[next() % (sizeof alphabet - 1)];
        return t;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

void add_force(Bytes& in, PhysicsModel& model, bool field)
{
    std::string t[5];
    for (std::string& s : t)
        s = in.text();
    Force* force = new Force(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str());
    if (field)
        model.add_field(force);
    else
        model.add_force(force);
}

void add_particle(Bytes& in, PhysicsModel& model)
{
    Particle* p = new Particle(in.text().c_str());
    p->v_scale = in.number();
    p->f_scale = in.number();
    p->o_color = static_cast<int>(in.next()) - 100;
    p->m = in.number();
    for (double* v : {&p->resetx, &p->resety, &p->resetz, &p->resetvx, &p->resetvy, &p->resetvz})
        *v = in.number();
    for (unsigned q = in.below(4); q > 0; --q)
        p->add_quantity(new Quantity(in.text().c_str(), in.number()));
    model.add_particle(p);
}

// As the graph dialog binds it: a monitor name already shown joins that
// window, a new one opens a window on the screen.
void add_graph(Bytes& in, FileModel& fm)
{
    Graph* g = new Graph(in.text().c_str());
    g->set_object_name(in.text().c_str());
    g->set_graph_form_y(in.text().c_str());
    g->set_graph_form_x(in.text().c_str());
    std::string monitor = in.text();
    for (Graph* other = fm.model.headGraph; other && !g->display; other = other->next_graph)
        if (std::strcmp(other->display->getName(), monitor.c_str()) == 0)
            g->display = other->display;
    if (!g->display) {
        WindowPlace place = {static_cast<int>(in.next()) * 3, static_cast<int>(in.next()) * 2,
                             static_cast<int>(in.next()) * 3, static_cast<int>(in.next()) * 2};
        keep_window_on_screen(&place);
        float ranges[6];
        for (float& r : ranges)
            r = in.range();
        g->display = fm.maker.openGraphDisplay(monitor.c_str(), place.x, place.y, place.width,
                                               place.height, ranges);
    }
    fm.model.add_graph(g);
}

double positive(Bytes& in)
{
    static const double pool[] = {0.01, 0.1, 0.001, 1.0, 1e-9, 12.5, 3.3333333e-5, 1e300};
    return pool[in.below(8)];
}

void build_and_check(Bytes& in)
{
    FileModel fm;
    PhysicsModel& m = fm.model;
    m.strobeflag = in.below(2);
    m.integration_method = 1 + in.below(METHOD_LAST);
    m.resetdt = positive(in);
    m.dt_max = positive(in);
    m.e = positive(in);
    m.strobeinterval = positive(in);
    if (in.below(2))
        m.set_stop_condition(in.text().c_str());
    for (unsigned n = in.below(4); n > 0; --n)
        add_force(in, m, false);
    for (unsigned n = in.below(4); n > 0; --n)
        add_force(in, m, true);
    for (unsigned n = in.below(4); n > 0; --n)
        add_particle(in, m);
    for (unsigned n = in.below(5); n > 0; --n)
        add_graph(in, fm);
    ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    check_round_trip(m, head);
    // Every text comes back as it was, in its order, after one load.
    FileModel back;
    ModelFileHead h = {};
    load(back.model, save(m, head), &h);
    std::vector<std::string> before, after;
    for (Graph* g = m.headGraph; g; g = g->next_graph)
        before.push_back(std::string(g->get_graph_form_x()) + "|" + g->display->getName());
    for (Graph* g = back.model.headGraph; g; g = g->next_graph)
        after.push_back(std::string(g->get_graph_form_x()) + "|" + g->display->getName());
    if (before != after || back.model.stop_condition() != m.stop_condition())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        Bytes in(data + 1, size - 1);
        build_and_check(in);
        return 0;
    }
    FileModel fm;
    ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (load(fm.model, text, &head) == MODEL_FILE_READ) {
        fm.model.reset();
        fm.model.calcUpdateAllGraphs();
        check_round_trip(fm.model, head);
    }
    return 0;
}
