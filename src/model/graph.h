// Graph: one formula plotted against another for a particle named by the
// graph, shown in a monitor window.
#pragma once

#include "model/formcode.h"

class Particle;

// What a graph's formulas are compiled for: one particle, no field. The
// model's stop condition reads the same variables.
extern const FormulaContext GRAPH_CONTEXT;

// What a model file keeps of a graph's window: its top-left corner and its
// size (the normal ones, whatever the window shows now), and its monitor's
// ranges.
struct GraphPlace {
    int x, y;
    int width, height;
    float ranges[6]; // xmin, xmax, xdivisions, ymin, ymax, ydivisions
};

// Where the graph update sends a graph's points: all the plotter needs.
class PlotSink {
public:
    virtual ~PlotSink() {}
    // Adds one plotted point in the given colour.
    virtual void setMonitorPoint(float x, float y, int color) = 0;
    // Non-zero when the window wants the latest values shown as text.
    virtual int sendText() = 0;
};

// The monitor window that shows a graph, as the model knows it: a plot sink
// with a name, a place that saving reads, and a way to ask that it close.
// The window system's monitor window implements it; the model never owns
// one, and several graphs may share one.
class GraphDisplay : public PlotSink {
public:
    // The name of the window's monitor, also the window's title.
    virtual const char* getName() = 0;
    virtual GraphPlace place() = 0;
    // Asks the window system to close the window; it goes on a later pass,
    // after the caller has returned.
    virtual void requestClose() = 0;
};

// Opens the monitor windows of graphs read from a model file. The main
// window installs one; the window it opens belongs to the window system.
class GraphDisplayMaker {
public:
    virtual ~GraphDisplayMaker() {}
    // A new monitor window at (x, y), width x height, titled `name`, whose
    // monitor is named `name` and has the ranges xmin, xmax, xdivisions,
    // ymin, ymax, ydivisions (in that order in `ranges`), already painted.
    virtual GraphDisplay* openGraphDisplay(const char* name, int x, int y, int width, int height,
                                           const float ranges[6]) = 0;
};

class Graph {
public:
    // Keeps its own copy of `name`; the object name and both formulas start
    // null.
    explicit Graph(const char* name);
    // Releases the texts; leaves `display` alone.
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Each releases the old text (null is allowed) and stores a copy. The
    // formulas change only here, so anything derived from them can be rebuilt.
    void set_graph_name(const char* text);
    void set_object_name(const char* text);
    void set_graph_form_y(const char* text);
    void set_graph_form_x(const char* text);

    // The stored texts (not copies), null until set.
    char* get_graph_name() const { return graph_name; }
    char* get_object_name() const { return object_name; }
    char* get_graph_form_y() const { return graph_form_y; }
    char* get_graph_form_x() const { return graph_form_x; }

    // Whether the graph update plots this graph for p: the graph has a window
    // and names p exactly.
    bool plots(const Particle& p) const;

    // The compiled forms of the y and x formulas, for the single-particle
    // context with no field; compiled at the first use after a text changed.
    const FormulaCode& code_y();
    const FormulaCode& code_x();

    double y;              // last value of the y formula
    double x;              // last value of the x formula
    GraphDisplay* display; // the window that shows the plot; not owned
    Graph* next_graph;     // next graph; null at the end

private:
    char* graph_name;
    char* object_name; // the particle whose variables the formulas read
    char* graph_form_y;
    char* graph_form_x;
    FormulaCode y_code, x_code;
    bool y_stale, x_stale; // the text changed since the code was compiled
};

// The window of the first graph, from `from` along the list, whose monitor
// bears that name; null when none does.
GraphDisplay* display_named(Graph* from, const char* monitor_name);
