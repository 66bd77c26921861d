// The stop condition: the instant found inside the step against closed
// forms, the state and the run state it leaves, which particle stopped the
// run, going on and starting again, errors, a condition that never holds
// changing no bit, and the condition in the model file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modelfiletest.h"
#include "modeltest.h"

namespace {

const double G = 9.81;
// The instant is sought to 1e-12 of the step; the closed forms are met to
// that relative to the time, with room for the rounding of the steps.
const double TIME_TOLERANCE = 1e-12;

// A ball thrown from the ground, (vx, vy) = (5, 10), under -9.81 * mass.
Particle* add_projectile(PhysicsModel& model, const char* name, double vy)
{
    Particle* ball = add_body(model, name, 1, {0, 0, 0}, {5, vy, 0});
    return ball;
}

class StopCondition : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.set_reporter(&reporter);
        add_field(model, "mass", "0", "-9.81*mass", "0");
    }
    // Starts again (as RESET does) and runs until the condition stops the
    // run or `steps` calls have passed; the number of the call that stopped
    // it (0 is the preparation).
    int run_to_stop(int steps)
    {
        model.restart_run();
        for (int i = 0; i < steps; ++i) {
            if (!model.oneMoreStep())
                return -1;
            if (model.stop_event)
                return i;
        }
        return steps;
    }
    RecordingReporter reporter;
    PhysicsModel model;
};

} // namespace

// "y" stops the ball on the ground at 2 vy / g, "vy" at the top at vy / g,
// on every method that is exact for a constant acceleration; the state is
// the one of that instant.
TEST_F(StopCondition, FoundInsideTheStepOnTheClosedForm)
{
    const int methods[] = {METHOD_RUNGE_KUTTA, METHOD_MODIFIED_EULER, METHOD_VERLET,
                           METHOD_ADAPTIVE};
    const struct {
        const char* condition;
        double time; // for vy = 10
    } cases[] = {{"y", 2 * 10 / G}, {"vy", 10 / G}};
    Particle* ball = add_projectile(model, "ball", 10);
    for (int method : methods)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(method) + " " + c.condition);
            model.integration_method = method;
            model.set_stop_condition(c.condition);
            ASSERT_LT(run_to_stop(100000), 100000);
            EXPECT_EQ(model.simulation_stage, STAGE_PAUSED);
            EXPECT_EQ(model.stop_particle, "ball");
            EXPECT_EQ(model.stop_time, model.time_counter);
            EXPECT_NEAR(model.time_counter, c.time, TIME_TOLERANCE * c.time);
            double t = model.time_counter;
            EXPECT_NEAR(ball->x, 5 * t, 1e-12 * 5 * t);
            EXPECT_NEAR(ball->vy, 10 - G * t, 1e-12 * 10);
            double top = 10 * 10 / (2 * G);
            EXPECT_NEAR(ball->y, 10 * t - G / 2 * t * t, 1e-12 * top);
            // The condition holds at the instant: 0 or just below.
            double at = c.condition[0] == 'y' ? ball->y : ball->vy;
            EXPECT_LE(at, 0.0);
            EXPECT_EQ(ball->ytemp, ball->y); // the invariant between steps
            EXPECT_EQ(model.timetemp, model.time_counter);
            if (method != METHOD_ADAPTIVE) { // which goes on with its own step
                EXPECT_EQ(model.dt, model.resetdt);
            }
        }
    EXPECT_TRUE(reporter.messages.empty());
}

// Euler and Euler-Cromer are not exact here; their instant is still the
// crossing of their own steps: a step that much shorter leaves the ball
// above the ground.
TEST_F(StopCondition, FirstOrderMethodsStopAtTheirOwnCrossing)
{
    Particle* ball = add_projectile(model, "ball", 10);
    model.set_stop_condition("y");
    for (int method : {METHOD_EULER, METHOD_CROMER}) {
        SCOPED_TRACE(method);
        model.integration_method = method;
        int steps = run_to_stop(100000);
        ASSERT_LT(steps, 100000);
        double t = model.time_counter;
        double start = (steps - 1) * model.resetdt; // the steps before this one
        EXPECT_GT(t, start - 1e-9);
        EXPECT_LE(t, start + model.resetdt + 1e-9);
        EXPECT_LE(ball->y, 0.0);
        EXPECT_GT(ball->y, -1e-10);
    }
}

// RUN goes on from the instant (the ball falls on below the ground and the
// condition, already met, does not stop it again); RESET starts again and
// the condition stops the run at the same instant.
TEST_F(StopCondition, RunGoesOnResetStartsAgain)
{
    Particle* ball = add_projectile(model, "ball", 10);
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.set_stop_condition("y");
    ASSERT_LT(run_to_stop(1000), 1000);
    double t = model.time_counter;
    double y = ball->y;
    model.start_run();
    EXPECT_EQ(model.simulation_stage, STAGE_RUNNING);
    EXPECT_EQ(model.time_counter, t);
    ASSERT_TRUE(run_steps(model, 100));
    EXPECT_EQ(model.stop_event, 0);
    EXPECT_EQ(model.simulation_stage, STAGE_RUNNING);
    EXPECT_NEAR(model.time_counter, t + 100 * 0.01, 1e-9);
    EXPECT_LT(ball->y, y);
    model.restart_run();
    EXPECT_EQ(model.time_counter, 0.0);
    int steps = 0;
    while (!model.stop_event && steps < 1000) {
        ASSERT_TRUE(model.oneMoreStep());
        ++steps;
    }
    EXPECT_EQ(model.time_counter, t);
}

// Of two balls the one that lands first stops the run, wherever it stands
// in the list, also when both land within the same step.
TEST_F(StopCondition, TheFirstParticleToMeetItStopsTheRun)
{
    const struct {
        double head_vy, tail_vy;
        const char* who;
        int index;
        double time;
    } cases[] = {
        {10.2, 10, "tail", 1, 2 * 10 / G},       // steps apart
        {10, 10.2, "head", 0, 2 * 10 / G},       //
        {10, 9.9999, "tail", 1, 2 * 9.9999 / G}, // within one step
        {9.9999, 10, "head", 0, 2 * 9.9999 / G}, //
    };
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.set_stop_condition("y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who + std::to_string(c.index));
        model.clear_particles();
        add_projectile(model, "tail", c.tail_vy);
        add_projectile(model, "head", c.head_vy);
        ASSERT_LT(run_to_stop(1000), 1000);
        EXPECT_EQ(model.stop_particle, c.who);
        EXPECT_EQ(model.stop_index, c.index);
        EXPECT_NEAR(model.stop_time, c.time, TIME_TOLERANCE * c.time);
    }
}

// A condition that never goes from above 0 to 0 or below changes no bit of
// the run; neither does one already at or below 0 from the start.
TEST_F(StopCondition, ConditionThatNeverHoldsChangesNoBit)
{
    PhysicsModel plain;
    RecordingReporter quiet;
    plain.set_reporter(&quiet);
    add_field(plain, "mass", "0", "-9.81*mass", "0");
    add_projectile(plain, "ball", 10);
    add_projectile(model, "ball", 10);
    for (const char* condition : {"y + 1e6", "-1", "t - 1e9"})
        for (int method = METHOD_EULER; method <= METHOD_LAST; ++method) {
            SCOPED_TRACE(std::string(condition) + " " + std::to_string(method));
            model.set_stop_condition(condition);
            model.integration_method = plain.integration_method = method;
            model.restart_run();
            plain.restart_run();
            for (int i = 0; i < 500; ++i) {
                ASSERT_TRUE(model.oneMoreStep() && plain.oneMoreStep());
                ASSERT_TRUE(same_model(model, plain)) << "step " << i;
            }
        }
}

// A formula error in the condition is reported like any other: the model
// is stopped and reset.
TEST_F(StopCondition, FormulaErrorIsReported)
{
    add_projectile(model, "ball", 10);
    model.set_stop_condition("y +");
    model.start_run();
    ASSERT_TRUE(model.oneMoreStep()); // the preparation reads no condition
    EXPECT_FALSE(model.oneMoreStep());
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    EXPECT_EQ(model.time_counter, 0.0);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "syntax error");
    model.set_stop_condition("height");
    model.start_run();
    model.oneMoreStep();
    EXPECT_FALSE(model.oneMoreStep());
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[1], "unknown variable height");
}

// The condition and the two new methods survive save and load, the
// condition also with blanks in it; to a reader that does not know the
// condition it is a force acting through a quantity no particle carries.
TEST(StopConditionFile, SurvivesSaveAndLoad)
{
    const ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    for (int method : {METHOD_CROMER, METHOD_VERLET}) {
        FileModel fm;
        add_body(fm.model, "ball", 1, {0, 0, 0}, {5, 10, 0});
        fm.model.add_force(new Force("STOP_CONDITION", "mass", "1", "0", "0"));
        fm.model.integration_method = method;
        fm.model.set_stop_condition("y - 0.5 * x");
        std::string text = model_file_text(fm.model, head);
        EXPECT_NE(text.find("STOP_CONDITION\nSTOP_CONDITION\n%y%20-%200.5%20*%20x\n0\n0\n"),
                  std::string::npos)
            << text;
        FileModel back;
        ModelFileHead read = head;
        ASSERT_EQ(read_model_text(back.model, text, &read), MODEL_FILE_READ);
        EXPECT_EQ(back.model.integration_method, method);
        EXPECT_EQ(back.model.stop_condition(), "y - 0.5 * x");
        // A force of that very name is the user's own and stays one.
        ASSERT_NE(back.model.find_force("STOP_CONDITION"), nullptr);
        EXPECT_STREQ(back.model.find_force("STOP_CONDITION")->get_quantity(), "mass");
        EXPECT_EQ(back.model.headForce->next_force, nullptr);
        // A file read without a condition takes the old one away.
        fm.model.set_stop_condition("");
        ASSERT_EQ(read_model_text(back.model, model_file_text(fm.model, head), &read),
                  MODEL_FILE_READ);
        EXPECT_EQ(back.model.stop_condition(), "");
        EXPECT_TRUE(fm.reporter.messages.empty());
        EXPECT_TRUE(back.reporter.messages.empty());
    }
}

// Every example uses none of the new settings and saves to the same bytes:
// read and saved twice (each load reverses the lists) it is its own file.
TEST(StopConditionFile, ExamplesSaveToTheSameBytes)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KINEMAX_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".kmx")
            continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        std::stringstream original;
        original << in.rdbuf();
        ModelFileHead head = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        FileModel once;
        ASSERT_EQ(read_model_text(once.model, original.str(), &head), MODEL_FILE_READ);
        EXPECT_EQ(once.model.stop_condition(), "");
        FileModel twice;
        ASSERT_EQ(read_model_text(twice.model, model_file_text(once.model, head), &head),
                  MODEL_FILE_READ);
        EXPECT_EQ(model_file_text(twice.model, head), original.str());
    }
    EXPECT_GT(seen, 0);
}

// The reference reader reads the condition's text and stops at the same
// bits as the compiled form, and reports the same error.
TEST_F(StopCondition, BothFormulaEnginesAgree)
{
    Particle* ball = add_projectile(model, "ball", 10);
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.set_stop_condition("y - 0.1 * x");
    ASSERT_LT(run_to_stop(1000), 1000);
    const double t = model.stop_time, x = ball->x, y = ball->y;
    model.reference_reader = 1;
    ASSERT_LT(run_to_stop(1000), 1000);
    EXPECT_EQ(model.stop_time, t);
    EXPECT_EQ(ball->x, x);
    EXPECT_EQ(ball->y, y);
    model.set_stop_condition("y + speed");
    EXPECT_EQ(run_to_stop(10), -1);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "unknown variable speed");
}

// The condition reads the particle's own quantities by name, as a graph
// does: a ball stops at the height its quantity "floor" gives.
TEST_F(StopCondition, ReadsTheParticlesQuantities)
{
    Particle* ball = add_projectile(model, "ball", 10);
    ball->add_quantity(new Quantity("floor", 2.5));
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.set_stop_condition("y - floor");
    ASSERT_LT(run_to_stop(1000), 1000);
    // 10 t - g/2 t^2 = 2.5 on the way down.
    const double t = (10 + std::sqrt(100 - 2 * G * 2.5)) / G;
    EXPECT_NEAR(model.stop_time, t, TIME_TOLERANCE * t);
    EXPECT_NEAR(ball->y, 2.5, 1e-12 * 5);
    EXPECT_TRUE(reporter.messages.empty());
}

// A program that knows no stop condition keeps its record as a force and
// may write it after the others: it is the condition wherever it stands in
// the force section, and makes no force.
TEST(StopConditionFile, RecordAfterOtherForces)
{
    const ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    FileModel fm;
    add_body(fm.model, "ball", 1, {0, 0, 0}, {5, 10, 0});
    fm.model.add_force(new Force("pull", "mass", "1", "0", "0"));
    fm.model.set_stop_condition("vy");
    std::string text = model_file_text(fm.model, head);
    const std::string record = "STOP_CONDITION\nSTOP_CONDITION\nvy\n0\n0\n";
    const std::string pull = "pull\nmass\n1\n0\n0\n";
    std::size_t at = text.find(record + pull);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, record.size() + pull.size(), pull + record);
    FileModel back;
    ModelFileHead read = head;
    ASSERT_EQ(read_model_text(back.model, text, &read), MODEL_FILE_READ);
    EXPECT_EQ(back.model.stop_condition(), "vy");
    ASSERT_NE(back.model.headForce, nullptr);
    EXPECT_STREQ(back.model.headForce->get_name(), "pull");
    EXPECT_EQ(back.model.headForce->next_force, nullptr);
}
