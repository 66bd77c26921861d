/*
 * Holds a graph's texts and its two formulas, each compiled on demand. Setting a formula only
 * marks its program stale; the next code_y or code_x call compiles it, and later calls return the
 * same program until the text is set again.
 */
#include "model/graph.h"

#include "model/formtoken.h"
#include "model/modelutil.h"
#include "model/particle.h"

Graph::Graph(const char* name)
    : y(0), x(0), display(nullptr), next_graph(nullptr), graph_name(copy_text(name)),
      object_name(nullptr), graph_form_y(nullptr), graph_form_x(nullptr), y_stale(true),
      x_stale(true)
{}

Graph::~Graph()
{
    // Frees the four texts but neither display nor next_graph, so deleting one graph leaves the
    // rest of its list in place.
    delete[] graph_name;
    delete[] object_name;
    delete[] graph_form_y;
    delete[] graph_form_x;
}

void Graph::set_graph_name(const char* text)
{
    replace_text(graph_name, text);
}

void Graph::set_object_name(const char* text)
{
    replace_text(object_name, text);
}

void Graph::set_graph_form_y(const char* text)
{
    replace_text(graph_form_y, text);
    y_stale = true;
}

void Graph::set_graph_form_x(const char* text)
{
    replace_text(graph_form_x, text);
    x_stale = true;
}

const FormulaContext GRAPH_CONTEXT = {0, nullptr, nullptr, 1};

const FormulaCode& Graph::code_y()
{
    // The flag starts true, so a formula never set is compiled too, from a null text that compile
    // reads as empty.
    if (y_stale)
        y_code.compile(graph_form_y, GRAPH_CONTEXT);
    y_stale = false;
    return y_code;
}

const FormulaCode& Graph::code_x()
{
    if (x_stale)
        x_code.compile(graph_form_x, GRAPH_CONTEXT);
    x_stale = false;
    return x_code;
}

bool Graph::plots(const Particle& p) const
{
    return display && same_name(object_name, p.name);
}

GraphDisplay* display_named(Graph* from, const char* monitor_name)
{
    for (Graph* g = from; g; g = g->next_graph)
        if (g->display && same_name(g->display->getName(), monitor_name))
            return g->display;
    return nullptr;
}
