// The quantity dialog driven through the window manager, opened as the
// particle dialog opens it: creating, editing and deleting a particle's
// quantities, the rules of "mass", and the particle dialog kept in step.
#include "dialog/quandlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialog/messadlg.h"
#include "dialog/partdlg.h"
#include "dialog_util.h"
#include "model/phymodel.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"

namespace {

enum { MASS_FIELD = 7 }; // the mass field's place in ParticleDialog::getField

std::vector<std::string> quantityNames(Particle* p)
{
    std::vector<std::string> out;
    for (Quantity* q = p->qp; q; q = q->nextQuantity)
        out.push_back(q->name);
    return out;
}

class QuantityDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ion = new Particle("ion");
        ion->m = 2;
        ion->add_quantity(new Quantity("mass", 2));
        ion->add_quantity(new Quantity("q", -1));
        model.add_particle(ion);
    }

    // The user's way in: the particle dialog, the particle's name, QUANTITY.
    QuantityDialog* open(const char* name = "ion")
    {
        particles = new ParticleDialog(nullptr, &model, Point(30, 100), 550, 300,
                                       title_text(TITLE_PARTICLE), 0, 0, 0, 1, 1);
        particles->paintAllArea();
        typeInto(particles->getObjectName(), name);
        clickOn(particles->getQuantityButton());
        dialog = particles->getQuantityDialog();
        return dialog;
    }
    void fill(const char* name, const char* value)
    {
        typeInto(dialog->getQuantityName(), name);
        typeInto(dialog->getValueBox(), value);
    }
    void choose(const char* name) { chooseEntry(dialog->getQuantities(), name); }
    // The message on top says `text`; OK closes it.
    void expectMessage(const char* text)
    {
        MessageDialog* m = topMessage();
        ASSERT_NE(m, nullptr) << text;
        EXPECT_STREQ(m->getMessageBox()->getString(), text);
        clickOn(m->getOkButton());
        EXPECT_EQ(theWinMgr.getTopWindow(), dialog);
        EXPECT_EQ(theWinMgr.getSwap(), 0);
    }

    PhysicsModel model;
    Particle* ion = nullptr;
    ParticleDialog* particles = nullptr;
    QuantityDialog* dialog = nullptr;
};

TEST_F(QuantityDialogTest, OpensOverTheParticleDialogWithTheParticlesQuantities)
{
    QuantityDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
    EXPECT_EQ(d->getParticle(), ion);
    EXPECT_EQ(listEntries(d->getQuantities()), (std::vector<std::string>{"q", "mass"}));
    EXPECT_EQ(d->getQuantityName()->hasFocus(), 1);
    const Point pan(154, 174);
    struct Case {
        View* v;
        Point at;
    } cases[] = {
        {d->getNewButton(), Point(80, 220)},  {d->getDeleteButton(), Point(80, 245)},
        {d->getOkButton(), Point(150, 220)},  {d->getExitButton(), Point(150, 245)},
        {d->getValueBox(), Point(110, 60)},   {d->getQuantityName(), Point(110, 30)},
        {d->getQuantities(), Point(110, 90)},
    };
    for (const Case& c : cases) {
        Rect r = c.v->getArea();
        c.v->areaS(&r);
        EXPECT_EQ(Point(r.left, r.top), pan + c.at) << show(r);
    }
    EXPECT_EQ(d->getQuantities()->width(), 130);
}

TEST_F(QuantityDialogTest, LooksAsLaidOut)
{
    open();
    choose("mass");
    expectScreenIs("quandlg.png");
}

// The refusal stands over the dialog, which is shown inactive beneath it.
TEST_F(QuantityDialogTest, ARefusedMassLooksAsLaidOut)
{
    QuantityDialog* d = open();
    fill("mass", "-1");
    clickOn(d->getOkButton());
    ASSERT_NE(topMessage(), nullptr);
    expectScreenIs("quandlg-refusal.png");
}

TEST_F(QuantityDialogTest, OkCreatesOrEditsAQuantityByName)
{
    QuantityDialog* d = open();
    fill("charge", "1.6e-19");
    clickOn(d->getOkButton());
    EXPECT_EQ(quantityNames(ion), (std::vector<std::string>{"charge", "q", "mass"}));
    EXPECT_EQ(ion->find_quantity("charge")->value, 1.6e-19);
    EXPECT_EQ(d->getActiveQuantity(), ion->find_quantity("charge"));
    EXPECT_EQ(listEntries(d->getQuantities()), (std::vector<std::string>{"q", "mass", "charge"}));
    EXPECT_EQ(textOf(d->getQuantityName()), "");
    EXPECT_EQ(textOf(d->getValueBox()), "");

    // An existing name is edited; an empty value is 0, not the 1.0 a new
    // quantity starts with.
    fill("q", "3");
    clickOn(d->getNewButton());
    EXPECT_EQ(ion->find_quantity("q")->value, 3.0);
    fill("spin", "");
    clickOn(d->getOkButton());
    EXPECT_EQ(ion->find_quantity("spin")->value, 0.0);
    EXPECT_EQ(quantityNames(ion), (std::vector<std::string>{"spin", "charge", "q", "mass"}));
    // A blank name with a blank value does nothing, and the fields are
    // cleared.
    fill("  ", "");
    clickOn(d->getOkButton());
    EXPECT_EQ(quantityNames(ion).size(), 4u);
    EXPECT_EQ(topMessage(), nullptr);
    EXPECT_EQ(textOf(d->getQuantityName()), "");
}

// A value typed under a blank name is not thrown away: OK, NEW, EXIT and a
// choice from the list say "type a name first" and keep the fields and the
// dialog; once a name is typed, OK stores the value.
TEST_F(QuantityDialogTest, AValueUnderABlankNameIsRefusedAndKept)
{
    const char* const controls[] = {"OK", "NEW", "EXIT", "list"};
    for (const char* control : controls) {
        SCOPED_TRACE(control);
        QuantityDialog* d = open();
        fill(" ", "5");
        std::string what = control;
        if (what == "list")
            chooseEntry(d->getQuantities(), "q");
        else
            clickOn(what == "OK"    ? d->getOkButton()
                    : what == "NEW" ? d->getNewButton()
                                    : d->getExitButton());
        MessageDialog* m = topMessage();
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->getMessageBox()->getString(), "type a name first");
        clickOn(m->getOkButton());
        EXPECT_EQ(theWinMgr.getTopWindow(), d);
        EXPECT_EQ(textOf(d->getValueBox()), "5");
        EXPECT_EQ(quantityNames(ion), (std::vector<std::string>{"q", "mass"}));
        fill("spin", "5");
        clickOn(d->getOkButton());
        EXPECT_EQ(topMessage(), nullptr);
        ASSERT_NE(ion->find_quantity("spin"), nullptr);
        EXPECT_EQ(ion->find_quantity("spin")->value, 5.0);
        ion->remove_quantity("spin");
        theWinMgr.deleteWindow(d);
        theWinMgr.deleteWindow(particles);
    }
}

TEST_F(QuantityDialogTest, AValidMassIsAlsoTheParticlesMassAndShowsInTheParticleDialog)
{
    QuantityDialog* d = open();
    fill("mass", "2.5");
    clickOn(d->getOkButton());
    EXPECT_EQ(ion->m, 2.5);
    EXPECT_EQ(ion->find_quantity("mass")->value, 2.5);
    EXPECT_EQ(textOf(particles->getField(MASS_FIELD)), "2.5");
    // Capital M is another, ordinary quantity.
    fill("Mass", "-7");
    clickOn(d->getOkButton());
    EXPECT_EQ(ion->find_quantity("Mass")->value, -7.0);
    EXPECT_EQ(ion->m, 2.5);
}

// "mass" must be positive: the refusal says so, stores nothing, keeps the
// fields and the dialog (EXIT included), and creates no "mass" on a
// particle that had none.
TEST_F(QuantityDialogTest, AMassThatIsNotPositiveIsRefusedBeforeAnythingIsCreated)
{
    Particle* bare = new Particle("bare");
    bare->m = 3;
    model.add_particle(bare);
    QuantityDialog* d = open("bare");
    ASSERT_EQ(d->getParticle(), bare);
    for (const char* value : {"0", "-1", "", "none", "nan", "inf"}) {
        fill("mass", value);
        clickOn(d->getOkButton());
        expectMessage(title_text(TITLE_CORRECT_MASS));
        EXPECT_EQ(bare->find_quantity("mass"), nullptr) << value;
        EXPECT_EQ(bare->m, 3.0) << value;
        EXPECT_EQ(textOf(d->getValueBox()), value);
        EXPECT_EQ(listEntries(d->getQuantities()), std::vector<std::string>{}) << value;
        clickOn(d->getExitButton());
        expectMessage(title_text(TITLE_CORRECT_MASS));
    }
    // A valid one creates it, in step with the particle's mass.
    fill("mass", "4");
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), particles);
    EXPECT_EQ(bare->find_quantity("mass")->value, 4.0);
    EXPECT_EQ(bare->m, 4.0);
    // Closing leaves the particle dialog's hold on window switching.
    EXPECT_EQ(theWinMgr.getSwap(), 0);
}

TEST_F(QuantityDialogTest, OtherValuesThatAreNotFiniteAreRefused)
{
    QuantityDialog* d = open();
    for (const char* value : {"nan", "inf", "-1e999"}) {
        fill("g", value);
        clickOn(d->getOkButton());
        expectMessage("numbers must be finite");
        EXPECT_EQ(ion->find_quantity("g"), nullptr) << value;
        fill("q", value);
        clickOn(d->getOkButton());
        expectMessage("numbers must be finite");
        EXPECT_EQ(ion->find_quantity("q")->value, -1.0) << value;
    }
}

// Forces and formulas name a quantity as one word: a name with a blank,
// even a trailing one, could never be used, so it is refused.
TEST_F(QuantityDialogTest, ANameWithABlankIsRefused)
{
    QuantityDialog* d = open();
    for (const char* name : {"q ", " q", "my charge"}) {
        fill(name, "1");
        clickOn(d->getOkButton());
        expectMessage("No blanks in a quantity name");
        EXPECT_EQ(quantityNames(ion), (std::vector<std::string>{"q", "mass"})) << name;
        EXPECT_EQ(ion->find_quantity("q")->value, -1.0) << name;
        EXPECT_EQ(textOf(d->getQuantityName()), name);
    }
}

TEST_F(QuantityDialogTest, DeleteRemovesAnyQuantityButMass)
{
    QuantityDialog* d = open();
    fill("mass", "2");
    clickOn(d->getDeleteButton());
    expectMessage("mass cannot be deleted");
    EXPECT_EQ(quantityNames(ion), (std::vector<std::string>{"q", "mass"}));
    EXPECT_EQ(textOf(d->getQuantityName()), "mass");

    // A field through "q" acts on the ion until its q is deleted, and not
    // at the next scan after.
    model.add_field(new Force("push", "q", "4", "0", "0"));
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(ion->fx, 2.0);
    choose("q");
    EXPECT_EQ(d->getActiveQuantity(), ion->find_quantity("q"));
    clickOn(d->getDeleteButton());
    ASSERT_TRUE(model.force_scan());
    EXPECT_EQ(ion->fx, 0.0);
    EXPECT_EQ(quantityNames(ion), std::vector<std::string>{"mass"});
    EXPECT_EQ(listEntries(d->getQuantities()), std::vector<std::string>{"mass"});
    EXPECT_EQ(d->getActiveQuantity(), nullptr);
    EXPECT_EQ(textOf(d->getQuantityName()), "");

    // A name the particle does not have removes nothing but clears.
    fill("zz", "1");
    clickOn(d->getDeleteButton());
    EXPECT_EQ(quantityNames(ion), std::vector<std::string>{"mass"});
    EXPECT_EQ(textOf(d->getValueBox()), "");
}

TEST_F(QuantityDialogTest, ChoosingSavesFirstAndARefusedSaveIgnoresTheChoice)
{
    QuantityDialog* d = open();
    choose("q");
    EXPECT_EQ(textOf(d->getValueBox()), "-1.000000E+00");
    typeInto(d->getValueBox(), "5");
    choose("mass");
    EXPECT_EQ(ion->find_quantity("q")->value, 5.0);
    EXPECT_EQ(textOf(d->getQuantityName()), "mass");
    EXPECT_EQ(textOf(d->getValueBox()), "2.000000E+00");

    typeInto(d->getValueBox(), "-2");
    choose("q");
    expectMessage(title_text(TITLE_CORRECT_MASS));
    EXPECT_EQ(textOf(d->getQuantityName()), "mass");
    EXPECT_EQ(ion->m, 2.0);
}

// Values shown in the exponent form round to seven digits; a field left as
// shown keeps the exact value, here and in the particle dialog's mass.
TEST_F(QuantityDialogTest, UntouchedValuesKeepTheirExactValue)
{
    ion->m = 1.0 / 3.0;
    ion->find_quantity("mass")->value = 1.0 / 3.0;
    ion->find_quantity("q")->value = 1.0 / 7.0;
    QuantityDialog* d = open();
    choose("q");
    choose("mass");
    EXPECT_EQ(ion->find_quantity("q")->value, 1.0 / 7.0);
    clickOn(d->getOkButton());
    EXPECT_EQ(ion->m, 1.0 / 3.0);
    EXPECT_EQ(textOf(particles->getField(MASS_FIELD)), "3.333333E-01");
    clickOn(d->getExitButton());
    ASSERT_EQ(theWinMgr.getTopWindow(), particles);
    clickOn(particles->getOkButton());
    EXPECT_EQ(ion->m, 1.0 / 3.0);
    EXPECT_EQ(ion->find_quantity("mass")->value, 1.0 / 3.0);
}

// Quantities are linked and unlinked through the particle, so a force that
// acts through a new quantity takes hold at the next step.
TEST_F(QuantityDialogTest, TheModelSeesQuantitiesComeAndGo)
{
    Particle* other = new Particle("other");
    other->add_quantity(new Quantity("k", 1));
    other->add_quantity(new Quantity("mass", 1));
    model.add_particle(other);
    model.add_force(new Force("spring", "k", "1", "0", "0"));
    model.start_run();
    ASSERT_EQ(model.oneMoreStep(), 1);
    ASSERT_EQ(model.oneMoreStep(), 1);
    EXPECT_EQ(other->fx, 0.0);

    QuantityDialog* d = open();
    fill("k", "1");
    clickOn(d->getOkButton());
    ASSERT_EQ(model.oneMoreStep(), 1);
    EXPECT_NE(other->fx, 0.0);

    fill("k", "");
    clickOn(d->getDeleteButton());
    ASSERT_EQ(model.oneMoreStep(), 1);
    EXPECT_EQ(other->fx, 0.0);
}

TEST_F(QuantityDialogTest, AChosenNameThatHasGoneIsNotUsed)
{
    QuantityDialog* d = open();
    ion->remove_quantity("q");
    choose("q");
    EXPECT_EQ(listEntries(d->getQuantities()), std::vector<std::string>{"mass"});
    EXPECT_EQ(textOf(d->getQuantityName()), "");
    EXPECT_EQ(d->getActiveQuantity(), nullptr);
}

// Opened on its own it leaves window switching as it found it.
TEST_F(QuantityDialogTest, LeavesTheWindowSwitchingAlone)
{
    QuantityDialog* d =
        new QuantityDialog(nullptr, ion, Point(150, 150), 300, 300, "ion", 0, 0, 0, 1, 1);
    d->paintAllArea();
    dialog = d;
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    // Without a particle dialog beneath, a valid mass is still stored.
    fill("mass", "8");
    clickOn(d->getExitButton());
    EXPECT_EQ(theWinMgr.getTopWindow(), nullptr);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    EXPECT_EQ(ion->m, 8.0);
}

} // namespace
