#include "engdlg.h"

#include <cstring>

#include "dlgparts.h"
#include "messadlg.h"
#include "model/phymodel.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

const char* const METHOD_NAMES[6] = {"Euler",    "Modified Euler", "Runge Kutta 4th",
                                     "Adaptive", "Euler-Cromer",   "Velocity Verlet"};
static_assert(METHOD_EULER == 1 && METHOD_MODIFIED_EULER == 2 && METHOD_RUNGE_KUTTA == 3 &&
                  METHOD_ADAPTIVE == 4 && METHOD_CROMER == 5 && METHOD_VERLET == 6 &&
                  METHOD_LAST == 6,
              "METHOD_NAMES is indexed by integration_method - 1");

EngineDialog::EngineDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                           const char* title, int dflag, int mmflag, int sflag, int shflag,
                           int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag),
      pointerPhysicsModel(pmp)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    ExitButton = add_button(pan1, this, Point(260, 65), 60, 20, title_text(TITLE_EXIT));
    add_caption(pan1, Point(10, 150), 210, TITLE_TIME_INTERVAL);
    strobeButton = new ToggleButton(pan1, this, Point(60, 240), 110, 20, title_text(TITLE_STROBE),
                                    pmp->strobeflag);
    pan1->addView(strobeButton);
    strobeBox = addNumber(Point(230, 240), pmp->strobeinterval);
    eBox = addNumber(Point(230, 210), pmp->e);
    dtmaxBox = addNumber(Point(230, 180), pmp->dt_max);
    dtBox = addNumber(Point(230, 150), pmp->resetdt);
    add_caption(pan1, Point(10, 180), 210, TITLE_MAX_TIME_INTERVAL);
    add_caption(pan1, Point(10, 210), 210, TITLE_ERROR_TOLERANCE);
    addMethodLabel();
    add_caption(pan1, Point(10, 30), 70, TITLE_METHOD);
    add_caption(pan1, Point(10, 60), 70, TITLE_LIST);
    addMethodList();
    add_caption(pan1, Point(262, 92), 122, TITLE_STOP_WHEN);
    stopBox = add_field(pan1, this, Point(262, 117), 14);
    stopBox->setContent(pmp->stop_condition().c_str());
}

EngineDialog::~EngineDialog()
{
    theWinMgr.setSwap(1);
}

// Shown in the exponent form; a field left alone reads back the exact value.
textBox* EngineDialog::addNumber(Point loc, double value)
{
    textBox* t = new textBox(pan1, this, loc, 14);
    t->setContent(value);
    pan1->addView(t);
    return t;
}

// A method number outside the table shows no name.
void EngineDialog::addMethodLabel()
{
    int m = pointerPhysicsModel->integration_method;
    const char* name = m >= 1 && m <= METHOD_LAST ? METHOD_NAMES[m - 1] : "";
    intmethod = add_readout(pan1, Point(90, 30), 125, name);
}

// Without a next handler the choice reaches the dialog through the GUI
// queue, after the click has been handled.
void EngineDialog::addMethodList()
{
    methods = new selectBox(pan1, nullptr, Point(90, 60), 4, 158);
    for (const char* name : METHOD_NAMES)
        methods->setString(name);
    pan1->addView(methods);
}

void EngineDialog::buttonPressed(View* source)
{
    if (source == strobeButton)
        pointerPhysicsModel->strobeflag = pointerPhysicsModel->strobeflag ? 0 : 1;
    else if (source == ExitButton)
        exitPressed();
}

void EngineDialog::selected(const SelBoxEvent& sel)
{
    if (sel.getSource() == methods) {
        intmethod->setString(sel.getString());
        intmethod->paintAllArea();
    }
}

// A step, largest step, tolerance or strobe interval that is not a finite
// number above 0 would freeze time or run it backwards; then nothing is
// applied and the dialog stays open for correcting. Numbers whose text was
// left alone keep the model's exact value.
namespace {
// Nothing but blanks stands for no condition, as an empty field does.
bool blank_text(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ')
            return false;
    return true;
}
} // namespace

void EngineDialog::exitPressed()
{
    PhysicsModel* pm = pointerPhysicsModel;
    double step = dtBox->getNumber();
    double largest = dtmaxBox->getNumber();
    double tolerance = eBox->getNumber();
    double strobe = strobeBox->getNumber();
    const char* why = check_numeric_settings(step, largest, tolerance, strobe);
    if (why != nullptr) {
        showMessage(this, why);
        return;
    }
    pm->resetdt = step;
    pm->dt_max = largest;
    pm->e = tolerance;
    pm->strobeinterval = strobe;
    char* method = intmethod->getLabelString();
    for (int m = 1; m <= METHOD_LAST; m++)
        if (std::strcmp(method, METHOD_NAMES[m - 1]) == 0)
            pm->integration_method = m;
    delete[] method;
    char* stop = stopBox->getString();
    pm->set_stop_condition(blank_text(stop) ? "" : stop);
    delete[] stop;
    theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}
