// A formula error names the formula it was met in: the field's, force's or
// graph's name and which of its formulas (x, y, z, f(x), f(y)), for every
// kind of error, with the compiled forms, the reference reader and the
// parallel pair scan alike. Errors that come from no formula name none.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/pairscan.h"
#include "modeltest.h"

namespace {

using Place = RecordingReporter::Place;

// A formula that raises each error the texts can raise, in a field or graph
// (single) and in a force (pair).
struct Fault {
    const char* single;
    const char* pair;
    const char* message;
};
const std::string LONG_WORD(180, 'w');
const Fault FAULTS[] = {
    {"x+", "x1+", "syntax error"},
    {"(x", "(x1", "unbalanced parentheses"},
    {"", "", "no expression present"},
    {"1/(x-x)", "1/(x1-x1)", "run time error divide by zero"},
    {"spin", "spin", "unknown variable spin"},
    {LONG_WORD.c_str(), LONG_WORD.c_str(), "word too long in formula"},
};

// Two bodies sharing "mass", one field "drag", one force "spring" and one
// graph "energy", all harmless but the formula under test.
struct Lab {
    RecordingReporter reporter;
    PhysicsModel model;
    Force* drag;
    Force* spring;
    Graph* energy;
    explicit Lab(int engine)
    {
        model.set_reporter(&reporter);
        model.reference_reader = engine;
        add_body(model, "a", 1.0, {1, 0, 0}, {0, 1, 0});
        add_body(model, "b", 2.0, {-1, 0, 0}, {0, -1, 0});
        drag = new Force("drag", "mass", "0", "0", "0");
        model.add_field(drag);
        spring = new Force("spring", "mass", "0", "0", "0");
        model.add_force(spring);
        energy = new Graph("energy");
        energy->set_object_name("a");
        energy->set_graph_form_y("t");
        energy->set_graph_form_x("t");
        model.add_graph(energy);
    }
    void set(Force* owner, int axis, const char* text)
    {
        if (axis == 0)
            owner->setFx(text);
        else if (axis == 1)
            owner->setFy(text);
        else
            owner->setFz(text);
    }
    // One step after the preparation, then the graph computed for "a".
    bool step_and_graph()
    {
        model.reset();
        model.simulation_stage = STAGE_RUNNING;
        if (!model.oneMoreStep() || !model.oneMoreStep())
            return false;
        double v;
        return model.evaluate_graph_y(model.find_particle("a"), energy, &v) &&
               model.evaluate_graph_x(model.find_particle("a"), energy, &v);
    }
};

void expect_one_place(const Lab& lab, const Place& expected, const char* message,
                      const std::string& what)
{
    ASSERT_EQ(lab.reporter.messages.size(), 1u) << what;
    EXPECT_EQ(lab.reporter.messages[0], message) << what;
    ASSERT_EQ(lab.reporter.places.size(), 1u) << what;
    EXPECT_EQ(lab.reporter.places[0], expected) << what;
    EXPECT_EQ(lab.reporter.titles[0], "Error") << what;
}

} // namespace

TEST(ErrorPlace, EveryErrorNamesItsFieldAndComponent)
{
    for (int engine = 0; engine < 2; ++engine)
        for (const Fault& fault : FAULTS)
            for (int axis = 0; axis < 3; ++axis) {
                Lab lab(engine);
                lab.set(lab.drag, axis, fault.single);
                EXPECT_FALSE(lab.step_and_graph());
                expect_one_place(lab, {OWNER_FIELD, "drag", static_cast<FormulaComponent>(axis)},
                                 fault.message,
                                 fault.message + std::string(" engine ") + std::to_string(engine) +
                                     " axis " + std::to_string(axis));
            }
}

TEST(ErrorPlace, EveryErrorNamesItsForceAndComponent)
{
    for (int engine = 0; engine < 2; ++engine)
        for (const Fault& fault : FAULTS)
            for (int axis = 0; axis < 3; ++axis) {
                Lab lab(engine);
                lab.set(lab.spring, axis, fault.pair);
                EXPECT_FALSE(lab.step_and_graph());
                expect_one_place(lab, {OWNER_FORCE, "spring", static_cast<FormulaComponent>(axis)},
                                 fault.message,
                                 fault.message + std::string(" engine ") + std::to_string(engine) +
                                     " axis " + std::to_string(axis));
            }
}

TEST(ErrorPlace, EveryErrorNamesItsGraphFormula)
{
    for (int engine = 0; engine < 2; ++engine)
        for (const Fault& fault : FAULTS)
            for (int formula = 0; formula < 2; ++formula) {
                Lab lab(engine);
                if (formula)
                    lab.energy->set_graph_form_x(fault.single);
                else
                    lab.energy->set_graph_form_y(fault.single);
                EXPECT_FALSE(lab.step_and_graph());
                expect_one_place(
                    lab, {OWNER_GRAPH, "energy", formula ? COMPONENT_GRAPH_X : COMPONENT_GRAPH_Y},
                    fault.message,
                    fault.message + std::string(" engine ") + std::to_string(engine) + " formula " +
                        std::to_string(formula));
            }
}

// A pair quantity's name too long to be formed is met only in a force.
TEST(ErrorPlace, OverlongQuantityNameNamesTheForce)
{
    for (int engine = 0; engine < 2; ++engine) {
        Lab lab(engine);
        std::string name(79, 'q');
        for (Particle* p = lab.model.headParticle; p; p = p->nextParticle)
            p->add_quantity(new Quantity(name.c_str(), 1));
        lab.model.add_force(new Force("tie", name.c_str(), "0", "0", "other1"));
        EXPECT_FALSE(lab.step_and_graph());
        expect_one_place(lab, {OWNER_FORCE, "tie", COMPONENT_Z}, "quantity name too long",
                         "engine " + std::to_string(engine));
    }
}

// The field picture evaluates the fields on a probe: its errors name the
// field and component too.
TEST(ErrorPlace, FieldPictureNamesTheField)
{
    struct NoDisplay : WorldDisplay {
        void setDisplayPoint(float*, int) override {}
    } display;
    for (int engine = 0; engine < 2; ++engine) {
        Lab lab(engine);
        lab.model.set_world_display(&display);
        lab.drag->setFz("1/(y-y)");
        EXPECT_EQ(lab.model.field_view(), 0);
        expect_one_place(lab, {OWNER_FIELD, "drag", COMPONENT_Z}, "run time error divide by zero",
                         "engine " + std::to_string(engine));
    }
}

// With every pair scan on the engine's threads the failing match's force
// and component are named as the serial scan names them.
TEST(ErrorPlace, ParallelPairScanNamesTheForce)
{
    for (int parallel = 0; parallel < 2; ++parallel) {
        Lab lab(0);
        lab.model.engine().set_threads(4);
        lab.model.engine().set_gate(false);
        lab.model.engine().set_min_pairs(parallel ? 1 : std::numeric_limits<int>::max());
        for (int i = 0; i < 6; ++i)
            add_body(lab.model, "extra", 1.0, {double(i), 2, 0}, {0, 0, 0});
        lab.spring->setFy("1/(x2-x2)");
        EXPECT_FALSE(lab.step_and_graph());
        expect_one_place(lab, {OWNER_FORCE, "spring", COMPONENT_Y}, "run time error divide by zero",
                         "parallel " + std::to_string(parallel));
    }
}

// The adaptive method's own refusals come from no formula.
TEST(ErrorPlace, AdaptiveRefusalsNameNoFormula)
{
    Lab lab(0);
    lab.model.integration_method = METHOD_ADAPTIVE;
    lab.model.e = 0;
    EXPECT_FALSE(lab.step_and_graph());
    ASSERT_EQ(lab.reporter.messages.size(), 1u);
    EXPECT_EQ(lab.reporter.messages[0], "tolerance must be above 0");
    EXPECT_TRUE(lab.reporter.places.empty());
}

// A step that cannot move the time on is no formula's error, even right
// after a graph's formula was read and with no field or force read since.
TEST(ErrorPlace, AStepThatCannotAdvanceNamesNoFormula)
{
    RecordingReporter reporter;
    PhysicsModel model;
    model.set_reporter(&reporter);
    Particle* p = add_body(model, "a", 1.0, {1, 0, 0}, {0, 1, 0});
    Graph* g = new Graph("energy");
    g->set_object_name("a");
    g->set_graph_form_y("t");
    g->set_graph_form_x("t");
    model.add_graph(g);
    model.resetdt = 1e-20;
    model.start_run();
    ASSERT_TRUE(model.oneMoreStep()) << "the preparation";
    ASSERT_TRUE(model.calculate_graph(p, g));
    model.time_counter = 1e6;
    EXPECT_FALSE(model.oneMoreStep());
    EXPECT_EQ(reporter.messages, std::vector<std::string>{"step cannot advance the time"});
    EXPECT_TRUE(reporter.places.empty());
}
