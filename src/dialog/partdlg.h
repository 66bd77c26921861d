// ParticleDialog: creates, edits and deletes the model's particles. It is
// keyed by name: a save writes the fields into the particle named in the
// name field, creating it when the model has none of that name. What it
// edits is the initial state, which the model takes at its next reset.
#pragma once
#include "dialogwin.h"

class Button;
class Particle;
class PhysicsModel;
class QuantityDialog;
class SelBoxEvent;
class selectBox;
class textBox;
class winPanel;

class ParticleDialog : public DialogWin {
public:
    // What save() did.
    enum { SAVED = 0, BLANK_NAME = 1, REFUSED = 2 };

    // pmp is edited, not owned; the other arguments go, in this order, to
    // GrphWin. Window switching is off while the dialog is open.
    ParticleDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                   const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    ~ParticleDialog() override;

    // Writes the fields into the particle named in the name field. BLANK_NAME
    // when the name and every field are blank; REFUSED, after a message, when
    // values stand under a blank name or a field holds a number that is not
    // finite; nothing is changed in any of these cases.
    int save();
    // Empties all eleven text fields and repaints them.
    void clearText();
    // Appends the name of every particle, from the head of the model's list.
    void fillparticles();
    // Puts a text, or a number in the exponent form, into the mass field
    // without repainting (the quantity dialog does, when "mass" changes).
    void setmValue(const char* str);
    void setmValue(double value);

    // For callers and tests that look at the dialog.
    Particle* getActiveParticle() const { return activeParticle; }
    QuantityDialog* getQuantityDialog() const { return thequantitydialog; }
    Button* getOkButton() const { return OkButton; }
    Button* getNewButton() const { return NewButton; }
    Button* getDeleteButton() const { return DeleteButton; }
    Button* getExitButton() const { return ExitButton; }
    Button* getQuantityButton() const { return QuantityButton; }
    selectBox* getObjects() const { return objects; }
    textBox* getObjectName() const { return objectName; }
    // The eleven fields in the order clearText empties them: name, x, y, z,
    // vx, vy, vz, mass, colour, velocity scale, force scale.
    textBox* getField(int k) const;

private:
    Particle* activeParticle; // the particle last saved or selected; named only
    PhysicsModel* pointerPhysicsModel;
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them. The quantity dialog belongs to the window manager.
    Button* QuantityButton;
    QuantityDialog* thequantitydialog;
    Button* OkButton;
    Button* NewButton;
    Button* DeleteButton;
    Button* ExitButton;
    selectBox* objects;
    textBox* objectName;
    textBox* xValueBox;
    textBox* yValueBox;
    textBox* zValueBox;
    textBox* vxValueBox;
    textBox* vyValueBox;
    textBox* vzValueBox;
    textBox* mValueBox;
    textBox* vScaleBox;
    textBox* fScaleBox;
    textBox* cValueBox;
    winPanel* pan1;

    void buildButtons();
    void buildFields();
    textBox* addField(Point captionAt, int captionWidth, const char* caption, Point fieldAt,
                      int chars);
    Particle* particleNamed(const char* name);
    int blankName(textBox* const* boxes);
    void store(Particle* p, const double* values);
    void show(Particle* p);
    void rebuildList();
    void buttonPressed(View* source) override;
    void quantityPressed();
    void deletePressed();
    void selected(const SelBoxEvent& sel) override;
};
