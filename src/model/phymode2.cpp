// The model file from the numerical settings on: the settings, the forces,
// the fields, the graphs with their monitor windows and the particles with
// their quantities, each section ended by its marker word. Every element
// read is put at the head of its list, so every list is written from its
// tail: a file read and written again keeps its order and its bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "model/modelfile.h"
#include "model/modelutil.h"
#include "model/phymodel.h"

namespace {

// Reads one text item into a setter; at the end of the file the text keeps
// what it had.
template <class Setter>
void read_text(std::FILE* file, Setter set)
{
    std::string word;
    if (read_model_word(file, &word))
        set(decode_model_text(word).c_str());
}

// A section's next element name, or false at its marker or the end of the
// file. Markers are compared before decoding: an encoded text equal to a
// marker is an element's name.
bool next_name(std::FILE* file, const char* end_marker, std::string* name,
               std::string* raw = nullptr)
{
    std::string word;
    if (!read_model_word(file, &word) || (end_marker && word == end_marker))
        return false;
    *name = decode_model_text(word);
    if (raw)
        *raw = word;
    return true;
}

void write_force(std::FILE* file, const Force* force)
{
    write_model_text(file, force->get_name());
    write_model_text(file, force->get_quantity());
    write_model_text(file, force->get_x_form());
    write_model_text(file, force->get_y_form());
    write_model_text(file, force->get_z_form());
}

// A list's elements from its tail to its head: the order in which the
// reader, which pushes each element to the head, must meet them to rebuild
// the list as it is.
template <class T, T* T::*Link>
std::vector<T*> tail_first(T* head)
{
    std::vector<T*> elements;
    for (T* e = head; e; e = e->*Link)
        elements.push_back(e);
    return std::vector<T*>(elements.rbegin(), elements.rend());
}

// The settings in the order check_numeric_settings takes them, with the
// values a new model has.
struct SettingDefault {
    double PhysicsModel::*field;
    double value;
};
const SettingDefault SETTING_DEFAULTS[] = {
    {&PhysicsModel::resetdt, DEFAULT_RESETDT},
    {&PhysicsModel::dt_max, DEFAULT_DT_MAX},
    {&PhysicsModel::e, DEFAULT_TOLERANCE},
    {&PhysicsModel::strobeinterval, DEFAULT_STROBEINTERVAL},
};
static_assert(sizeof SETTING_DEFAULTS / sizeof SETTING_DEFAULTS[0] == 4,
              "check_numeric_settings takes four settings");

// The monitor window a graph gets when its record ends early.
const WindowPlace MONITOR_PLACE = {10, 10, 350, 350};
// A monitor's ranges when it is made: xmin, xmax, xdivisions, ymin, ymax,
// ydivisions.
const float MONITOR_RANGES[6] = {0, 100, 10, 0, 200, 10};

} // namespace

void PhysicsModel::save(FILE* name)
{
    std::fprintf(name, "%d\n", strobeflag);
    std::fprintf(name, "%le\n", strobeinterval);
    std::fprintf(name, "%d\n", integration_method);
    std::fprintf(name, "%le\n", resetdt);
    std::fprintf(name, "%le\n", dt_max);
    std::fprintf(name, "%le\n", e);
    save_stop_condition(name);
    for (Force* force : tail_first<Force, &Force::next_force>(headForce))
        write_force(name, force);
    std::fprintf(name, "%s\n", FIELD_SECTION);
    for (Force* field : tail_first<Force, &Force::next_force>(headField))
        write_force(name, field);
    std::fprintf(name, "%s\n", GRAPH_SECTION);
    for (Graph* g : tail_first<Graph, &Graph::next_graph>(headGraph))
        save_graph(name, g);
    std::fprintf(name, "%s\n", SYSTEM_SECTION);
    for (Particle* p : tail_first<Particle, &Particle::nextParticle>(headParticle))
        save_particle(name, p);
}

// Written only when there is one, so that a model without it keeps its
// bytes: a force record named and acting through STOP_CONDITION, the
// condition as its x formula.
void PhysicsModel::save_stop_condition(FILE* file)
{
    if (stop_text.empty())
        return;
    std::fprintf(file, "%s\n", STOP_CONDITION);
    std::fprintf(file, "%s\n", STOP_CONDITION);
    write_model_text(file, stop_text.c_str());
    write_model_text(file, "0");
    write_model_text(file, "0");
}

// A graph without a window has no monitor to name and is left out.
void PhysicsModel::save_graph(FILE* file, Graph* g)
{
    GraphDisplay* d = g->display;
    if (!d)
        return;
    write_model_text(file, g->get_graph_name());
    write_model_text(file, g->get_object_name());
    write_model_text(file, g->get_graph_form_y());
    write_model_text(file, g->get_graph_form_x());
    write_model_text(file, d->getName());
    GraphPlace place = d->place();
    std::fprintf(file, "%d\n", place.height);
    std::fprintf(file, "%d\n", place.width);
    std::fprintf(file, "%d\n", place.x);
    std::fprintf(file, "%d\n", place.y);
    for (float v : place.ranges)
        write_model_float(file, v);
}

void PhysicsModel::save_particle(FILE* file, Particle* p)
{
    write_model_text(file, p->name);
    std::fprintf(file, "%le\n", p->v_scale);
    std::fprintf(file, "%le\n", p->f_scale);
    std::fprintf(file, "%d\n", p->o_color);
    std::fprintf(file, "%le\n", p->m);
    for (double v : {p->resetx, p->resety, p->resetz, p->resetvx, p->resetvy, p->resetvz})
        std::fprintf(file, "%le\n", v);
    for (Quantity* q : tail_first<Quantity, &Quantity::nextQuantity>(p->qp)) {
        write_model_text(file, q->name);
        std::fprintf(file, "%le\n", q->value);
    }
    std::fprintf(file, "%s\n", NEW_OBJECT);
}

void PhysicsModel::load(FILE* name)
{
    time_counter = 0;
    simulation_stage = STAGE_STOPPED;
    load_settings(name);
    set_stop_condition(nullptr);
    clear_forces();
    load_forces(name, headForce, FIELD_SECTION);
    clear_fields();
    load_forces(name, headField, GRAPH_SECTION);
    load_graphs(name);
    load_particles(name);
    scan_engine.lists_changed();
}

// A setting the engine could not run with is replaced by its default, with
// a report; the rest of the file loads all the same.
void PhysicsModel::load_settings(FILE* file)
{
    read_model_int(file, &strobeflag);
    read_model_double(file, &strobeinterval);
    read_model_int(file, &integration_method);
    read_model_double(file, &resetdt);
    read_model_double(file, &dt_max);
    read_model_double(file, &e);
    const char* message = check_numeric_settings(resetdt, dt_max, e, strobeinterval);
    if (!message)
        return;
    // Each setting is checked alone, the others at their defaults.
    const int n = sizeof SETTING_DEFAULTS / sizeof SETTING_DEFAULTS[0];
    for (int i = 0; i < n; ++i) {
        double v[n];
        for (int k = 0; k < n; ++k)
            v[k] = k == i ? this->*SETTING_DEFAULTS[k].field : SETTING_DEFAULTS[k].value;
        if (check_numeric_settings(v[0], v[1], v[2], v[3]))
            this->*SETTING_DEFAULTS[i].field = SETTING_DEFAULTS[i].value;
    }
    reporter->report("Error", message);
}

// Five texts per force or field; a force created here starts with a single
// blank as its quantity and formulas, which a text cut off by the end of the
// file leaves in place.
void PhysicsModel::load_forces(FILE* file, Force*& head, const char* end_marker)
{
    std::string force_name, raw;
    while (next_name(file, end_marker, &force_name, &raw)) {
        if (&head == &headForce && load_stop_condition(file, raw))
            continue;
        Force* force = new Force(force_name.c_str(), " ", " ", " ", " ");
        list_push_front<Force, &Force::next_force>(head, force);
        read_text(file, [force](const char* t) { force->setQuantity(t); });
        read_text(file, [force](const char* t) { force->setFx(t); });
        read_text(file, [force](const char* t) { force->setFy(t); });
        read_text(file, [force](const char* t) { force->setFz(t); });
    }
}

// The stop condition's record, after its name: the raw marker (the writer
// encodes a force's own name that equals it), then the marker as its
// quantity; the condition, and two words that are read over. False, with
// nothing read, for any other force.
bool PhysicsModel::load_stop_condition(FILE* file, const std::string& name_word)
{
    if (name_word != STOP_CONDITION)
        return false;
    std::string quantity, condition, skipped;
    read_model_word(file, &quantity);
    if (read_model_word(file, &condition))
        set_stop_condition(decode_model_text(condition).c_str());
    read_model_word(file, &skipped);
    read_model_word(file, &skipped);
    return true;
}

// The old graphs go first, each window closed when its last graph is gone;
// then each record makes a graph, which shares the window of an earlier
// graph of the file naming the same monitor, or gets a window of its own.
void PhysicsModel::load_graphs(FILE* file)
{
    while (headGraph) {
        Graph* g = headGraph;
        headGraph = g->next_graph;
        g->next_graph = nullptr;
        mntrwindel(g);
        delete g;
    }
    std::string graph_name;
    while (next_name(file, SYSTEM_SECTION, &graph_name)) {
        Graph* g = new Graph(graph_name.c_str());
        add_graph(g);
        read_text(file, [g](const char* t) { g->set_object_name(t); });
        read_text(file, [g](const char* t) { g->set_graph_form_y(t); });
        read_text(file, [g](const char* t) { g->set_graph_form_x(t); });
        std::string word;
        if (read_model_word(file, &word))
            load_graph_window(file, g, decode_model_text(word).c_str());
    }
}

void PhysicsModel::load_graph_window(FILE* file, Graph* g, const char* monitor_name)
{
    GraphDisplay* shared = display_named(g->next_graph, monitor_name);
    WindowPlace place = MONITOR_PLACE;
    float ranges[6];
    for (int i = 0; i < 6; ++i)
        ranges[i] = MONITOR_RANGES[i];
    read_model_int(file, &place.height);
    read_model_int(file, &place.width);
    read_model_int(file, &place.x);
    read_model_int(file, &place.y);
    for (float& r : ranges)
        read_model_float(file, &r);
    if (shared) {
        g->display = shared;
        return;
    }
    keep_window_on_screen(&place);
    if (display_maker)
        g->display = display_maker->openGraphDisplay(monitor_name, place.x, place.y, place.width,
                                                     place.height, ranges);
}

void PhysicsModel::load_particles(FILE* file)
{
    clear_particles();
    std::string particle_name;
    while (next_name(file, nullptr, &particle_name)) {
        Particle* p = new Particle(particle_name.c_str());
        list_push_front<Particle, &Particle::nextParticle>(headParticle, p);
        read_model_double(file, &p->v_scale);
        read_model_double(file, &p->f_scale);
        read_model_int(file, &p->o_color);
        read_model_double(file, &p->m);
        for (double* v :
             {&p->resetx, &p->resety, &p->resetz, &p->resetvx, &p->resetvy, &p->resetvz})
            read_model_double(file, v);
        std::string quantity_name;
        while (next_name(file, NEW_OBJECT, &quantity_name)) {
            Quantity* q = new Quantity(quantity_name.c_str(), 1.0);
            list_push_front<Quantity, &Quantity::nextQuantity>(p->qp, q);
            read_model_double(file, &q->value);
        }
    }
}
