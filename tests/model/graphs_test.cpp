// The graph update, the field picture and the answers to closing monitor
// windows: which graphs are computed for which particles, what reaches the
// windows, the labels and a sink, the converter for "signal", the colours
// of the field picture, and windows compared by identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/headless.h"
#include "modeltest.h"

namespace {

struct Readout : ModelReadout {
    void setShowString(const char* text) override { shown.push_back(text); }
    void setShow(double value) override { values.push_back(value); }
    std::vector<std::string> shown;
    std::vector<double> values;
};

struct Sink : GraphPointSink {
    struct Point {
        std::string graph, particle;
        double x, y;
    };
    void graph_point(const Graph& g, const Particle& p, double x, double y) override
    {
        points.push_back({g.get_graph_name(), p.name, x, y});
    }
    std::vector<Point> points;
};

struct World : WorldDisplay {
    void setDisplayPoint(float* point3D, int col) override
    {
        ++count[col];
        EXPECT_EQ(point3D[3], 1.0f);
        if (point3D[0] > 0)
            ++positive_x;
    }
    int count[16] = {};
    int positive_x = 0;
};

int readings = 0;
int fake_reading()
{
    return 1000 + readings++;
}

const float RANGES[6] = {0, 100, 10, 0, 200, 10};

class Graphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        model.set_readouts(&lx, &ly);
        readings = 0;
    }
    HeadlessGraphDisplay* window(const char* name)
    {
        return static_cast<HeadlessGraphDisplay*>(
            maker.openGraphDisplay(name, 10, 10, 350, 350, RANGES));
    }
    Graph* graph(const char* name, const char* object, const char* y, const char* x,
                 GraphDisplay* d)
    {
        Graph* g = new Graph(name);
        if (object)
            g->set_object_name(object);
        g->set_graph_form_y(y);
        g->set_graph_form_x(x);
        g->display = d;
        model.add_graph(g);
        return g;
    }
    RecordingReporter reporter;
    Readout lx, ly;
    HeadlessDisplayMaker maker;
    PhysicsModel model;
};

} // namespace

// Particles in list order, and within each the graphs of its name in list
// order; a graph is computed once per particle of its name, in that
// particle's colour; graphs without a window, without an object or of a
// missing particle are passed over.
TEST_F(Graphs, EachGraphOncePerParticleOfItsName)
{
    Particle* first = add_body(model, "p", 1, {1, 0, 0}, {0, 0, 0});
    Particle* second = add_body(model, "p", 1, {2, 0, 0}, {0, 0, 0});
    Particle* other = add_body(model, "q", 1, {3, 0, 0}, {0, 0, 0});
    first->o_color = 4;
    second->o_color = 9;
    other->o_color = 11;
    HeadlessGraphDisplay* w = window("plot");
    graph("a", "p", "x*10", "t+1", w);
    graph("b", "q", "x", "2", w);
    Graph* no_window = graph("c", "p", "x", "x", nullptr);
    Graph* missing = graph("d", "nobody", "x", "x", w);
    missing->x = 7;
    graph("e", nullptr, "x", "x", w);
    ASSERT_TRUE(model.oneMoreStep()); // the evaluation state takes the positions
    Sink sink;
    ASSERT_TRUE(model.calcUpdateAllGraphs(&sink));
    ASSERT_EQ(sink.points.size(), 3u);
    // The list runs q, p (second), p (first); graphs b, a.
    EXPECT_EQ(sink.points[0].graph, "b");
    EXPECT_EQ(sink.points[0].particle, "q");
    EXPECT_EQ(sink.points[1].graph, "a");
    EXPECT_EQ(sink.points[1].y, 20.0);
    EXPECT_EQ(sink.points[2].y, 10.0);
    EXPECT_EQ(sink.points[2].x, 1.0);
    EXPECT_EQ(w->points, 3);
    EXPECT_EQ(w->last_color, 4);
    EXPECT_EQ(w->last_y, 10.0f);
    EXPECT_EQ(no_window->x, 0.0);
    EXPECT_EQ(missing->x, 7.0);
    EXPECT_TRUE(lx.values.empty()) << "the text option is off";
    w->send_text = 1;
    ASSERT_TRUE(model.calcUpdateAllGraphs());
    EXPECT_EQ(lx.values, (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(ly.values, (std::vector<double>{3, 20, 10}));
    EXPECT_TRUE(reporter.messages.empty());
}

// The converter is read only for a graph of a particle named "signal", once
// per such graph and particle; its reading is the plotted y.
TEST_F(Graphs, ConverterReadOnlyForTheParticleSignal)
{
    model.set_signal_source(fake_reading);
    HeadlessGraphDisplay* w = window("adc");
    graph("s", "signal", "0", "t", w);
    graph("n", "p", "5", "t", w);
    add_body(model, "p", 1, {0, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(model.calcUpdateAllGraphs());
    EXPECT_EQ(readings, 0) << "no particle signal: the converter is not read";
    add_body(model, "signal", 1, {0, 0, 0}, {0, 0, 0});
    Sink sink;
    ASSERT_TRUE(model.calcUpdateAllGraphs(&sink));
    EXPECT_EQ(readings, 1);
    ASSERT_EQ(sink.points.size(), 2u);
    EXPECT_EQ(sink.points[0].graph, "s");
    EXPECT_EQ(sink.points[0].y, 1000.0);
    EXPECT_EQ(sink.points[1].y, 5.0);
}

// An error stops and resets the model once, ends the update, and the graph
// keeps its last values.
TEST_F(Graphs, AFormulaErrorEndsTheUpdate)
{
    add_body(model, "p", 1, {0, 0, 0}, {0, 0, 0});
    HeadlessGraphDisplay* w = window("plot");
    Graph* bad = graph("bad", "p", "1", "1/0", w);
    bad->x = 3;
    bad->y = 4;
    model.simulation_stage = STAGE_RUNNING;
    EXPECT_FALSE(model.calcUpdateAllGraphs());
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{"run time error divide by zero"});
    EXPECT_EQ(bad->x, 3.0);
    EXPECT_EQ(bad->y, 4.0);
    EXPECT_EQ(w->points, 0);
}

// Right after a field has been evaluated on the particle, a graph of that
// particle sees no field: the field's quantity name is no variable of a
// graph, with either engine.
TEST_F(Graphs, GraphComputationStartsFromAClearContext)
{
    for (int engine = 0; engine < 2; ++engine) {
        RecordingReporter r;
        PhysicsModel m;
        m.set_reporter(&r);
        m.reference_reader = engine;
        // The field's quantity is not one of the graph's particle, which a
        // graph formula could read by its name.
        Particle* p = add_body(m, "p", 1, {0, 0, 0}, {0, 0, 0});
        Quantity kept("k", 5);
        Force* field = add_field(m, "k", "k", "0", "0");
        Graph* g = new Graph("g");
        g->set_object_name("p");
        g->set_graph_form_y("k");
        g->set_graph_form_x("t");
        m.add_graph(g);
        double value = 0;
        ASSERT_TRUE(m.evaluate_single(p, &kept, field, "k", &value)) << engine;
        EXPECT_EQ(value, 5.0) << "the field reads k";
        EXPECT_FALSE(m.calculate_graph(p, g)) << engine;
        EXPECT_EQ(r.messages, std::vector<std::string>{"unknown variable k"}) << engine;
    }
}

// The field picture: the first field in colour 14, the next in 13, on the
// 21 x 21 x 21 grid; a field that is zero everywhere draws nothing; one that
// acts only where x > 0 draws only there.
TEST_F(Graphs, FieldPictureColoursAndGrid)
{
    World world;
    model.set_world_display(&world);
    add_field(model, "mass", "0", "0", "0");
    add_field(model, "k", "u x", "0", "0");
    add_field(model, "mass", "0", "-9.81", "0");
    // The list runs: gravity-like (14), u x (13), zero (12).
    ASSERT_TRUE(model.field_view());
    EXPECT_EQ(world.count[14], 21 * 21 * 21);
    EXPECT_EQ(world.count[13], 10 * 21 * 21);
    EXPECT_EQ(world.count[12], 0);
    EXPECT_EQ(world.positive_x, 10 * 21 * 21 * 2);
    EXPECT_TRUE(reporter.messages.empty());
    // Colours go down to 2 and stay there.
    PhysicsModel many;
    World w2;
    many.set_world_display(&w2);
    for (int i = 0; i < 15; ++i)
        add_field(many, "q", "1", "0", "0");
    ASSERT_TRUE(many.field_view());
    EXPECT_EQ(w2.count[2], 3 * 21 * 21 * 21);
    EXPECT_EQ(w2.count[3], 21 * 21 * 21);
    // An error ends the picture with one message.
    add_field(model, "mass", "1/0", "0", "0");
    EXPECT_FALSE(model.field_view());
    EXPECT_EQ(reporter.messages.size(), 1u);
}

// A window closes on its delete button only when no graph shows in that
// very window. A graph moved to another window of the same name leaves the
// old one closable; the last graph taken off a window closes it.
TEST_F(Graphs, WindowsCloseByIdentity)
{
    HeadlessGraphDisplay* old_plot = window("plot");
    HeadlessGraphDisplay* new_plot = window("plot");
    Graph* a = graph("a", "p", "x", "t", old_plot);
    Graph* b = graph("b", "p", "y", "t", old_plot);
    model.handle_close_request(old_plot);
    EXPECT_EQ(old_plot->close_requests, 0);
    a->display = new_plot;
    b->display = new_plot;
    model.handle_close_request(old_plot);
    EXPECT_EQ(old_plot->close_requests, 1) << "no graph shows in it any more";
    model.handle_close_request(new_plot);
    EXPECT_EQ(new_plot->close_requests, 0);
    Graph* taken = model.take_graph("a");
    model.mntrwindel(taken);
    EXPECT_EQ(new_plot->close_requests, 0) << "b still shows in it";
    delete taken;
    taken = model.take_graph("b");
    model.mntrwindel(taken);
    EXPECT_EQ(new_plot->close_requests, 1);
    delete taken;
    Graph windowless("w");
    model.mntrwindel(&windowless);
    model.handle_close_request(nullptr);
}
