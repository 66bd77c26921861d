// plotdemo: a falling-ball model with a small control window (RUN, STOP,
// RESET, GRAPH and the two read-outs), so that scripted sessions can make
// graphs in the graph dialog and watch them drawn into their monitor
// windows while the model runs. Run it with a script:
//   plotdemo --headless --script SESSION
// The ball starts at the origin at (0, 40) units per second, the stone at
// (0, 30), both under -9.81 in y; RK4 with steps of 0.05.
#include <cstdlib>
#include <new>

#include "dialog/graphdlg.h"
#include "dialog/messadlg.h"
#include "platform/platform.h"
#include "titles.h"
#include "toolkit/applic.h"
#include "toolkit/button.h"
#include "toolkit/client.h"
#include "toolkit/labelbox.h"
#include "toolkit/winpan.h"

namespace {

// A read-out of the control window, as the model shows a graph's values.
class ReadoutLabel : public ModelReadout {
public:
    explicit ReadoutLabel(labelBox* label) : label(label) {}
    void setShowString(const char* text) override { label->setShowString(text); }
    void setShow(double value) override { label->setShow(value); }

private:
    labelBox* label; // named only: the view tree owns it
};

Particle* addBody(PhysicsModel& model, const char* name, double vy, int color)
{
    Particle* p = new Particle(name);
    p->add_quantity(new Quantity("mass", 1.0));
    p->resetvy = p->vy = vy;
    p->o_color = color;
    model.add_particle(p);
    return p;
}

class ControlWindow : public GrphWin {
public:
    explicit ControlWindow(PhysicsModel* model)
        : GrphWin(nullptr, Point(380, 10), 250, 140, "PLOT DEMO", 0, 0, 0, 1, 1), model(model)
    {
        pan = new winPanel(this);
        addView(pan);
        run = addButton(Point(10, 10), title_text(TITLE_RUN));
        stop = addButton(Point(80, 10), title_text(TITLE_STOP));
        restart = addButton(Point(150, 10), title_text(TITLE_RESET));
        graph = addButton(Point(10, 40), title_text(TITLE_GRAPH));
        xOut = addLine(Point(10, 70));
        yOut = addLine(Point(10, 90));
        xReadout = new ReadoutLabel(xOut);
        yReadout = new ReadoutLabel(yOut);
        model->set_readouts(xReadout, yReadout);
        model->set_reporter(&reporter);
    }
    ~ControlWindow() override
    {
        model->set_readouts(nullptr, nullptr);
        model->set_reporter(nullptr);
        delete xReadout;
        delete yReadout;
    }

    void handleEvent(const Event& action) override
    {
        if (action.getType() != BUTTON_EVENT) {
            GrphWin::handleEvent(action);
            return;
        }
        View* source = static_cast<const ButtonEvent&>(action).getSource();
        if (source == run)
            model->start_run();
        else if (source == stop)
            model->pause_run();
        else if (source == restart)
            model->restart_run();
        else if (source == graph)
            openGraphDialog();
    }

private:
    PhysicsModel* model; // not owned
    MessageReporter reporter;
    winPanel* pan;
    Button* run;
    Button* stop;
    Button* restart;
    Button* graph;
    labelBox* xOut;
    labelBox* yOut;
    ReadoutLabel* xReadout; // owned
    ReadoutLabel* yReadout; // owned

    Button* addButton(Point loc, const char* caption)
    {
        Button* b = new Button(pan, this, loc, 60, 20, caption);
        pan->addView(b);
        return b;
    }
    labelBox* addLine(Point loc)
    {
        labelBox* l = new labelBox(pan, loc, 200, 18, " ", 1);
        l->setJustification(LEFT);
        l->setActiveStyle(TEXT_FRAME_2);
        l->setnonActiveStyle(TEXT_FRAME_2);
        l->setPanelColor(3);
        pan->addView(l);
        return l;
    }
    void openGraphDialog()
    {
        GraphDialog* d = new GraphDialog(this, model, Point(30, 100), 550, 330,
                                         title_text(TITLE_GRAPH), 0, 0, 0, 1, 1);
        d->paintAllArea();
    }
};

// Steps the model on every second pass while it runs and sends the graphs
// their points, as the main window does.
class Stepper : public Client {
public:
    explicit Stepper(PhysicsModel* model) : Client(2), model(model) {}
    ~Stepper() override { delete model; }
    int idleProcess() override
    {
        if (Client::idleProcess() == 1)
            return 1;
        if (model->simulation_stage != STAGE_RUNNING)
            return 0;
        model->oneMoreStep();
        if (model->simulation_stage == STAGE_RUNNING)
            model->calcUpdateAllGraphs();
        return 0;
    }

private:
    PhysicsModel* model; // owned
};

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(my_handler);
    if (!platform_configure(&argc, argv))
        return EXIT_FAILURE;
    PhysicsModel* model = new PhysicsModel;
    model->integration_method = METHOD_RUNGE_KUTTA;
    model->resetdt = model->dt = 0.05;
    model->add_field(new Force("gravity", "mass", "0", "-9.81*mass", "0"));
    addBody(*model, "stone", 30, 10);
    addBody(*model, "ball", 40, 14);
    new Stepper(model);
    (new ControlWindow(model))->paintAllArea();
    theApplication.run();
}
