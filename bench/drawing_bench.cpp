// The running program's drawing, headless: for N gravitating bodies with
// trails and both arrows on, the cost of an RK4 step, of one drawing of the
// stage and the particles, and the idle turns per second they allow; then
// the 200-body model in the application loop paced at 200 passes a second,
// as the program runs it, counting the steps it keeps.
//   drawing_bench [SECONDS]   (the paced run's length, 5 by default)
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/scratch_dir.h"
#include "model/phymodel.h"
#include "platform/platform.h"
#include "toolkit/applic.h"
#include "toolkit/event.h"
#include "toolkit/grphwin.h"
#include "toolkit/winmgr.h"
#include "user1.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const GX = "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+1)^1.5";
const char* const GY = "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+1)^1.5";
const char* const GZ = "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2+1)^1.5";

// Bodies on a spiral through the cube, slowly turning, each in a colour of
// its own, so that trails and arrows cross the whole view.
void addBodies(PhysicsModel* m, int n)
{
    for (int k = 0; k < n; ++k) {
        double a = k * 2.399963, r = 20.0 + 60.0 * k / n;
        Particle* p = new Particle("body");
        p->m = 1.0;
        p->add_quantity(new Quantity("mass", 1.0));
        p->resetx = r * std::cos(a);
        p->resety = r * std::sin(a);
        p->resetz = 40.0 * std::sin(3.0 * a);
        p->resetvx = -std::sin(a) * 2.0;
        p->resetvy = std::cos(a) * 2.0;
        p->o_color = 1 + k % 15;
        p->v_scale = 5.0;
        p->f_scale = 20.0;
        m->add_particle(p);
    }
    m->add_force(new Force("gravity", "mass", GX, GY, GZ));
    m->integration_method = METHOD_RUNGE_KUTTA;
    m->resetdt = 0.01;
}

// Presses a control of the world window at its place in the panel.
void press(User1* u, Point inPanel)
{
    Point p = u->getWorldWindow()->origin() + Point(4, 24) + inPanel + Point(5, 5);
    theWinMgr.handleEvent(MouseEvent(p, 1, CLICKED));
    theWinMgr.handleEvent(MouseEvent(p, 0, RELEASED));
    while (Event* e = theEventGenerator.getNextGUIEvent()) {
        theWinMgr.handleEvent(*e);
        delete e;
    }
}

User1* openModel(int n, int period)
{
    User1* u = new User1(period);
    theWinMgr.repaint(Rect(0, 0, 639, 479));
    addBodies(u->getModel(), n);
    // Trails, force arrows, velocity arrows; then raise the world window.
    press(u, Point(10, 255));
    press(u, Point(40, 255));
    press(u, Point(70, 255));
    u->getModel()->start_run();
    return u;
}

void close(User1* u)
{
    theApplication.removeClient(u);
    delete u;
    while (View* w = theWinMgr.getTopWindow())
        theWinMgr.deleteWindow(w);
}

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Repeats work until a quarter of a second has gone, at least 5 times;
// returns milliseconds per call.
template <class F>
double perCall(F work)
{
    int calls = 0;
    Clock::time_point start = Clock::now(), now;
    do {
        work();
        ++calls;
        now = Clock::now();
    } while (calls < 5 || seconds(start, now) < 0.25);
    return 1000.0 * seconds(start, now) / calls;
}

void measure(int n)
{
    User1* u = openModel(n, 1);
    PhysicsModel* m = u->getModel();
    u->idleProcess(); // the preparation step, drawn
    double step = perCall([&] { m->oneMoreStep(); });
    double draw = perCall([&] { u->screenOutput(); });
    double turn = perCall([&] { u->idleProcess(); });
    std::printf("| %4d | %9.3f | %9.3f | %9.3f | %6.1f %% | %6.1f %% | %9.0f |\n", n, step, draw,
                turn, 100.0 * draw / step, 100.0 * draw / (step + draw), 1000.0 / turn);
    close(u);
}

// The program's own loop with its platform pacing: what the user gets.
void paced(int n, double length)
{
    ScratchDir dir;
    if (dir.path().empty())
        return;
    std::string script = dir.file("wait.script");
    std::ofstream(script) << "wait 1000000\n";
    std::vector<std::string> args = {"drawing_bench", "--headless",          "--script",
                                     script,          "--passes-per-second", "200"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    if (!platform_configure(&argc, argv.data()))
        return;
    User1* u = openModel(n, 2);
    PhysicsModel* m = u->getModel();
    theApplication.start();
    Clock::time_point start = Clock::now();
    long passes = 0;
    while (seconds(start, Clock::now()) < length) {
        theApplication.pass();
        ++passes;
    }
    double wall = seconds(start, Clock::now());
    double steps = m->time_counter / m->resetdt;
    std::printf("paced at 200 passes/s, %d bodies, %.1f s: %.1f passes/s, %.1f steps/s "
                "(%ld drawings)\n",
                n, wall, passes / wall, steps / wall, u->getDrawings());
    close(u);
}

} // namespace

int main(int argc, char** argv)
{
    double length = argc > 1 ? std::atof(argv[1]) : 5.0;
    std::printf("cores: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("trails, force and velocity arrows on; RK4; ms per call\n");
    std::printf("| bodies | RK4 step | drawing | idle turn | drawing/step | drawing share | "
                "turns/s |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int n : {10, 50, 200})
        measure(n);
    paced(200, length);
}
