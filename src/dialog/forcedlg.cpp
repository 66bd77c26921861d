#include "forcedlg.h"

#include <string>

#include "dlgparts.h"
#include "dlgtext.h"
#include "messadlg.h"
#include "model/force.h"
#include "model/phymodel.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

namespace {

const ForceList FORCES = {&PhysicsModel::headForce, &PhysicsModel::add_force,
                          &PhysicsModel::find_force, &PhysicsModel::remove_force};

} // namespace

ForceListDialog::ForceListDialog(const ForceList& list, Handler* next, PhysicsModel* pmp,
                                 Point location, int wid, int len, const char* title, int dflag,
                                 int mmflag, int sflag, int shflag, int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag), edited(list),
      activeForce(nullptr), pointerPhysicsModel(pmp)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    NewButton = add_button(pan1, this, Point(290, 40), 60, 20, title_text(TITLE_NEW));
    DeleteButton = add_button(pan1, this, Point(290, 65), 60, 20, title_text(TITLE_DELETE));
    OkButton = add_button(pan1, this, Point(360, 40), 60, 20, "OK");
    ExitButton = add_button(pan1, this, Point(360, 65), 60, 20, title_text(TITLE_EXIT));
    add_caption(pan1, Point(10, 230), 70, TITLE_QUANTITY);
    quantityBox = add_field(pan1, this, Point(90, 230), 14);
    add_caption(pan1, Point(10, 200), 70, TITLE_FZ_IS);
    zforceBox = add_field(pan1, this, Point(90, 200), 42);
    add_caption(pan1, Point(10, 170), 70, TITLE_FY_IS);
    yforceBox = add_field(pan1, this, Point(90, 170), 42);
    add_caption(pan1, Point(10, 140), 70, TITLE_FX_IS);
    xforceBox = add_field(pan1, this, Point(90, 140), 42);
    add_caption(pan1, Point(10, 30), 70, TITLE_NAME);
    forceName = add_field(pan1, this, Point(90, 30), 15);
    forceName->setFocus();
    add_caption(pan1, Point(10, 60), 70, TITLE_LIST);
    // Without a next handler the selection reaches the dialog through the GUI
    // queue, after the click, so rebuilding the list never pulls an entry
    // away from under its own click.
    forces = new selectBox(pan1, nullptr, Point(90, 60), 4, 0);
    fillforces();
    pan1->addView(forces);
}

ForceListDialog::~ForceListDialog()
{
    theWinMgr.setSwap(1);
}

Force* ForceListDialog::find(const char* name)
{
    return (pointerPhysicsModel->*edited.find)(name);
}

void ForceListDialog::fillforces()
{
    for (Force* f = pointerPhysicsModel->*edited.head; f != nullptr; f = f->next_force)
        forces->setString(f->get_name());
}

// The force of that name, made and linked through the model when the list
// has none, so that a running model sees it at its next step.
Force* ForceListDialog::forceNamed(const std::string& name)
{
    Force* f = find(name.c_str());
    if (f != nullptr)
        return f;
    f = new Force(name.c_str(), " ", " ", " ", " ");
    (pointerPhysicsModel->*edited.add)(f);
    forces->setString(name.c_str());
    forces->paintAllArea();
    return f;
}

// A blank name saves nothing. With texts typed it is refused, since OK, NEW
// and a choice from the list would otherwise throw them away. Every other
// text is stored as typed: the model file holds any text, and the model
// reports a formula's errors when it evaluates it. The message is in lower
// case, like the model's own: the Greek glyph set draws capitals as Greek
// letters, so it reads the same in both languages.
int ForceListDialog::save()
{
    std::string name = field_text(forceName);
    if (is_blank(name)) {
        if (textsBlank())
            return 0;
        showMessage(this, NO_NAME_MESSAGE);
        return 1;
    }
    activeForce = forceNamed(name);
    activeForce->setFx(field_text(xforceBox).c_str());
    activeForce->setFy(field_text(yforceBox).c_str());
    activeForce->setFz(field_text(zforceBox).c_str());
    activeForce->setQuantity(field_text(quantityBox).c_str());
    return 0;
}

// The formulas and the quantity are all blank.
int ForceListDialog::textsBlank()
{
    for (textBox* t : {xforceBox, yforceBox, zforceBox, quantityBox})
        if (!is_blank(field_text(t)))
            return 0;
    return 1;
}

void ForceListDialog::emptyFields()
{
    for (textBox* t : {forceName, xforceBox, yforceBox, zforceBox, quantityBox}) {
        t->setContent("");
        t->paintAllArea();
    }
}

// The list box shows the model's list as it is now.
void ForceListDialog::rebuildList()
{
    forces->clearAll();
    fillforces();
    forces->paintAllArea();
}

// A refused save keeps the fields, and EXIT keeps the dialog open, so the
// texts can be corrected.
void ForceListDialog::buttonPressed(View* source)
{
    if (source == NewButton || source == OkButton) {
        if (save() == 0)
            emptyFields();
    } else if (source == DeleteButton) {
        deletePressed();
    } else if (source == ExitButton) {
        if (save() == 0)
            theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    }
}

void ForceListDialog::deletePressed()
{
    std::string name = field_text(forceName);
    if (is_blank(name))
        return;
    if (find(name.c_str()) == activeForce)
        activeForce = nullptr;
    (pointerPhysicsModel->*edited.remove)(name.c_str());
    emptyFields();
    rebuildList();
}

// The chosen name is looked up afresh: when the model no longer has it, the
// list is brought up to date and nothing is shown under the stale name, so
// that a later save cannot create it again by accident.
void ForceListDialog::selected(const SelBoxEvent& sel)
{
    if (sel.getSource() == forces)
        showForce(sel.getString());
}

void ForceListDialog::showForce(const char* name)
{
    if (save() != 0)
        return;
    Force* f = find(name);
    if (f == nullptr) {
        activeForce = nullptr;
        emptyFields();
        rebuildList();
        return;
    }
    activeForce = f;
    forceName->setContent(name);
    forceName->paintAllArea();
    xforceBox->setContent(f->get_x_form());
    xforceBox->paintAllArea();
    yforceBox->setContent(f->get_y_form());
    yforceBox->paintAllArea();
    zforceBox->setContent(f->get_z_form());
    zforceBox->paintAllArea();
    quantityBox->setContent(f->get_quantity());
    quantityBox->paintAllArea();
}

ForceDialog::ForceDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                         const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag)
    : ForceListDialog(FORCES, next, pmp, location, wid, len, title, dflag, mmflag, sflag, shflag,
                      tflag)
{}
