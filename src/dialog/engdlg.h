// EngineDialog: sets how the model is integrated: the numerical method, the
// starting time step, the adaptive method's largest step and error tolerance,
// the stroboscope and the condition that stops a run. The strobe toggle acts
// at once; EXIT applies the rest and closes, unless a number cannot run,
// which a message explains.
#pragma once
#include "dialogwin.h"

class PhysicsModel;
class SelBoxEvent;
class ToggleButton;
class labelBox;
class selectBox;
class textBox;
class winPanel;

// The names of the methods, the same in every language, by
// integration_method - 1.
extern const char* const METHOD_NAMES[6];

class EngineDialog : public DialogWin {
public:
    // The arguments after pmp go unchanged to GrphWin; the dialog is modal.
    EngineDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                 const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    // Lets other windows be raised again.
    ~EngineDialog() override;

    Button* getExitButton() const { return ExitButton; }
    selectBox* getMethods() const { return methods; }
    labelBox* getIntmethod() const { return intmethod; }
    textBox* getDtBox() const { return dtBox; }
    textBox* getDtmaxBox() const { return dtmaxBox; }
    textBox* getEBox() const { return eBox; }
    textBox* getStrobeBox() const { return strobeBox; }
    ToggleButton* getStrobeButton() const { return strobeButton; }
    textBox* getStopBox() const { return stopBox; }

private:
    PhysicsModel* pointerPhysicsModel; // not owned
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* ExitButton;
    selectBox* methods;
    labelBox* intmethod;
    textBox* dtBox;
    textBox* dtmaxBox;
    textBox* eBox;
    textBox* strobeBox;
    ToggleButton* strobeButton;
    textBox* stopBox; // the stop condition; empty: none
    winPanel* pan1;

    textBox* addNumber(Point loc, double value);
    void addMethodLabel();
    void addMethodList();
    void buttonPressed(View* source) override;
    void selected(const SelBoxEvent& sel) override;
    void exitPressed();
};
