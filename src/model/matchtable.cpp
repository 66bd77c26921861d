#include "model/matchtable.h"

#include <atomic>

#include "model/force.h"
#include "model/formtoken.h"
#include "model/particle.h"
#include "model/quantity.h"

namespace {

std::atomic<unsigned long> last_serial{0};

} // namespace

unsigned long model_new_serial()
{
    return ++last_serial;
}

void MatchTable::update(Particle* particles, Force* field_list, Force* force_list)
{
    outline(particles, field_list, force_list, scratch);
    if (built && scratch == shape)
        return;
    rebuild(particles, field_list, force_list);
    shape.swap(scratch);
    built = true;
}

void MatchTable::outline(Particle* particles, Force* field_list, Force* force_list,
                         std::vector<unsigned long>& out)
{
    out.clear();
    for (Particle* p = particles; p; p = p->nextParticle) {
        out.push_back(p->serial());
        for (Quantity* q = p->qp; q; q = q->nextQuantity)
            out.push_back(q->serial());
        out.push_back(0);
    }
    out.push_back(0);
    for (Force* f = field_list; f; f = f->next_force)
        out.push_back(f->serial());
    out.push_back(0);
    for (Force* f = force_list; f; f = f->next_force)
        out.push_back(f->serial());
}

// The loops of the reference force_scan, recording instead of evaluating:
// every field, on every particle, once for every quantity of the field's
// name; then every unordered pair, and for each quantity of particle 1 that
// particle 2 has too (its first of that name), every force of that name.
void MatchTable::rebuild(Particle* particles, Force* field_list, Force* force_list)
{
    ++rebuilds;
    fields.clear();
    pairs.clear();
    for (Force* f = field_list; f; f = f->next_force)
        for (Particle* p = particles; p; p = p->nextParticle)
            for (Quantity* q = p->qp; q; q = q->nextQuantity)
                if (same_name(q->name, f->get_quantity()))
                    fields.push_back({f, p, q});
    for (Particle* p1 = particles; p1; p1 = p1->nextParticle)
        for (Particle* p2 = p1->nextParticle; p2; p2 = p2->nextParticle)
            for (Quantity* q1 = p1->qp; q1; q1 = q1->nextQuantity) {
                Quantity* q2 = p2->find_quantity(q1->name);
                if (!q2)
                    continue;
                for (Force* f = force_list; f; f = f->next_force)
                    if (same_name(f->get_quantity(), q1->name))
                        pairs.push_back({p1, p2, q1, q2, f});
            }
}
