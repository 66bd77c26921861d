#include "partdlg.h"

#include <climits>
#include <cmath>
#include <string>

#include "dlgparts.h"
#include "dlgtext.h"
#include "messadlg.h"
#include "model/phymodel.h"
#include "quandlg.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

namespace {

// The numbers a save reads, in this order.
enum { X, Y, Z, VX, VY, VZ, MASS, COLOR, VSCALE, FSCALE, NUMBERS };

// The colour is stored as the whole number typed, truncated toward zero;
// beyond the range of an int the conversion would be undefined, so the
// value is clamped to that range first.
int colourNumber(double c)
{
    if (c >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (c <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(c);
}

} // namespace

ParticleDialog::ParticleDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                               const char* title, int dflag, int mmflag, int sflag, int shflag,
                               int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag),
      activeParticle(nullptr), pointerPhysicsModel(pmp), thequantitydialog(nullptr)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    buildButtons();
    buildFields();
    objectName->setFocus();
    add_caption(pan1, Point(10, 100), 50, TITLE_LIST);
    objects = new selectBox(pan1, nullptr, Point(70, 100), 7, 120);
    fillparticles();
    pan1->addView(objects);
}

ParticleDialog::~ParticleDialog()
{
    theWinMgr.setSwap(1);
}

void ParticleDialog::buildButtons()
{
    NewButton = add_button(pan1, this, Point(380, 20), 60, 20, title_text(TITLE_NEW));
    DeleteButton = add_button(pan1, this, Point(380, 45), 60, 20, title_text(TITLE_DELETE));
    OkButton = add_button(pan1, this, Point(450, 20), 60, 20, "OK");
    ExitButton = add_button(pan1, this, Point(450, 45), 60, 20, title_text(TITLE_EXIT));
    QuantityButton = add_button(pan1, this, Point(400, 210), 100, 20, title_text(TITLE_QUANTITY));
}

// The panel routes keys to its last text field, so the creation order also
// decides where the keyboard goes: the name field, made last, has it first.
void ParticleDialog::buildFields()
{
    cValueBox = addField(Point(370, 175), 70, title_text(TITLE_COLOR), Point(450, 175), 9);
    fScaleBox = addField(Point(370, 150), 80, title_text(TITLE_F_SCALE), Point(458, 150), 8);
    vScaleBox = addField(Point(370, 125), 80, title_text(TITLE_V_SCALE), Point(458, 125), 8);
    mValueBox = addField(Point(370, 100), 30, title_text(TITLE_MASS_IS), Point(410, 100), 14);
    vzValueBox = addField(Point(200, 225), 30, title_text(TITLE_VZ_IS), Point(240, 225), 14);
    vyValueBox = addField(Point(200, 200), 30, title_text(TITLE_VY_IS), Point(240, 200), 14);
    vxValueBox = addField(Point(200, 175), 30, title_text(TITLE_VX_IS), Point(240, 175), 14);
    zValueBox = addField(Point(200, 150), 30, "z=", Point(240, 150), 14);
    yValueBox = addField(Point(200, 125), 30, title_text(TITLE_Y_IS), Point(240, 125), 14);
    xValueBox = addField(Point(200, 100), 30, "x=", Point(240, 100), 14);
    objectName = addField(Point(10, 30), 50, title_text(TITLE_NAME), Point(70, 30), 14);
}

textBox* ParticleDialog::addField(Point captionAt, int captionWidth, const char* caption,
                                  Point fieldAt, int chars)
{
    add_caption(pan1, captionAt, captionWidth, caption);
    return add_field(pan1, this, fieldAt, chars);
}

textBox* ParticleDialog::getField(int k) const
{
    textBox* const fields[] = {objectName, xValueBox, yValueBox, zValueBox, vxValueBox, vyValueBox,
                               vzValueBox, mValueBox, cValueBox, vScaleBox, fScaleBox};
    return k >= 0 && k < 11 ? fields[k] : nullptr;
}

void ParticleDialog::clearText()
{
    for (int k = 0; k < 11; k++) {
        getField(k)->setContent("");
        getField(k)->paintAllArea();
    }
}

void ParticleDialog::fillparticles()
{
    for (Particle* p = pointerPhysicsModel->headParticle; p; p = p->nextParticle)
        objects->setString(p->name);
}

void ParticleDialog::setmValue(const char* str)
{
    mValueBox->setContent(str);
}

void ParticleDialog::setmValue(double value)
{
    mValueBox->setContent(value);
}

// The model's particle of that name; a new one, with its "mass" quantity and
// its entry in the list, when there is none.
Particle* ParticleDialog::particleNamed(const char* name)
{
    if (Particle* p = pointerPhysicsModel->find_particle(name))
        return p;
    Particle* p = new Particle(name);
    p->add_quantity(new Quantity("mass", 1.0));
    pointerPhysicsModel->add_particle(p);
    objects->setString(name);
    objects->paintAllArea();
    return p;
}

// Every number is checked before anything is created or changed, so a
// refused save leaves the model exactly as it was.
int ParticleDialog::save()
{
    textBox* const boxes[NUMBERS] = {xValueBox,  yValueBox, zValueBox, vxValueBox, vyValueBox,
                                     vzValueBox, mValueBox, cValueBox, vScaleBox,  fScaleBox};
    if (is_blank(field_text(objectName)))
        return blankName(boxes);
    std::string name = field_text(objectName);
    double values[NUMBERS];
    for (int k = 0; k < NUMBERS; k++) {
        values[k] = boxes[k]->getNumber();
        if (!std::isfinite(values[k])) {
            showMessage(this, NOT_FINITE_MESSAGE);
            return REFUSED;
        }
    }
    activeParticle = particleNamed(name.c_str());
    store(activeParticle, values);
    return SAVED;
}

// Values typed under a blank name would be thrown away with the fields:
// they are refused, and kept for a name to be typed.
int ParticleDialog::blankName(textBox* const* boxes)
{
    for (int k = 0; k < NUMBERS; k++)
        if (!is_blank(field_text(boxes[k]))) {
            showMessage(this, NO_NAME_MESSAGE);
            return REFUSED;
        }
    return BLANK_NAME;
}

// A mass of 0 or less is ignored; a positive one is mirrored in the
// particle's first "mass" quantity, which forces match by.
void ParticleDialog::store(Particle* p, const double* values)
{
    p->resetx = values[X];
    p->resety = values[Y];
    p->resetz = values[Z];
    p->resetvx = values[VX];
    p->resetvy = values[VY];
    p->resetvz = values[VZ];
    if (values[MASS] > 0) {
        p->m = values[MASS];
        if (Quantity* q = p->find_quantity("mass"))
            q->value = values[MASS];
    }
    p->o_color = colourNumber(values[COLOR]);
    p->v_scale = values[VSCALE];
    p->f_scale = values[FSCALE];
}

// The number forms remember the exact values, so showing a particle and
// saving it again changes nothing, however the texts round.
void ParticleDialog::show(Particle* p)
{
    objectName->setContent(p->name);
    const double reset[] = {p->resetx, p->resety, p->resetz, p->resetvx, p->resetvy, p->resetvz};
    for (int k = 0; k < 6; k++)
        getField(k + 1)->setContent(reset[k]);
    mValueBox->setContent(p->m);
    cValueBox->setContent(p->o_color);
    vScaleBox->setContent(p->v_scale, 4);
    fScaleBox->setContent(p->f_scale, 4);
    for (int k = 0; k < 11; k++)
        getField(k)->paintAllArea();
}

void ParticleDialog::rebuildList()
{
    objects->clearAll();
    fillparticles();
    objects->paintAllArea();
}

// A refused save keeps the fields, and the dialog, for correcting them.
void ParticleDialog::buttonPressed(View* source)
{
    if (source == NewButton || source == OkButton) {
        if (save() != REFUSED)
            clearText();
    } else if (source == QuantityButton) {
        quantityPressed();
    } else if (source == DeleteButton) {
        deletePressed();
    } else if (source == ExitButton) {
        if (save() != REFUSED)
            theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    }
}

void ParticleDialog::quantityPressed()
{
    if (save() != SAVED)
        return;
    char* title = objectName->getString();
    thequantitydialog =
        new QuantityDialog(this, activeParticle, Point(150, 150), 300, 300, title, 0, 0, 0, 1, 1);
    delete[] title;
    paintAllArea();
    thequantitydialog->paintAllArea();
}

void ParticleDialog::deletePressed()
{
    std::string name = field_text(objectName);
    if (is_blank(name))
        return;
    if (pointerPhysicsModel->find_particle(name.c_str()) == activeParticle)
        activeParticle = nullptr;
    pointerPhysicsModel->remove_particle(name.c_str());
    clearText();
    rebuildList();
}

// The fields are saved before the chosen particle is shown. The list is
// only a picture of the model: when the chosen name has gone from the model
// the list is brought up to date instead.
void ParticleDialog::selected(const SelBoxEvent& sel)
{
    if (sel.getSource() != objects)
        return;
    if (save() == REFUSED)
        return;
    Particle* p = pointerPhysicsModel->find_particle(sel.getString());
    if (p == nullptr) {
        rebuildList();
        return;
    }
    activeParticle = p;
    show(p);
}
