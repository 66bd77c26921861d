/*
 * Collects a graph's name, particle, monitor and two formulas in fields, and nothing typed there
 * reaches the model until save() runs. A choice in the particle or monitor list just fills a
 * field, while a choice in the graph list saves the current fields first and then loads the chosen
 * graph. save() checks the fields, finds or creates the graph by name and has bindMonitor() give
 * it a window. Deletion unlinks the graph, settles its window and then frees it. The list boxes
 * hold copies of the model's names, so code that changes the model here also updates them.
 */
#include "graphdlg.h"

#include <string>

#include "dlgparts.h"
#include "dlgtext.h"
#include "messadlg.h"
#include "mntrwin.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/monitor.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

namespace {

// Names and formulas in the model can be null; the lists and fields are given an empty text
// instead.
const char* orBlank(const char* s)
{
    return s != nullptr ? s : "";
}

} // namespace

// Monitor windows opened from here get the model's handler as next handler, not this dialog,
// because they can stay open after the dialog is gone.
GraphDialog::GraphDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                         const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag),
      activeGraph(nullptr), pointerPhysicsModel(pmp), windowHandler(modelWindowHandler(pmp))
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    NewButton = add_button(pan1, this, Point(150, 265), 60, 20, title_text(TITLE_NEW));
    DeleteButton = add_button(pan1, this, Point(220, 265), 60, 20, title_text(TITLE_DELETE));
    OkButton = add_button(pan1, this, Point(290, 265), 60, 20, "OK");
    ExitButton = add_button(pan1, this, Point(360, 265), 60, 20, title_text(TITLE_EXIT));
    add_caption(pan1, Point(100, 10), 80, TITLE_GRAPHS);
    add_caption(pan1, Point(240, 10), 80, TITLE_PARTICLES);
    add_caption(pan1, Point(380, 10), 80, TITLE_MONITORS);
    add_caption(pan1, Point(10, 40), 60, TITLE_NAME);
    graphName = add_field(pan1, this, Point(80, 40), 15);
    add_caption(pan1, Point(10, 235), 60, "f(y) =");
    graphFormula_y = add_field(pan1, this, Point(80, 235), 55);
    add_caption(pan1, Point(10, 210), 60, "f(x) =");
    graphFormula_x = add_field(pan1, this, Point(80, 210), 55);
    add_caption(pan1, Point(10, 80), 60, TITLE_LIST);
    graphObjects = addList(Point(80, 80));
    fillGraphs();
    monitorName = add_field(pan1, this, Point(360, 40), 15);
    monitorObjects = addList(Point(360, 80));
    fillMonitors();
    particleName = add_readout(pan1, Point(220, 40), 125, "");
    particleObjects = addList(Point(220, 80));
    // The particle list is filled once, here; the graph and monitor lists are also rebuilt after a
    // deletion.
    for (Particle* p = pmp->headParticle; p; p = p->nextParticle)
        particleObjects->setString(orBlank(p->name));
}

// Pairs the constructor's setSwap(0), so that this dialog's hold on window switching ends with it.
GraphDialog::~GraphDialog()
{
    theWinMgr.setSwap(1);
}

// The lists have no next handler: their choices come through the GUI queue
// to the top window, this dialog.
selectBox* GraphDialog::addList(Point loc)
{
    selectBox* s = new selectBox(pan1, nullptr, loc, 7, 0);
    pan1->addView(s);
    return s;
}

void GraphDialog::fillGraphs()
{
    for (Graph* g = pointerPhysicsModel->headGraph; g; g = g->next_graph)
        graphObjects->setString(orBlank(g->get_graph_name()));
}

// Graphs without a window (a model file cut short) name no monitor.
void GraphDialog::fillMonitors()
{
    // Graphs that share a window yield the same name again, hence the unique insert: three graphs
    // in windows "a", "a" and "b" should give two entries.
    for (Graph* g = pointerPhysicsModel->headGraph; g; g = g->next_graph)
        if (g->display)
            monitorObjects->setUniqueString(orBlank(g->display->getName()));
}

// Returns 1 so that save() can show the message and report the refusal in one statement.
int GraphDialog::refuse(const char* message)
{
    showMessage(this, message, "MESSAGE");
    return 1;
}

// Every check comes before the first change, so a refused save leaves the model as it was. A blank
// graph name counts as nothing to save and returns 0, which lets EXIT close an empty dialog.
int GraphDialog::save()
{
    std::string name = field_text(graphName);
    if (is_blank(name))
        return 0;
    std::string particle = particleName->getString();
    if (is_blank(particle))
        return refuse("Select an Object");
    std::string monitorText = field_text(monitorName);
    if (is_blank(monitorText))
        return refuse("Type or select a monitor");
    // The typed name alone decides which graph is written. Loading "g1", changing the name to "g2"
    // and pressing OK leaves g1 in place and creates g2 if the model has none.
    activeGraph = pointerPhysicsModel->find_graph(name.c_str());
    if (!activeGraph) {
        activeGraph = new Graph(name.c_str());
        pointerPhysicsModel->add_graph(activeGraph);
        graphObjects->setString(name.c_str());
        graphObjects->paintAllArea();
    }
    // The graph is already in the model's list here, so a graph saved with its monitor name
    // unchanged finds a window of that name and opens no second one.
    bindMonitor(monitorText.c_str());
    activeGraph->set_object_name(particle.c_str());
    // Formulas are stored as typed, blank ones included; no syntax is checked here.
    activeGraph->set_graph_form_y(field_text(graphFormula_y).c_str());
    activeGraph->set_graph_form_x(field_text(graphFormula_x).c_str());
    return 0;
}

// The first graph whose window's monitor has the name lends its window;
// otherwise a new window is opened, and the dialog asks to come back to the
// front above it.
void GraphDialog::bindMonitor(const char* name)
{
    if (GraphDisplay* shared = display_named(pointerPhysicsModel->headGraph, name)) {
        activeGraph->display = shared;
        return;
    }
    monitorObjects->setString(name);
    monitorObjects->paintAllArea();
    MntrWin* w = new MntrWin(windowHandler, Point(10, 10), 350, 350, name, 1, 1, 1, 1, 1);
    activeGraph->display = w;
    // A new MntrWin names its monitor "any"; without this line a later search by the typed name
    // would miss the window and open another.
    w->getMonitor()->setName(name);
    w->paintAllArea();
    theEventGenerator.storeGUIEvent(new WinActEvent(this));
}

// The model closes the window unless a graph of the list still shows in
// that very window; the list of monitors then shows what is left.
void GraphDialog::mntrwindel(Graph* dp)
{
    // Needs dp still alive, since its window is what the model has to judge.
    pointerPhysicsModel->mntrwindel(dp);
    monitorObjects->clearAll();
    fillMonitors();
    monitorObjects->paintAllArea();
}

void GraphDialog::clearFields()
{
    graphName->setContent("");
    graphName->paintAllArea();
    particleName->setString("");
    particleName->paintAllArea();
    monitorName->setContent("");
    monitorName->paintAllArea();
    graphFormula_y->setContent("");
    graphFormula_y->paintAllArea();
    graphFormula_x->setContent("");
    graphFormula_x->paintAllArea();
}

// Works on the typed name, not on the list's selection; an unknown name deletes nothing but still
// clears the fields.
void GraphDialog::deleteGraph()
{
    std::string name = field_text(graphName);
    if (is_blank(name))
        return;
    // Unlinking comes first so that the graph does not count as a user of its own window. With two
    // graphs in one window, deleting the first keeps the window and deleting the second closes it.
    if (Graph* dp = pointerPhysicsModel->take_graph(name.c_str())) {
        mntrwindel(dp);
        // Cleared before the delete, or activeGraph would point to freed memory.
        if (dp == activeGraph)
            activeGraph = nullptr;
        delete dp;
    }
    clearFields();
    graphObjects->clearAll();
    fillGraphs();
    graphObjects->paintAllArea();
}

// NEW and OK act alike: save, then empty the fields for the next graph. EXIT saves too, and its
// close goes through the event queue because this call is still running inside the dialog.
void GraphDialog::buttonPressed(View* source)
{
    if (source == NewButton || source == OkButton) {
        if (save() == 0)
            clearFields();
    } else if (source == DeleteButton) {
        deleteGraph();
    } else if (source == ExitButton) {
        if (save() == 0)
            theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    }
}

void GraphDialog::selected(const SelBoxEvent& sel)
{
    View* source = sel.getSource();
    if (source == graphObjects) {
        // Loading overwrites the fields, so they are saved first; after a refusal they stay and
        // the choice has no effect.
        if (save() == 0)
            showGraph(sel.getString());
    } else if (source == particleObjects) {
        particleName->setString(sel.getString());
        particleName->paintAllArea();
    } else if (source == monitorObjects) {
        monitorName->setContent(sel.getString());
        monitorName->paintAllArea();
    }
}

// Leaves activeGraph alone, since save() looks the graph up again by the name shown.
void GraphDialog::showGraph(const char* name)
{
    graphName->setContent(name);
    graphName->paintAllArea();
    Graph* g = pointerPhysicsModel->find_graph(name);
    if (!g)
        return;
    particleName->setString(orBlank(g->get_object_name()));
    particleName->paintAllArea();
    // A graph without a window shows a blank monitor, and save() then refuses it until one is
    // typed or chosen.
    monitorName->setContent(g->display ? orBlank(g->display->getName()) : "");
    monitorName->paintAllArea();
    graphFormula_y->setContent(orBlank(g->get_graph_form_y()));
    graphFormula_y->paintAllArea();
    graphFormula_x->setContent(orBlank(g->get_graph_form_x()));
    graphFormula_x->paintAllArea();
}
