// GraphDialog: creates, edits and deletes the model's graphs and binds each
// to a monitor window by the monitor's name; graphs that name the same
// monitor share one window, and a window closes with the last graph in it.
#pragma once
#include "model/phymodel.h"
#include "dialogwin.h"

class Button;
class SelBoxEvent;
class labelBox;
class selectBox;
class textBox;
class winPanel;

class GraphDialog : public DialogWin {
public:
    // pmp is the model (not owned); the other arguments go to GrphWin.
    GraphDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    ~GraphDialog() override;

    // Stores the fields into the graph they name; 0 when saved or nothing
    // to save, 1 when refused with a message.
    int save();
    // dp has been taken off the model's list: its window closes unless a
    // graph of the list still shows in it.
    void mntrwindel(Graph* dp);

    Button* getOkButton() const { return OkButton; }
    Button* getNewButton() const { return NewButton; }
    Button* getDeleteButton() const { return DeleteButton; }
    Button* getExitButton() const { return ExitButton; }
    selectBox* getGraphObjects() const { return graphObjects; }
    selectBox* getParticleObjects() const { return particleObjects; }
    selectBox* getMonitorObjects() const { return monitorObjects; }
    textBox* getGraphName() const { return graphName; }
    labelBox* getParticleName() const { return particleName; }
    textBox* getMonitorName() const { return monitorName; }
    textBox* getFormulaY() const { return graphFormula_y; }
    textBox* getFormulaX() const { return graphFormula_x; }

private:
    Graph* activeGraph;
    PhysicsModel* pointerPhysicsModel; // not owned
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* OkButton;
    Button* NewButton;
    Button* DeleteButton;
    Button* ExitButton;
    selectBox* graphObjects;
    textBox* graphName;
    selectBox* particleObjects;
    labelBox* particleName;
    selectBox* monitorObjects;
    textBox* monitorName;
    textBox* graphFormula_y;
    textBox* graphFormula_x;
    winPanel* pan1;
    Handler* windowHandler; // the model's own (modelWindowHandler); not owned

    selectBox* addList(Point loc);
    void fillGraphs();
    void fillMonitors();
    int refuse(const char* message);
    void bindMonitor(const char* monitorName);
    void clearFields();
    void deleteGraph();
    void buttonPressed(View* source) override;
    void selected(const SelBoxEvent& sel) override;
    void showGraph(const char* name);
};
