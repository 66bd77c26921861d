// QuantityDialog: edits the named numbers (quantities) of one particle, by
// name like the particle dialog. "mass" is special: it cannot be deleted,
// its value must be positive, and a new value is also the particle's mass.
// It is opened from the particle dialog, which it reports mass changes to.
#pragma once
#include <string>

#include "dialogwin.h"

class Button;
class Particle;
class Quantity;
class SelBoxEvent;
class selectBox;
class textBox;
class winPanel;

class QuantityDialog : public DialogWin {
public:
    // part is edited, not owned; the other arguments go, in this order, to
    // GrphWin. The window-switching flag is left as the particle dialog
    // below set it.
    QuantityDialog(Handler* next, Particle* part, Point location, int wid, int len,
                   const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    ~QuantityDialog() override {}

    // Writes the value field into the quantity named in the name field,
    // creating it when the particle has none of that name. 0 when saved or
    // when the name and the value are blank (nothing done); 1 when the value
    // was refused, or typed under a blank name (a message says why, and
    // nothing was created or changed).
    int save();
    // Appends the name of each of the particle's quantities, from the head.
    void fillquantities();

    // For callers and tests that look at the dialog.
    Quantity* getActiveQuantity() const { return activeQuantity; }
    Particle* getParticle() const { return anyParticle; }
    Button* getOkButton() const { return OkButton; }
    Button* getNewButton() const { return NewButton; }
    Button* getDeleteButton() const { return DeleteButton; }
    Button* getExitButton() const { return ExitButton; }
    selectBox* getQuantities() const { return quantities; }
    textBox* getQuantityName() const { return quantityName; }
    textBox* getValueBox() const { return qValueBox; }

private:
    Quantity* activeQuantity; // the quantity last saved or selected; named only
    Particle* anyParticle;
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* OkButton;
    Button* NewButton;
    Button* DeleteButton;
    Button* ExitButton;
    selectBox* quantities;
    textBox* quantityName;
    textBox* qValueBox;
    winPanel* pan1;

    int refuses(const std::string& name, double value);
    Quantity* quantityNamed(const char* name);
    void tellParticleDialog(double value);
    void clearFields();
    void rebuildList();
    void buttonPressed(View* source) override;
    void deletePressed();
    void selected(const SelBoxEvent& sel) override;
};
