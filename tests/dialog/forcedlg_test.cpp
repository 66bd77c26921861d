// The force and field dialogs driven as a user drives them, with clicks and
// keys through the window manager, on a model that keeps running between
// the clicks: what they store, what the model does at its next step, what
// they refuse and how they look.
#include "dialog/forcedlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../model/modeltest.h"
#include "dialog/fielddlg.h"
#include "dialog/messadlg.h"
#include "dialog_util.h"
#include "model/modelfile.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"

namespace {

std::vector<std::string> names(Force* head)
{
    std::vector<std::string> out;
    for (Force* f = head; f != nullptr; f = f->next_force)
        out.push_back(f->get_name());
    return out;
}

struct Texts {
    const char* name;
    const char* x;
    const char* y;
    const char* z;
    const char* quantity;
};

// Two bodies carrying "mass", set going and stepped once past the
// preparation step, as a model is when the user opens a dialog on it.
void buildRunning(PhysicsModel& m, RecordingReporter& r)
{
    m.set_reporter(&r);
    add_body(m, "earth", 5, {0, 0, 0}, {0, 0, 0});
    add_body(m, "moon", 1, {10, 0, 0}, {0, 1, 0});
    m.start_run();
    run_steps(m, 2);
}

class ForceDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        buildRunning(model, reports);
        buildRunning(reference, referenceReports);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        EXPECT_EQ(reports.messages, std::vector<std::string>{});
    }

    // Opened as the main window opens them.
    ForceListDialog* openForces()
    {
        ForceListDialog* d = new ForceDialog(nullptr, &model, Point(100, 100), 460, 300,
                                             title_text(TITLE_FORCE), 0, 0, 0, 1, 1);
        d->paintAllArea();
        return d;
    }
    ForceListDialog* openFields()
    {
        ForceListDialog* d = new FieldDialog(nullptr, &model, Point(100, 100), 450, 300,
                                             title_text(TITLE_FIELD), 0, 0, 0, 1, 1);
        d->paintAllArea();
        return d;
    }
    static void fill(ForceListDialog* d, const Texts& t)
    {
        typeInto(d->getForceName(), t.name);
        typeInto(d->getXforceBox(), t.x);
        typeInto(d->getYforceBox(), t.y);
        typeInto(d->getZforceBox(), t.z);
        typeInto(d->getQuantityBox(), t.quantity);
    }
    static std::vector<std::string> fields(ForceListDialog* d)
    {
        return {textOf(d->getForceName()), textOf(d->getXforceBox()), textOf(d->getYforceBox()),
                textOf(d->getZforceBox()), textOf(d->getQuantityBox())};
    }
    // Steps both models and says whether they still agree bit for bit.
    bool stepBoth(int steps)
    {
        return run_steps(model, steps) && run_steps(reference, steps) &&
               same_model(model, reference);
    }

    PhysicsModel model;
    PhysicsModel reference;
    RecordingReporter reports;
    RecordingReporter referenceReports;
};

const std::vector<std::string> EMPTY_FIELDS = {"", "", "", "", ""};

// The keyboard goes from the name to the formulas and the quantity with
// Enter; OK stores the force and empties the fields; the running model
// feels the force at its next step exactly as if it had been there.
TEST_F(ForceDialogTest, ForceTypedAndConfirmedActsAtTheNextStep)
{
    ForceListDialog* d = openForces();
    const char* keys[] = {"spring", "x2-x1", "y2-y1", "0", "mass"};
    for (const char* k : keys) {
        typeKeys(k);
        pressKey(13);
    }
    clickOn(d->getOkButton());
    EXPECT_EQ(fields(d), EMPTY_FIELDS);
    EXPECT_EQ(listEntries(d->getForces()), std::vector<std::string>{"spring"});
    Force* f = model.find_force("spring");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(d->getActiveForce(), f);
    EXPECT_STREQ(f->get_x_form(), "x2-x1");
    EXPECT_STREQ(f->get_y_form(), "y2-y1");
    EXPECT_STREQ(f->get_z_form(), "0");
    EXPECT_STREQ(f->get_quantity(), "mass");
    EXPECT_EQ(model.headField, nullptr);

    reference.add_force(new Force("spring", "mass", "x2-x1", "y2-y1", "0"));
    EXPECT_TRUE(stepBoth(3));
    EXPECT_NE(model.find_particle("moon")->fx, 0.0);
}

// Renaming the quantity of a running force through the dialog takes it off
// every pair at the next step, and deleting it takes it out of the model.
TEST_F(ForceDialogTest, QuantityChangedOrForceDeletedWhileRunning)
{
    ForceListDialog* d = openForces();
    fill(d, {"pull", "x2-x1", "0", "0", "mass"});
    clickOn(d->getOkButton());
    reference.add_force(new Force("pull", "mass", "x2-x1", "0", "0"));
    ASSERT_TRUE(stepBoth(2));

    chooseEntry(d->getForces(), "pull");
    EXPECT_EQ(fields(d), (std::vector<std::string>{"pull", "x2-x1", "0", "0", "mass"}));
    typeInto(d->getQuantityBox(), "charge");
    clickOn(d->getOkButton());
    reference.find_force("pull")->setQuantity("charge");
    ASSERT_TRUE(stepBoth(2));
    EXPECT_EQ(model.find_particle("moon")->fx, 0.0);

    typeInto(d->getForceName(), "pull");
    clickOn(d->getDeleteButton());
    EXPECT_EQ(model.headForce, nullptr);
    EXPECT_EQ(d->getActiveForce(), nullptr);
    EXPECT_EQ(fields(d), EMPTY_FIELDS);
    EXPECT_EQ(d->getForces()->getCount(), 0);
    reference.remove_force("pull");
    EXPECT_TRUE(stepBoth(2));
}

// The field dialog is the same dialog on the other list: a field made there
// acts on every particle with the quantity, and a force of the same name is
// another object.
TEST_F(ForceDialogTest, FieldDialogEditsTheFieldList)
{
    model.add_force(new Force("g", "mass", "0", "0", "0"));
    reference.add_force(new Force("g", "mass", "0", "0", "0"));
    ForceListDialog* d = openFields();
    EXPECT_EQ(d->getForces()->getCount(), 0);
    fill(d, {"g", "0", "-9.81*mass", "0", "mass"});
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    EXPECT_EQ(names(model.headField), std::vector<std::string>{"g"});
    EXPECT_STREQ(model.find_force("g")->get_y_form(), "0");

    reference.add_field(new Force("g", "mass", "0", "-9.81*mass", "0"));
    EXPECT_TRUE(stepBoth(3));
    EXPECT_EQ(model.find_particle("earth")->fy, -9.81);
}

// Choosing a name first saves the fields under the typed name (creating it
// when new), then shows the chosen force.
TEST_F(ForceDialogTest, ChoosingANameSavesTheFieldsThenShowsIt)
{
    model.add_force(new Force("a", "mass", "1", "2", "3"));
    model.add_force(new Force("b", "q", "4", "5", "6"));
    ForceListDialog* d = openForces();
    EXPECT_EQ(listEntries(d->getForces()), (std::vector<std::string>{"b", "a"}));

    chooseEntry(d->getForces(), "a");
    EXPECT_EQ(fields(d), (std::vector<std::string>{"a", "1", "2", "3", "mass"}));
    EXPECT_EQ(d->getActiveForce(), model.find_force("a"));
    typeInto(d->getXforceBox(), "10");
    chooseEntry(d->getForces(), "b");
    EXPECT_STREQ(model.find_force("a")->get_x_form(), "10");
    EXPECT_EQ(fields(d), (std::vector<std::string>{"b", "4", "5", "6", "q"}));

    typeInto(d->getForceName(), "c");
    chooseEntry(d->getForces(), "a");
    EXPECT_EQ(names(model.headForce), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_STREQ(model.find_force("c")->get_z_form(), "6");
    EXPECT_EQ(listEntries(d->getForces()), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(textOf(d->getForceName()), "a");
}

// A name the model no longer has is not shown: the list is brought up to
// date and nothing is created under the stale name.
TEST_F(ForceDialogTest, ChoosingANameTheModelNoLongerHas)
{
    model.add_force(new Force("gone", "mass", "1", "0", "0"));
    model.add_force(new Force("kept", "mass", "0", "1", "0"));
    ForceListDialog* d = openForces();
    model.remove_force("gone");
    chooseEntry(d->getForces(), "gone");
    EXPECT_EQ(fields(d), EMPTY_FIELDS);
    EXPECT_EQ(listEntries(d->getForces()), std::vector<std::string>{"kept"});
    EXPECT_EQ(names(model.headForce), std::vector<std::string>{"kept"});
    EXPECT_EQ(d->getActiveForce(), nullptr);
    EXPECT_EQ(model.find_force("kept")->next_force, nullptr);
}

// DELETE on a name not in the list removes nothing but still empties the
// fields; with blank fields OK does nothing and EXIT closes.
TEST_F(ForceDialogTest, DeleteOfAnUnknownNameAndBlankFields)
{
    model.add_force(new Force("a", "mass", "1", "2", "3"));
    ForceListDialog* d = openForces();
    fill(d, {"zz", "1", "", "", ""});
    clickOn(d->getDeleteButton());
    EXPECT_EQ(fields(d), EMPTY_FIELDS);
    EXPECT_EQ(listEntries(d->getForces()), std::vector<std::string>{"a"});
    EXPECT_EQ(names(model.headForce), std::vector<std::string>{"a"});

    typeInto(d->getForceName(), "   ");
    clickOn(d->getNewButton());
    EXPECT_EQ(fields(d), EMPTY_FIELDS);
    EXPECT_EQ(names(model.headForce), std::vector<std::string>{"a"});
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

// A blank name with texts typed is refused, whichever way the fields would
// be saved: OK, NEW, EXIT or a choice from the list. The model is left
// alone, the fields keep what was typed, EXIT does not close, and the
// message's OK gives the dialog back.
TEST_F(ForceDialogTest, RefusesABlankNameWhileTextsAreTyped)
{
    const Texts cases[] = {{"", "1", "", "", ""}, {"   ", "", "", "", "mass"}};
    for (int forceList = 1; forceList >= 0; forceList--)
        for (const Texts& c : cases) {
            SCOPED_TRACE(std::string(forceList ? "force " : "field ") + c.x + "/" + c.quantity);
            Force* a = new Force("a", "mass", "1", "2", "3");
            forceList ? model.add_force(a) : model.add_field(a);
            ForceListDialog* d = forceList ? openForces() : openFields();
            fill(d, c);
            std::vector<std::string> typed = fields(d);
            for (View* v : std::vector<View*>{d->getOkButton(), d->getNewButton(),
                                              d->getExitButton(), d->getForces()->entry(0)}) {
                clickOn(v);
                MessageDialog* m = topMessage();
                ASSERT_NE(m, nullptr);
                EXPECT_STREQ(m->getMessageBox()->getString(), "type a name first");
                EXPECT_EQ(names(forceList ? model.headForce : model.headField),
                          std::vector<std::string>{"a"});
                EXPECT_STREQ(a->get_x_form(), "1");
                EXPECT_EQ(fields(d), typed);
                clickOn(m->getOkButton());
                EXPECT_EQ(theWinMgr.getTopWindow(), d);
                EXPECT_EQ(theWinMgr.getSwap(), 0);
            }
            closeAllWindows();
            model.clear_forces();
            model.clear_fields();
        }
}

// Every other text is stored exactly as typed, blanks, empty formulas, the
// model file's own words and very long formulas included, and comes back
// from the model file unchanged.
TEST_F(ForceDialogTest, OtherTextsAreStoredAsTypedAndSurviveTheModelFile)
{
    std::string longFormula = "0";
    while (longFormula.size() < 400)
        longFormula += "+x2-x1";
    const std::string longQuantity(100, 'q');
    const Texts cases[] = {
        {"two words", "x2 - x1", " 0", "0 ", "ma ss"},
        {"FIELD_SECTION", "1", "", "", ""},
        {"GRAPH_SECTION", "", "", "", "SYSTEM_SECTION"},
        {"NEW_OBJECT", "%20", "%", "100%", "mass"},
        {"long", longFormula.c_str(), longFormula.c_str(), "0", longQuantity.c_str()},
    };
    for (int forceList = 1; forceList >= 0; forceList--) {
        ForceListDialog* d = forceList ? openForces() : openFields();
        for (const Texts& c : cases) {
            fill(d, c);
            clickOn(d->getOkButton());
            ASSERT_EQ(topMessage(), nullptr) << c.name;
        }
        closeAllWindows();
    }
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
    write_model_file(file, model, head);
    std::rewind(file);
    PhysicsModel loaded;
    ASSERT_EQ(read_model_file(file, loaded, &head), MODEL_FILE_READ);
    std::fclose(file);
    for (int forceList = 1; forceList >= 0; forceList--)
        for (const Texts& c : cases) {
            SCOPED_TRACE(std::string(forceList ? "force " : "field ") + c.name);
            Force* stored = forceList ? model.find_force(c.name) : model.find_field(c.name);
            Force* read = forceList ? loaded.find_force(c.name) : loaded.find_field(c.name);
            ASSERT_NE(stored, nullptr);
            ASSERT_NE(read, nullptr);
            for (Force* f : {stored, read}) {
                EXPECT_STREQ(f->get_x_form(), c.x);
                EXPECT_STREQ(f->get_y_form(), c.y);
                EXPECT_STREQ(f->get_z_form(), c.z);
                EXPECT_STREQ(f->get_quantity(), c.quantity);
            }
        }
    EXPECT_EQ(names(loaded.headForce).size(), 5u);
    EXPECT_EQ(names(loaded.headField).size(), 5u);
}

// A field with an error typed in the dialog stops the running model at its
// next step, and the error's message opens over the dialog. When EXIT's
// close request and the error come in the same pass, the dialog goes first
// and the message still keeps the other windows from being raised until
// its OK.
TEST_F(ForceDialogTest, AFormulaErrorWhileTheDialogCloses)
{
    MessageReporter shown;
    model.set_reporter(&shown);
    GrphWin* palette = new GrphWin(nullptr, Point(10, 10), 120, 350, "CONTROL", 0, 1, 1, 1, 1);
    palette->paintAllArea();
    ForceListDialog* d = openFields();
    fill(d, {"bad", "vx3", "0", "0", "mass"});
    Point exit = centreOf(d->getExitButton());
    mouse(exit, CLICKED);
    mouse(exit, RELEASED);
    EXPECT_EQ(model.oneMoreStep(), 0);
    EXPECT_EQ(model.simulation_stage, STAGE_STOPPED);
    runGUIQueue();
    MessageDialog* m = topMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getMessageBox()->getString(), "unknown variable vx3");
    EXPECT_EQ(theWinMgr.stackPosition(d), 0);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    clickOn(palette);
    EXPECT_EQ(theWinMgr.getTopWindow(), m);
    clickOn(m->getOkButton());
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    clickOn(palette);
    EXPECT_EQ(theWinMgr.getTopWindow(), palette);
    model.set_reporter(&reports);
}

// The layout as the user sees it: a force chosen from a list of two, the
// field dialog in its own size, and a refusal over it.
TEST_F(ForceDialogTest, LooksAsLaidOut)
{
    model.add_force(new Force("gravity", "mass", "-(x2-x1)*mass1*mass2/r^3", "0", "0"));
    model.add_force(new Force("spring", "mass", "x2-x1", "y2-y1", "z2-z1"));
    ForceListDialog* d = openForces();
    chooseEntry(d->getForces(), "gravity");
    expectScreenIs("forcedlg.png");
    closeAllWindows();
    theWinMgr.repaint(fullScreen());
    d = openFields();
    expectScreenIs("fielddlg.png");
    fill(d, {"", "0", "-9.81*mass", "0", "mass"});
    clickOn(d->getOkButton());
    expectScreenIs("fielddlg-refusal.png");
}

} // namespace
