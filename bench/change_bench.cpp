// What asking "has the model changed?" costs when Escape or EXIT comes: the
// model rendered by the model writer into memory and compared with the
// rendering kept at the last load or save, for models of N particles, each
// with a few quantities, under one force. Prints one line per size.
//   change_bench
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "model/phymodel.h"
#include "toolkit/applic.h"
#include "toolkit/winmgr.h"
#include "user1.h"

namespace {

using Clock = std::chrono::steady_clock;

void addParticles(PhysicsModel* m, int n)
{
    for (int k = 0; k < n; ++k) {
        Particle* p = new Particle(("body" + std::to_string(k)).c_str());
        p->m = 1.0 + k;
        p->add_quantity(new Quantity("mass", p->m));
        p->add_quantity(new Quantity("charge", -1.0 * k));
        p->add_quantity(new Quantity("radius", 0.5));
        p->resetx = k;
        p->resety = -k;
        m->add_particle(p);
    }
    m->add_force(new Force("gravity", "mass", "-mass1*mass2*(x2-x1)", "-mass1*mass2*(y2-y1)",
                           "-mass1*mass2*(z2-z1)"));
}

// Seconds per call, repeated for at least a quarter of a second.
double timePerCheck(User1* u, int* changed)
{
    int calls = 0;
    Clock::time_point start = Clock::now(), now = start;
    while (calls < 5 || now - start < std::chrono::milliseconds(250)) {
        *changed = u->modelChanged();
        ++calls;
        now = Clock::now();
    }
    return std::chrono::duration<double>(now - start).count() / calls;
}

} // namespace

int main()
{
    std::string file = "/tmp/kinemax-change-bench-" + std::to_string(getpid()) + ".kmx";
    for (int n : {2, 50, 1000, 10000}) {
        User1* u = new User1(2);
        addParticles(u->getModel(), n);
        u->save(file.c_str());
        int changed = 1;
        double t = timePerCheck(u, &changed);
        std::printf("%5d particles: %8.3f ms per check (changed: %d)\n", n, t * 1e3, changed);
        theApplication.removeClient(u);
        delete u;
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
    }
    std::remove(file.c_str());
    return 0;
}
