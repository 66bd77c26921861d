#include "quandlg.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dlgcommon.h"
#include "model/particle.h"
#include "partdlg.h"
#include "toolkit/button.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winpan.h"

namespace {

int isMass(const char* name)
{
    return std::strcmp(name, "mass") == 0;
}

} // namespace

QuantityDialog::QuantityDialog(Handler* next, Particle* part, Point location, int wid, int len,
                               const char* title, int dflag, int mmflag, int sflag, int shflag,
                               int tflag)
    : GrphWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag),
      activeQuantity(nullptr), anyParticle(part)
{
    pan1 = new winPanel(this);
    addView(pan1);
    NewButton = addDialogButton(pan1, this, Point(80, 220), 60, 20, dialogText(19));
    DeleteButton = addDialogButton(pan1, this, Point(80, 245), 60, 20, dialogText(20));
    OkButton = addDialogButton(pan1, this, Point(150, 220), 60, 20, "OK");
    ExitButton = addDialogButton(pan1, this, Point(150, 245), 60, 20, dialogText(13));
    addDialogCaption(pan1, Point(10, 60), 90, dialogText(32));
    qValueBox = addDialogField(pan1, this, Point(110, 60), 15);
    addDialogCaption(pan1, Point(10, 30), 90, dialogText(21));
    quantityName = addDialogField(pan1, this, Point(110, 30), 15);
    quantityName->setFocus();
    addDialogCaption(pan1, Point(10, 90), 90, dialogText(22));
    quantities = new selectBox(pan1, nullptr, Point(110, 90), 7, 0);
    fillquantities();
    pan1->addView(quantities);
}

void QuantityDialog::fillquantities()
{
    for (Quantity* q = anyParticle->qp; q; q = q->nextQuantity)
        quantities->setString(q->name);
}

// 1, after saying why, when the value cannot be stored under that name:
// "mass" must be positive (NaN is not), and no value may be infinite or NaN.
int QuantityDialog::refuses(const char* name, double value)
{
    const char* complaint = nullptr;
    if (isMass(name) && !(value > 0 && std::isfinite(value)))
        complaint = dialogText(44);
    else if (!std::isfinite(value))
        complaint = NOT_FINITE_MESSAGE;
    if (complaint == nullptr)
        return 0;
    showDialogMessage(this, complaint, dialogText(40));
    return 1;
}

// The particle's quantity of that name; a new one, with its entry in the
// list, when there is none.
Quantity* QuantityDialog::quantityNamed(const char* name)
{
    if (Quantity* q = anyParticle->find_quantity(name))
        return q;
    Quantity* q = new Quantity(name, 1.0);
    anyParticle->add_quantity(q);
    quantities->setString(name);
    quantities->paintAllArea();
    return q;
}

// The value is checked before a quantity is created: a refused "mass" must
// not be left behind with 1.0, disagreeing with the particle's mass.
int QuantityDialog::save()
{
    char* name = quantityName->getString();
    if (isBlankName(name)) {
        delete[] name;
        return 0;
    }
    double value = qValueBox->getNumber();
    if (refuses(name, value)) {
        delete[] name;
        return 1;
    }
    activeQuantity = quantityNamed(name);
    activeQuantity->value = value;
    if (isMass(name)) {
        anyParticle->m = value;
        tellParticleDialog(value);
    }
    delete[] name;
    return 0;
}

// The particle dialog gets the value field's text as it stands; a text the
// user left as shown goes over as the exact number behind it, in the same
// exponent form, so that dialog's next save keeps it unrounded too.
void QuantityDialog::tellParticleDialog(double value)
{
    ParticleDialog* pd = dynamic_cast<ParticleDialog*>(nextHandler);
    if (pd == nullptr)
        return;
    char* typed = qValueBox->getString();
    if (std::atof(typed) == value)
        pd->setmValue(typed);
    else
        pd->setmValue(value);
    delete[] typed;
}

void QuantityDialog::clearFields()
{
    quantityName->setContent("");
    quantityName->paintAllArea();
    qValueBox->setContent("");
    qValueBox->paintAllArea();
}

void QuantityDialog::rebuildList()
{
    quantities->clearAll();
    fillquantities();
    quantities->paintAllArea();
}

void QuantityDialog::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case BUTTON_EVENT:
        buttonPressed(static_cast<const ButtonEvent&>(action).getSource());
        break;
    case SEL_BOX:
        selected(static_cast<const SelBoxEvent&>(action));
        break;
    default:
        GrphWin::handleEvent(action);
        break;
    }
}

// A refused value keeps the fields, and the dialog, for correcting it.
void QuantityDialog::buttonPressed(View* source)
{
    if (source == NewButton || source == OkButton) {
        if (save() == 0)
            clearFields();
    } else if (source == DeleteButton) {
        deletePressed();
    } else if (source == ExitButton) {
        if (save() == 0)
            theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    }
}

void QuantityDialog::deletePressed()
{
    char* name = quantityName->getString();
    if (isMass(name)) {
        delete[] name;
        showDialogMessage(this, "mass cannot be deleted", "MESSAGE");
        return;
    }
    if (isBlankName(name)) {
        delete[] name;
        return;
    }
    if (anyParticle->find_quantity(name) == activeQuantity)
        activeQuantity = nullptr;
    anyParticle->remove_quantity(name);
    delete[] name;
    clearFields();
    rebuildList();
}

// The fields are saved before the chosen quantity is shown; a refused save
// ignores the choice. A name that has gone from the particle brings the
// list up to date instead.
void QuantityDialog::selected(const SelBoxEvent& sel)
{
    if (sel.getSource() != quantities)
        return;
    if (save() == 1)
        return;
    Quantity* q = anyParticle->find_quantity(sel.getString());
    if (q == nullptr) {
        rebuildList();
        return;
    }
    activeQuantity = q;
    quantityName->setContent(q->name);
    quantityName->paintAllArea();
    qValueBox->setContent(q->value);
    qValueBox->paintAllArea();
}
