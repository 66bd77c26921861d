// The particle dialog driven as a user drives it, with clicks and keys
// through the window manager: creating, editing, showing and deleting
// particles, the numbers it refuses, and the model it keeps in step.
#include "dialog/partdlg.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dialog/messadlg.h"
#include "dialog/quandlg.h"
#include "dialog_util.h"
#include "model/phymodel.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"

namespace {

// The fields by their place in ParticleDialog::getField.
enum { NAME, X, Y, Z, VX, VY, VZ, MASS, COLOR, VSCALE, FSCALE };

std::vector<std::string> modelNames(PhysicsModel& m)
{
    std::vector<std::string> out;
    for (Particle* p = m.headParticle; p; p = p->nextParticle)
        out.push_back(p->name);
    return out;
}

class ParticleDialogTest : public DialogTest {
protected:
    // As the main window opens it from the palette.
    ParticleDialog* open()
    {
        dialog = new ParticleDialog(nullptr, &model, Point(30, 100), 550, 300,
                                    title_text(TITLE_PARTICLE), 0, 0, 0, 1, 1);
        dialog->paintAllArea();
        return dialog;
    }
    // A particle put into the model behind the dialog's back, as a model
    // file would.
    Particle* addParticle(const char* name, double mass)
    {
        Particle* p = new Particle(name);
        p->m = mass;
        p->add_quantity(new Quantity("mass", mass));
        model.add_particle(p);
        return p;
    }
    textBox* field(int k) { return dialog->getField(k); }
    void fill(int k, const char* text) { typeInto(field(k), text); }
    void choose(const char* name) { chooseEntry(dialog->getObjects(), name); }
    void okMessage()
    {
        MessageDialog* m = topMessage();
        ASSERT_NE(m, nullptr);
        clickOn(m->getOkButton());
    }

    PhysicsModel model;
    ParticleDialog* dialog = nullptr;
};

TEST_F(ParticleDialogTest, OpensModalWithTheModelsParticlesAndTheKeysInTheNameField)
{
    addParticle("earth", 6);
    addParticle("moon", 0.07);
    ParticleDialog* d = open();
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    EXPECT_EQ(listEntries(d->getObjects()), (std::vector<std::string>{"moon", "earth"}));
    EXPECT_EQ(d->getObjectName()->hasFocus(), 1);
    EXPECT_EQ(d->getActiveParticle(), nullptr);
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(textOf(field(k)), "") << k;
    // Keys typed go to the name field; Enter hands them on to x.
    typeKeys("sun");
    EXPECT_EQ(textOf(field(NAME)), "sun");
    pressKey(13);
    typeKeys("7");
    EXPECT_EQ(textOf(field(X)), "7");
    // A tab typed while the dialog holds the window switching off reaches
    // the field, which keeps no control character.
    pressKey(TAB);
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_EQ(textOf(field(X)), "7");
}

TEST_F(ParticleDialogTest, PlacesItsControlsWhereTheUserExpectsThem)
{
    ParticleDialog* d = open();
    // Panel corner: the window's (30, 100) plus 4 and 24.
    const Point pan(34, 124);
    struct Case {
        View* v;
        Point at;
    } cases[] = {
        {d->getNewButton(), Point(380, 20)},
        {d->getDeleteButton(), Point(380, 45)},
        {d->getOkButton(), Point(450, 20)},
        {d->getExitButton(), Point(450, 45)},
        {d->getQuantityButton(), Point(400, 210)},
        {field(COLOR), Point(450, 175)},
        {field(FSCALE), Point(458, 150)},
        {field(VSCALE), Point(458, 125)},
        {field(MASS), Point(410, 100)},
        {field(VZ), Point(240, 225)},
        {field(VY), Point(240, 200)},
        {field(VX), Point(240, 175)},
        {field(Z), Point(240, 150)},
        {field(Y), Point(240, 125)},
        {field(X), Point(240, 100)},
        {field(NAME), Point(70, 30)},
        {d->getObjects(), Point(70, 100)},
    };
    for (const Case& c : cases) {
        Rect r = c.v->getArea();
        c.v->areaS(&r);
        EXPECT_EQ(Point(r.left, r.top), pan + c.at) << show(r);
    }
    EXPECT_STREQ(d->getQuantityButton()->getLabel()->getString(), title_text(TITLE_QUANTITY));
    EXPECT_EQ(d->getQuantityButton()->width(), 100);
    EXPECT_EQ(d->getObjects()->width(), 120);
}

TEST_F(ParticleDialogTest, LooksAsLaidOut)
{
    addParticle("earth", 6);
    open();
    choose("earth");
    expectScreenIs("partdlg.png");
}

TEST_F(ParticleDialogTest, OkCreatesANewParticleAtTheHeadWithItsMass)
{
    addParticle("earth", 6);
    ParticleDialog* d = open();
    fill(NAME, "ball");
    fill(X, "1.5");
    fill(Y, "-2");
    fill(Z, "3e2");
    fill(VX, "4");
    fill(VY, "oops");
    fill(VZ, "-0.25");
    fill(COLOR, "3.9");
    fill(VSCALE, "2");
    fill(FSCALE, "0.5");
    clickOn(d->getOkButton());

    EXPECT_EQ(modelNames(model), (std::vector<std::string>{"ball", "earth"}));
    Particle* p = model.headParticle;
    EXPECT_EQ(d->getActiveParticle(), p);
    const double reset[] = {p->resetx, p->resety, p->resetz, p->resetvx, p->resetvy, p->resetvz};
    const double typed[] = {1.5, -2, 300, 4, 0, -0.25};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(reset[k], typed[k]) << k;
    // No mass typed: the new particle keeps 1, and so does its "mass".
    EXPECT_EQ(p->m, 1.0);
    ASSERT_NE(p->qp, nullptr);
    EXPECT_STREQ(p->qp->name, "mass");
    EXPECT_EQ(p->qp->value, 1.0);
    EXPECT_EQ(p->qp->nextQuantity, nullptr);
    EXPECT_EQ(p->o_color, 3);
    EXPECT_EQ(p->v_scale, 2.0);
    EXPECT_EQ(p->f_scale, 0.5);
    // The new name goes to the end of the list; the fields are emptied.
    EXPECT_EQ(listEntries(d->getObjects()), (std::vector<std::string>{"earth", "ball"}));
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(textOf(field(k)), "") << k;
}

TEST_F(ParticleDialogTest, AnExistingNameIsEditedNeverDoubled)
{
    Particle* earth = addParticle("earth", 6);
    ParticleDialog* d = open();
    fill(NAME, "earth");
    fill(MASS, "2.5");
    fill(X, "10");
    clickOn(d->getNewButton());
    EXPECT_EQ(modelNames(model), std::vector<std::string>{"earth"});
    EXPECT_EQ(earth->m, 2.5);
    EXPECT_EQ(earth->find_quantity("mass")->value, 2.5);
    EXPECT_EQ(earth->resetx, 10.0);
    EXPECT_EQ(listEntries(d->getObjects()), std::vector<std::string>{"earth"});
}

// A mass of 0 or less is ignored without a word; the rest is stored.
TEST_F(ParticleDialogTest, NonPositiveMassIsIgnored)
{
    Particle* earth = addParticle("earth", 6);
    ParticleDialog* d = open();
    for (const char* mass : {"0", "-3", "", "heavy"}) {
        fill(NAME, "earth");
        fill(MASS, mass);
        fill(X, "5");
        clickOn(d->getOkButton());
        EXPECT_EQ(earth->m, 6.0) << mass;
        EXPECT_EQ(earth->find_quantity("mass")->value, 6.0) << mass;
        EXPECT_EQ(earth->resetx, 5.0) << mass;
        EXPECT_EQ(topMessage(), nullptr) << mass;
    }
}

// Any typed colour is stored, truncated toward zero and held inside the
// range of an int; drawing takes it into the palette.
TEST_F(ParticleDialogTest, ColourIsStoredAsTypedAndDrawnFromThePalette)
{
    Particle* p = addParticle("p", 1);
    ParticleDialog* d = open();
    const struct {
        const char* typed;
        int stored;
        int drawn;
    } cases[] = {
        {"3.9", 3, 3},
        {"-2.5", -2, 14},
        {"17", 17, 1},
        {"red", 0, 0},
        {"1e10", INT_MAX, 15},
        {"-1e10", INT_MIN, 0},
        {"2147483647.9", INT_MAX, 15},
    };
    for (const auto& c : cases) {
        fill(NAME, "p");
        fill(COLOR, c.typed);
        clickOn(d->getOkButton());
        EXPECT_EQ(p->o_color, c.stored) << c.typed;
        EXPECT_EQ(p->draw_color(), c.drawn) << c.typed;
    }
}

TEST_F(ParticleDialogTest, ChoosingAParticleShowsItsValues)
{
    Particle* earth = addParticle("earth", 1);
    earth->resetx = 0.001;
    earth->o_color = 12;
    earth->f_scale = 2.5;
    ParticleDialog* d = open();
    choose("earth");
    EXPECT_EQ(d->getActiveParticle(), earth);
    const struct {
        int field;
        const char* text;
    } shown[] = {{NAME, "earth"},      {X, "1.000000E-03"},    {Y, "0.000000E+00"},
                 {VZ, "0.000000E+00"}, {MASS, "1.000000E+00"}, {COLOR, "12"},
                 {VSCALE, "1.0000"},   {FSCALE, "2.5000"}};
    for (const auto& s : shown)
        EXPECT_EQ(textOf(field(s.field)), s.text) << s.field;
}

// Choosing saves what stands in the fields first, under the name in the
// name field.
TEST_F(ParticleDialogTest, ChoosingSavesTheFieldsFirst)
{
    Particle* earth = addParticle("earth", 1);
    addParticle("moon", 1);
    open();
    fill(NAME, "earth");
    fill(X, "42");
    fill(MASS, "9");
    choose("moon");
    EXPECT_EQ(earth->resetx, 42.0);
    EXPECT_EQ(earth->m, 9.0);
    EXPECT_EQ(textOf(field(NAME)), "moon");
}

// Values shown rounded ("%.4f", "%E") are saved again unrounded when the
// user did not touch their fields: going from particle to particle, or
// copying one under a new name, changes no value.
TEST_F(ParticleDialogTest, UntouchedFieldsKeepTheirExactValues)
{
    Particle* earth = addParticle("earth", 1.0 / 3.0);
    earth->v_scale = 0.00004;
    earth->f_scale = 0.123456789;
    earth->resetx = 1.0 / 7.0;
    earth->resetvz = 1e-9 / 3.0;
    earth->o_color = 1000000;
    addParticle("moon", 1);
    ParticleDialog* d = open();
    choose("earth");
    EXPECT_EQ(textOf(field(VSCALE)), "0.0000");
    choose("moon");
    EXPECT_EQ(earth->v_scale, 0.00004);
    EXPECT_EQ(earth->f_scale, 0.123456789);
    EXPECT_EQ(earth->resetx, 1.0 / 7.0);
    EXPECT_EQ(earth->resetvz, 1e-9 / 3.0);
    EXPECT_EQ(earth->m, 1.0 / 3.0);
    EXPECT_EQ(earth->find_quantity("mass")->value, 1.0 / 3.0);
    EXPECT_EQ(earth->o_color, 1000000);

    choose("earth");
    fill(NAME, "mars");
    clickOn(d->getOkButton());
    Particle* mars = model.find_particle("mars");
    ASSERT_NE(mars, nullptr);
    EXPECT_EQ(mars->v_scale, 0.00004);
    EXPECT_EQ(mars->m, 1.0 / 3.0);
    EXPECT_EQ(mars->find_quantity("mass")->value, 1.0 / 3.0);
    EXPECT_EQ(mars->resetx, 1.0 / 7.0);
    // A changed text counts as typed.
    choose("earth");
    fill(VSCALE, "0");
    clickOn(d->getOkButton());
    EXPECT_EQ(earth->v_scale, 0.0);
}

// The list is only a picture of the model: a chosen name that has gone
// from the model is not used; the list is brought up to date.
TEST_F(ParticleDialogTest, AChosenNameThatHasGoneIsNotUsed)
{
    addParticle("earth", 1);
    addParticle("moon", 1);
    ParticleDialog* d = open();
    choose("moon");
    fill(X, "3");
    ASSERT_EQ(d->getActiveParticle(), model.find_particle("moon"));
    model.remove_particle("earth");
    choose("earth");
    EXPECT_EQ(listEntries(d->getObjects()), std::vector<std::string>{"moon"});
    EXPECT_EQ(textOf(field(NAME)), "moon");
    EXPECT_EQ(model.find_particle("moon")->resetx, 3.0);
    EXPECT_EQ(d->getActiveParticle(), model.find_particle("moon"));
    EXPECT_EQ(model.find_particle("earth"), nullptr);
}

TEST_F(ParticleDialogTest, DeleteRemovesTheNamedParticleAndRebuildsTheList)
{
    addParticle("a", 1);
    addParticle("b", 1);
    ParticleDialog* d = open();
    fill(NAME, "c");
    clickOn(d->getOkButton()); // list: b a c, model: c b a
    EXPECT_EQ(listEntries(d->getObjects()), (std::vector<std::string>{"b", "a", "c"}));
    choose("b");
    clickOn(d->getDeleteButton());
    EXPECT_EQ(modelNames(model), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(listEntries(d->getObjects()), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(d->getActiveParticle(), nullptr);
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(textOf(field(k)), "") << k;

    // A name not in the model removes nothing but still clears and rebuilds.
    fill(NAME, "zz");
    fill(X, "1");
    clickOn(d->getDeleteButton());
    EXPECT_EQ(modelNames(model), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(textOf(field(X)), "");
    // A blank name does nothing at all.
    fill(NAME, "   ");
    fill(X, "1");
    clickOn(d->getDeleteButton());
    EXPECT_EQ(textOf(field(X)), "1");
    EXPECT_EQ(modelNames(model), (std::vector<std::string>{"c", "a"}));
}

// Names are kept as typed, blanks and file words included: the model file
// encodes every text, so what the dialog accepts comes back from a save and
// a load.
TEST_F(ParticleDialogTest, NamesWithBlanksAreKeptThroughTheModelFile)
{
    ParticleDialog* d = open();
    for (const char* name : {"big ball", " lead", "NEW_OBJECT", "SYSTEM_SECTION"}) {
        fill(NAME, name);
        fill(MASS, "3");
        clickOn(d->getOkButton());
    }
    EXPECT_EQ(topMessage(), nullptr);
    const std::vector<std::string> made{"SYSTEM_SECTION", "NEW_OBJECT", " lead", "big ball"};
    EXPECT_EQ(modelNames(model), made);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    model.save(f);
    std::rewind(f);
    PhysicsModel back;
    back.load(f);
    std::fclose(f);
    EXPECT_EQ(modelNames(back), made);
    for (Particle* p = back.headParticle; p; p = p->nextParticle)
        EXPECT_EQ(p->find_quantity("mass")->value, 3.0) << p->name;
}

TEST_F(ParticleDialogTest, ExitSavesAndCloses)
{
    ParticleDialog* d = open();
    fill(NAME, "ball");
    fill(Y, "50");
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    ASSERT_NE(model.find_particle("ball"), nullptr);
    EXPECT_EQ(model.find_particle("ball")->resety, 50.0);

    // A blank name with blank fields closes without changing the model.
    d = open();
    fill(NAME, " ");
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(modelNames(model), std::vector<std::string>{"ball"});
    EXPECT_EQ(model.find_particle("ball")->resety, 50.0);
}

// Values typed under a blank name are not thrown away: whichever control
// would save them says "type a name first" and keeps the fields and the
// dialog; once a name is typed, OK stores them.
TEST_F(ParticleDialogTest, ValuesUnderABlankNameAreRefusedAndKept)
{
    addParticle("earth", 6);
    struct Case {
        const char* what;
        int field;
        const char* typed;
    } cases[] = {{"OK", Y, "50"},
                 {"NEW", MASS, "2"},
                 {"EXIT", VX, "-3"},
                 {"QUANTITY", COLOR, "4"},
                 {"list", FSCALE, "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleDialog* d = open();
        fill(NAME, "  ");
        fill(c.field, c.typed);
        std::string what = c.what;
        if (what == "list")
            choose("earth");
        else
            clickOn(what == "OK"     ? d->getOkButton()
                    : what == "NEW"  ? d->getNewButton()
                    : what == "EXIT" ? d->getExitButton()
                                     : d->getQuantityButton());
        MessageDialog* m = topMessage();
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->getMessageBox()->getString(), "type a name first");
        okMessage();
        EXPECT_EQ(theWinMgr.getTopWindow(), d);
        EXPECT_EQ(textOf(field(c.field)), c.typed);
        EXPECT_EQ(textOf(field(NAME)), "  ");
        EXPECT_EQ(modelNames(model), std::vector<std::string>{"earth"});
        EXPECT_EQ(d->getActiveParticle(), nullptr);
        fill(NAME, "new");
        clickOn(d->getOkButton());
        EXPECT_EQ(topMessage(), nullptr);
        EXPECT_EQ(modelNames(model), (std::vector<std::string>{"new", "earth"}));
        model.remove_particle("new");
        theWinMgr.deleteWindow(d);
    }
}

// A number that is not finite would spread through every step and
// drawing: the save is refused with a message, nothing is created or
// changed, the fields stay for correcting and EXIT keeps the dialog open.
TEST_F(ParticleDialogTest, NumbersThatAreNotFiniteAreRefused)
{
    Particle* earth = addParticle("earth", 2);
    ParticleDialog* d = open();
    const struct {
        int field;
        const char* typed;
    } cases[] = {{X, "nan"},        {Y, "inf"},           {Z, "1e999"},  {VX, "-inf"},
                 {VY, "-1e400"},    {VZ, "NAN"},          {MASS, "inf"}, {COLOR, "nan"},
                 {VSCALE, "1e309"}, {FSCALE, "-infinity"}};
    for (const auto& c : cases) {
        for (const char* name : {"earth", "new"}) {
            fill(NAME, name);
            fill(c.field, c.typed);
            clickOn(d->getOkButton());
            MessageDialog* m = topMessage();
            ASSERT_NE(m, nullptr) << c.typed;
            EXPECT_STREQ(m->getMessageBox()->getString(), "numbers must be finite");
            okMessage();
            EXPECT_EQ(theWinMgr.getTopWindow(), d);
            EXPECT_EQ(theWinMgr.getSwap(), 0);
            EXPECT_EQ(textOf(field(c.field)), c.typed);
            EXPECT_EQ(modelNames(model), std::vector<std::string>{"earth"}) << c.typed;
            clickOn(d->getExitButton());
            ASSERT_EQ(theWinMgr.getTopWindow(), topMessage()) << c.typed;
            okMessage();
            EXPECT_EQ(theWinMgr.getTopWindow(), d);
            fill(c.field, "");
        }
    }
    EXPECT_EQ(earth->m, 2.0);
    EXPECT_EQ(earth->resetx, 0.0);
    EXPECT_EQ(earth->o_color, 15);
    EXPECT_EQ(earth->v_scale, 1.0);
}

// Every link and unlink goes through the model, which then knows that its
// force matches are stale: a field acting through "mass" takes hold of a
// particle made in the dialog at the next step, and lets go of a deleted
// one.
TEST_F(ParticleDialogTest, TheModelSeesParticlesComeAndGo)
{
    model.add_field(new Force("g", "mass", "0", "-10*mass", "0"));
    Particle* earth = addParticle("earth", 1);
    model.start_run();
    ASSERT_EQ(model.oneMoreStep(), 1);
    ParticleDialog* d = open();
    unsigned long before = model.engine().lists_generation();
    fill(NAME, "ball");
    fill(MASS, "2");
    clickOn(d->getOkButton());
    EXPECT_GT(model.engine().lists_generation(), before);
    Particle* ball = model.find_particle("ball");
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(model.oneMoreStep(), 1);
    EXPECT_EQ(ball->fy, -10.0);
    EXPECT_EQ(earth->fy, -10.0);

    before = model.engine().lists_generation();
    fill(NAME, "earth");
    clickOn(d->getDeleteButton());
    EXPECT_GT(model.engine().lists_generation(), before);
    ASSERT_EQ(model.oneMoreStep(), 1);
    EXPECT_EQ(model.headParticle, ball);
    EXPECT_EQ(ball->nextParticle, nullptr);
}

TEST_F(ParticleDialogTest, QuantityOpensTheQuantityDialogOfTheNamedParticle)
{
    ParticleDialog* d = open();
    // A blank name opens nothing.
    clickOn(d->getQuantityButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), d);

    fill(NAME, "ion");
    fill(MASS, "4");
    clickOn(d->getQuantityButton());
    Particle* ion = model.find_particle("ion");
    ASSERT_NE(ion, nullptr);
    EXPECT_EQ(ion->m, 4.0);
    QuantityDialog* q = d->getQuantityDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(theWinMgr.getTopWindow(), q);
    EXPECT_EQ(q->getParticle(), ion);
    EXPECT_EQ(q->origin(), Point(150, 150));
    EXPECT_EQ(q->width(), 300);
    EXPECT_EQ(q->height(), 300);
    EXPECT_EQ(listEntries(q->getQuantities()), std::vector<std::string>{"mass"});
    // The fields are kept, not cleared.
    EXPECT_EQ(textOf(field(NAME)), "ion");
    EXPECT_EQ(theWinMgr.getSwap(), 0);
}

} // namespace
