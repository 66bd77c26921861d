// The engine dialog driven with clicks and keys through the window manager:
// what it shows, what EXIT applies and when it takes effect in a running
// model, the strobe toggle, what it refuses, and how it looks.
#include "dialog/engdlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../model/modeltest.h"
#include "dialog/messadlg.h"
#include "dialog_util.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/scrlbar.h"
#include "toolkit/selbox.h"

namespace {

// A body on a spring, set going, so that the method and the step show in
// every number of its state.
void buildRunning(PhysicsModel& m, RecordingReporter& r)
{
    m.set_reporter(&r);
    add_body(m, "bob", 1, {1, 0, 0}, {0, 1, 0});
    m.add_field(new Force("spring", "mass", "-x", "-y", "0"));
    m.start_run();
    run_steps(m, 3);
}

class EngineDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        buildRunning(model, reports);
        buildRunning(reference, reports);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        EXPECT_EQ(reports.messages, std::vector<std::string>{});
    }

    // Opened as the main window opens it.
    EngineDialog* open()
    {
        EngineDialog* d = new EngineDialog(nullptr, &model, Point(150, 100), 400, 300,
                                           title_text(TITLE_NUMERICAL_METHOD), 0, 0, 0, 1, 1);
        d->paintAllArea();
        return d;
    }
    static std::vector<std::string> numbers(EngineDialog* d)
    {
        return {textOf(d->getDtBox()), textOf(d->getDtmaxBox()), textOf(d->getEBox()),
                textOf(d->getStrobeBox())};
    }

    PhysicsModel model;
    PhysicsModel reference;
    RecordingReporter reports;
};

TEST_F(EngineDialogTest, ShowsTheModelsSettings)
{
    model.integration_method = METHOD_RUNGE_KUTTA;
    model.strobeflag = 1;
    model.strobeinterval = 0.5;
    EngineDialog* d = open();
    EXPECT_EQ(numbers(d), (std::vector<std::string>{"1.000000E-02", "1.000000E-01", "1.000000E-03",
                                                    "5.000000E-01"}));
    EXPECT_STREQ(d->getIntmethod()->getString(), "Runge Kutta 4th");
    EXPECT_EQ(d->getStrobeButton()->getStage(), 1);
    EXPECT_EQ(listEntries(d->getMethods()),
              (std::vector<std::string>{"Euler", "Modified Euler", "Runge Kutta 4th", "Adaptive",
                                        "Euler-Cromer", "Velocity Verlet"}));
    EXPECT_EQ(textOf(d->getStopBox()), "");
    closeAllWindows();

    model.integration_method = 9;
    d = open();
    EXPECT_STREQ(d->getIntmethod()->getString(), "");
    clickOn(d->getExitButton());
    EXPECT_EQ(model.integration_method, 9);
}

// A method chosen in the list changes only the label until EXIT; EXIT
// applies it and the step, and the running model takes the new method at
// its next step and the new step at its next reset.
TEST_F(EngineDialogTest, MethodAndStepTakeEffectInTheRunningModel)
{
    EngineDialog* d = open();
    chooseEntry(d->getMethods(), "Runge Kutta 4th");
    EXPECT_STREQ(d->getIntmethod()->getString(), "Runge Kutta 4th");
    EXPECT_EQ(model.integration_method, METHOD_EULER);
    typeInto(d->getDtBox(), "0.005");
    EXPECT_EQ(model.resetdt, 0.01);
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    EXPECT_EQ(model.integration_method, METHOD_RUNGE_KUTTA);
    EXPECT_EQ(model.resetdt, 0.005);

    reference.integration_method = METHOD_RUNGE_KUTTA;
    reference.resetdt = 0.005;
    ASSERT_TRUE(run_steps(model, 2) && run_steps(reference, 2));
    EXPECT_TRUE(same_model(model, reference));
    EXPECT_EQ(model.dt, 0.01);
    model.restart_run();
    reference.restart_run();
    ASSERT_TRUE(run_steps(model, 3) && run_steps(reference, 3));
    EXPECT_TRUE(same_model(model, reference));
    EXPECT_EQ(model.time_counter, 0.005 + 0.005);

    d = open();
    chooseEntry(d->getMethods(), "Adaptive");
    clickOn(d->getExitButton());
    EXPECT_EQ(model.integration_method, METHOD_ADAPTIVE);
}

// Numbers whose text the user left alone keep the model's exact value: the
// exponent form shows seven digits, and a step of 1.23456789e-7 would come
// back as 1.234568e-7. A number typed anew is read as typed.
TEST_F(EngineDialogTest, UntouchedNumbersKeepTheirExactValue)
{
    model.resetdt = 1.23456789e-7;
    model.dt_max = 0.123456789;
    model.e = 3.3333333333e-5;
    model.strobeinterval = 2.0 / 3.0;
    EngineDialog* d = open();
    EXPECT_EQ(textOf(d->getDtBox()), "1.234568E-07");
    typeInto(d->getEBox(), "1e-4");
    typeInto(d->getDtmaxBox(), "1.234568E-01");
    typeInto(d->getDtmaxBox(), "1.000000E-01");
    clickOn(d->getExitButton());
    EXPECT_EQ(model.resetdt, 1.23456789e-7);
    EXPECT_EQ(model.dt_max, 0.1);
    EXPECT_EQ(model.e, 1e-4);
    EXPECT_EQ(model.strobeinterval, 2.0 / 3.0);
}

// The strobe toggle acts at once, before EXIT; twice leaves it as it was.
TEST_F(EngineDialogTest, StrobeToggleActsAtOnce)
{
    EngineDialog* d = open();
    clickOn(d->getStrobeButton());
    EXPECT_EQ(model.strobeflag, 1);
    EXPECT_EQ(d->getStrobeButton()->getStage(), 1);
    clickOn(d->getStrobeButton());
    EXPECT_EQ(model.strobeflag, 0);
    EXPECT_EQ(d->getStrobeButton()->getStage(), 0);
    clickOn(d->getStrobeButton());
    clickOn(d->getExitButton());
    EXPECT_EQ(model.strobeflag, 1);
}

struct Refusal {
    int box; // 0 step, 1 largest step, 2 tolerance, 3 strobe interval
    const char* typed;
};

// A step, largest step, tolerance or strobe interval that is zero,
// negative, not a number or infinite would freeze time or run it
// backwards: EXIT refuses it with the model's own message, applies
// nothing, not even the chosen method, and the dialog stays open; once the
// number is corrected EXIT applies and closes.
TEST_F(EngineDialogTest, RefusesNumbersThatCannotRun)
{
    const Refusal cases[] = {{0, "0"},   {0, "-0.01"}, {0, ""},       {0, "step"}, {0, "nan"},
                             {1, "0"},   {1, "-1"},    {1, "inf"},    {2, "0"},    {2, "-1e-3"},
                             {2, "nan"}, {3, "0"},     {3, "-1e300"}, {3, "1e999"}};
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " / " + c.typed);
        EngineDialog* d = open();
        textBox* boxes[] = {d->getDtBox(), d->getDtmaxBox(), d->getEBox(), d->getStrobeBox()};
        double values[] = {1e-3, 1e-2, 1e-4, 2.0};
        chooseEntry(d->getMethods(), "Modified Euler");
        typeInto(boxes[c.box], c.typed);
        clickOn(d->getExitButton());
        MessageDialog* m = topMessage();
        ASSERT_NE(m, nullptr);
        double typed[4] = {1e-2, 1e-1, 1e-3, 1.0};
        typed[c.box] = std::atof(c.typed);
        EXPECT_STREQ(m->getMessageBox()->getString(),
                     check_numeric_settings(typed[0], typed[1], typed[2], typed[3]));
        EXPECT_EQ(model.integration_method, METHOD_EULER);
        EXPECT_EQ(model.resetdt, 0.01);
        EXPECT_EQ(model.dt_max, 0.1);
        EXPECT_EQ(model.e, 0.001);
        EXPECT_EQ(model.strobeinterval, 1.0);
        clickOn(m->getOkButton());
        EXPECT_EQ(theWinMgr.getTopWindow(), d);
        EXPECT_EQ(theWinMgr.getSwap(), 0);

        typeInto(boxes[c.box], std::to_string(values[c.box]).c_str());
        clickOn(d->getExitButton());
        EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
        EXPECT_EQ(model.integration_method, METHOD_MODIFIED_EULER);
        double* fields[] = {&model.resetdt, &model.dt_max, &model.e, &model.strobeinterval};
        EXPECT_EQ(*fields[c.box], std::atof(std::to_string(values[c.box]).c_str()));
        closeAllWindows();
        model.integration_method = METHOD_EULER;
        model.resetdt = 0.01;
        model.dt_max = 0.1;
        model.e = 0.001;
        model.strobeinterval = 1.0;
    }
}

// The two symplectic methods lie below the list's fourth line: the scroll
// bar brings them into view. EXIT applies the chosen one and the stop
// condition; the dialog shows both when opened again; a field left empty
// or blank takes the condition away.
TEST_F(EngineDialogTest, SymplecticMethodsAndTheStopCondition)
{
    const struct {
        const char* name;
        int method;
        int scrolls;
    } cases[] = {{"Euler-Cromer", METHOD_CROMER, 1}, {"Velocity Verlet", METHOD_VERLET, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDialog* d = open();
        ASSERT_NE(d->getMethods()->getScrollBar(), nullptr);
        for (int i = 0; i < c.scrolls; ++i)
            clickOn(d->getMethods()->getScrollBar()->getSecond());
        chooseEntry(d->getMethods(), c.name);
        EXPECT_STREQ(d->getIntmethod()->getString(), c.name);
        typeInto(d->getStopBox(), "y - 1");
        EXPECT_EQ(model.stop_condition(), "");
        clickOn(d->getExitButton());
        EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
        EXPECT_EQ(model.integration_method, c.method);
        EXPECT_EQ(model.stop_condition(), "y - 1");

        d = open();
        EXPECT_STREQ(d->getIntmethod()->getString(), c.name);
        EXPECT_EQ(textOf(d->getStopBox()), "y - 1");
        typeInto(d->getStopBox(), "   ");
        clickOn(d->getExitButton());
        EXPECT_EQ(model.stop_condition(), "");
    }
}

TEST_F(EngineDialogTest, LooksAsLaidOut)
{
    model.integration_method = METHOD_ADAPTIVE;
    EngineDialog* d = open();
    clickOn(d->getStrobeButton());
    expectScreenIs("engdlg.png");
}

} // namespace
