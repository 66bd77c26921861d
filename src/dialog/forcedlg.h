// ForceDialog edits the model's forces between pairs of particles, and
// FieldDialog (fielddlg.h) its fields on single particles. The two are twins
// that differ only in the list they edit, so both are a ForceListDialog told
// which list: a name field, the three formulas, the quantity name and the
// list of names, keyed by name (saving writes into the force of the typed
// name and creates it when the list has none).
#pragma once
#include <string>

#include "dialogwin.h"

class Force;
class PhysicsModel;
class SelBoxEvent;
class labelBox;
class selectBox;
class textBox;
class winPanel;

// One of the model's two lists of Force, reached only through the model's
// own list operations, so that what the model derives from its lists (the
// force matches) follows every change while it runs.
struct ForceList {
    Force* PhysicsModel::*head;
    void (PhysicsModel::*add)(Force*);
    Force* (PhysicsModel::*find)(const char*);
    int (PhysicsModel::*remove)(const char*);
};

class ForceListDialog : public DialogWin {
public:
    // The arguments after pmp go unchanged to GrphWin; the dialog is modal.
    ForceListDialog(const ForceList& list, Handler* next, PhysicsModel* pmp, Point location,
                    int wid, int len, const char* title, int dflag, int mmflag, int sflag,
                    int shflag, int tflag);
    // Lets other windows be raised again.
    ~ForceListDialog() override;

    // Writes the fields into the force of the typed name, creating it when
    // the list has none. 0 when saved, and when the name and every field are
    // blank (nothing to save); 1 when the name is blank but other texts are
    // typed, after a message: the model is then unchanged and the fields keep
    // their texts.
    int save();
    // Appends every name of the edited list to the list box, in list order.
    void fillforces();

    Force* getActiveForce() const { return activeForce; }
    Button* getOkButton() const { return OkButton; }
    Button* getNewButton() const { return NewButton; }
    Button* getDeleteButton() const { return DeleteButton; }
    Button* getExitButton() const { return ExitButton; }
    selectBox* getForces() const { return forces; }
    textBox* getForceName() const { return forceName; }
    textBox* getXforceBox() const { return xforceBox; }
    textBox* getYforceBox() const { return yforceBox; }
    textBox* getZforceBox() const { return zforceBox; }
    textBox* getQuantityBox() const { return quantityBox; }

private:
    ForceList edited;
    Force* activeForce;                // the force last saved or selected; null at start
    PhysicsModel* pointerPhysicsModel; // not owned
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* OkButton;
    Button* NewButton;
    Button* DeleteButton;
    Button* ExitButton;
    selectBox* forces;
    textBox* forceName;
    textBox* xforceBox;
    textBox* yforceBox;
    textBox* zforceBox;
    textBox* quantityBox;
    winPanel* pan1;

    Force* find(const char* name);
    Force* forceNamed(const std::string& name);
    int textsBlank();
    void emptyFields();
    void rebuildList();
    void buttonPressed(View* source) override;
    void deletePressed();
    void selected(const SelBoxEvent& sel) override;
    void showForce(const char* name);
};

class ForceDialog : public ForceListDialog {
public:
    ForceDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
};
