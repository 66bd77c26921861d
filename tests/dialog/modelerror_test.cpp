// A formula error, or a step that cannot be taken, met while the model runs
// reaches the user as a message dialog titled "Error", and the model is
// left stopped.
#include <gtest/gtest.h>

#include "dialog/messadlg.h"
#include "model/force.h"
#include "model/particle.h"
#include "model/phymodel.h"
#include "model/quantity.h"
#include "titles.h"
#include "toolkit/labelbox.h"
#include "toolkit/winmgr.h"

// One ball of mass 1 under one field whose x formula is given, reporting
// through the message dialogs.
static void one_ball(PhysicsModel& model, MessageReporter& reporter, const char* fx)
{
    model.set_reporter(&reporter);
    Particle* p = new Particle("ball");
    p->m = 1;
    p->add_quantity(new Quantity("mass", 1));
    model.add_particle(p);
    model.add_field(new Force("field", "mass", fx, "0", "0"));
}

TEST(ModelErrorReport, OpensAModalMessageNamingTheWord)
{
    PhysicsModel model;
    MessageReporter reporter;
    one_ball(model, reporter, "vx3");

    theWinMgr.setSwap(1);
    model.start_run();
    EXPECT_EQ(model.oneMoreStep() && model.oneMoreStep(), 0);

    auto* d = dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->getMessageBox()->getString(), "unknown variable vx3");
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    theWinMgr.deleteWindow(d);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    model.set_reporter(nullptr);
}

// The message window's title says which formula failed, in the words of the
// interface's language, within the 36 glyphs of its title bar: without
// "Error: " when the whole would not fit.
TEST(ModelErrorReport, TitleNamesTheFormula)
{
    struct Case {
        FormulaPlace place;
        const char* english;
        const char* greek;
    } cases[] = {
        {{OWNER_FIELD, "drag", COMPONENT_Y}, "Error: FIELD drag, y", "Error: PEDIO drag, y"},
        {{OWNER_FORCE, "gravity", COMPONENT_Z},
         "Error: FORCE gravity, z",
         "Error: DYNAMH gravity, z"},
        {{OWNER_GRAPH, "energy", COMPONENT_GRAPH_X},
         "Error: GRAPH energy, f(x)",
         "Error: GRAFHMA energy, f(x)"},
        {{OWNER_GRAPH, "energy", COMPONENT_NONE}, "Error: GRAPH energy", "Error: GRAFHMA energy"},
        {{OWNER_GRAPH, "kinetic_energy_1", COMPONENT_GRAPH_Y},
         "Error: GRAPH kinetic_energy_1, f(y)",
         "GRAFHMA kinetic_energy_1, f(y)"},
        {{OWNER_FORCE, "a_long_name_from_a_file", COMPONENT_X},
         "FORCE a_long_name_from_a_file, x",
         "DYNAMH a_long_name_from_a_file, x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formula_error_title(c.place), lang ? c.greek : c.english) << c.english;
}

// A step too small to move the time on stops the run in the window too,
// with its message (the adaptive method used to run on at t = 0 unseen).
TEST(ModelErrorReport, AStepThatCannotAdvanceTheTimeIsShown)
{
    PhysicsModel model;
    MessageReporter reporter;
    one_ball(model, reporter, "0-x");
    model.integration_method = METHOD_ADAPTIVE;
    model.resetdt = 4.9e-324;

    theWinMgr.setSwap(1);
    model.start_run();
    EXPECT_EQ(model.oneMoreStep() && model.oneMoreStep(), 0);

    auto* d = dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->getMessageBox()->getString(), "step cannot advance the time");
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    theWinMgr.deleteWindow(d);
    model.set_reporter(nullptr);
}
