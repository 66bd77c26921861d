#include "quandlg.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "dlgparts.h"
#include "dlgtext.h"
#include "messadlg.h"
#include "model/particle.h"
#include "partdlg.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winpan.h"

namespace {

int isMass(const std::string& name)
{
    return name == "mass";
}

} // namespace

QuantityDialog::QuantityDialog(Handler* next, Particle* part, Point location, int wid, int len,
                               const char* title, int dflag, int mmflag, int sflag, int shflag,
                               int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag),
      activeQuantity(nullptr), anyParticle(part)
{
    pan1 = new winPanel(this);
    addView(pan1);
    NewButton = add_button(pan1, this, Point(80, 220), 60, 20, title_text(TITLE_NEW));
    DeleteButton = add_button(pan1, this, Point(80, 245), 60, 20, title_text(TITLE_DELETE));
    OkButton = add_button(pan1, this, Point(150, 220), 60, 20, "OK");
    ExitButton = add_button(pan1, this, Point(150, 245), 60, 20, title_text(TITLE_EXIT));
    add_caption(pan1, Point(10, 60), 90, TITLE_VALUE);
    qValueBox = add_field(pan1, this, Point(110, 60), 15);
    add_caption(pan1, Point(10, 30), 90, TITLE_QUANTITY);
    quantityName = add_field(pan1, this, Point(110, 30), 15);
    quantityName->setFocus();
    add_caption(pan1, Point(10, 90), 90, TITLE_LIST);
    quantities = new selectBox(pan1, nullptr, Point(110, 90), 7, 0);
    fillquantities();
    pan1->addView(quantities);
}

void QuantityDialog::fillquantities()
{
    for (Quantity* q = anyParticle->qp; q; q = q->nextQuantity)
        quantities->setString(q->name);
}

// 1, after saying why, when the value cannot be stored under that name.
// Forces and fields name their quantity without blanks and formulas read it
// as one word, so a quantity whose name holds a blank (a trailing one is
// easily typed and never seen) could never be used. "mass" must be positive
// (NaN is not), and no value may be infinite or NaN.
int QuantityDialog::refuses(const std::string& name, double value)
{
    const char* complaint = nullptr;
    if (has_white_space(name))
        complaint = "No blanks in a quantity name";
    else if (isMass(name) && !(value > 0 && std::isfinite(value)))
        complaint = title_text(TITLE_CORRECT_MASS);
    else if (!std::isfinite(value))
        complaint = NOT_FINITE_MESSAGE;
    if (complaint == nullptr)
        return 0;
    showMessage(this, complaint);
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
    std::string name = field_text(quantityName);
    if (is_blank(name)) {
        // A value typed under a blank name would be thrown away with it.
        if (is_blank(field_text(qValueBox)))
            return 0;
        showMessage(this, NO_NAME_MESSAGE);
        return 1;
    }
    double value = qValueBox->getNumber();
    if (refuses(name, value))
        return 1;
    activeQuantity = quantityNamed(name.c_str());
    activeQuantity->value = value;
    if (isMass(name)) {
        anyParticle->m = value;
        tellParticleDialog(value);
    }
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
    std::string typed = field_text(qValueBox);
    if (std::atof(typed.c_str()) == value)
        pd->setmValue(typed.c_str());
    else
        pd->setmValue(value);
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
    std::string name = field_text(quantityName);
    if (isMass(name)) {
        showMessage(this, "mass cannot be deleted", "MESSAGE");
        return;
    }
    if (is_blank(name))
        return;
    if (anyParticle->find_quantity(name.c_str()) == activeQuantity)
        activeQuantity = nullptr;
    anyParticle->remove_quantity(name.c_str());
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
