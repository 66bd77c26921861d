/*
 * Builds and destroys a particle, which owns its name and its linked list of quantities, and gives
 * the integrators one axis at a time. Lookup and removal share the same first-match search from
 * the head, so they agree on which quantity a name means. Construction and renaming both draw a
 * fresh serial number.
 */
#include "model/particle.h"

#include "model/matchtable.h"
#include "model/modelutil.h"

namespace {
const char* quantity_name(const Quantity* q)
{
    return q->name;
}
} // namespace

Particle::Particle(const char* name)
    : name(copy_text(name)), v_scale(1.0), f_scale(1.0), o_color(15), m(1.0), previousx(0),
      previousy(0), previousz(0), previousvx(0), previousvy(0), previousvz(0), previousfx(0),
      previousfy(0), previousfz(0), x(0), y(0), z(0), vx(0), vy(0), vz(0), resetx(0), resety(0),
      resetz(0), resetvx(0), resetvy(0), resetvz(0), xt(0), yt(0), zt(0), vxt(0), vyt(0), vzt(0),
      xh(0), yh(0), zh(0), vxh(0), vyh(0), vzh(0), xtemp(0), ytemp(0), ztemp(0), vxtemp(0),
      vytemp(0), vztemp(0), vxscale(0), vyscale(0), vzscale(0), Dx(0), Dy(0), Dz(0), Dvx(0), Dvy(0),
      Dvz(0), k1x(0), k2x(0), k3x(0), k4x(0), k1y(0), k2y(0), k3y(0), k4y(0), k1z(0), k2z(0),
      k3z(0), k4z(0), k1vx(0), k2vx(0), k3vx(0), k4vx(0), k1vy(0), k2vy(0), k3vy(0), k4vy(0),
      k1vz(0), k2vz(0), k3vz(0), k4vz(0), fx(0), fy(0), fz(0), qp(nullptr), nextParticle(nullptr),
      serial_number(model_new_serial())
{}

Particle::~Particle()
{
    // Only the quantities go; nextParticle is not followed, so the rest of the model's list
    // survives.
    list_destroy<Quantity, &Quantity::nextQuantity>(qp);
    delete[] name;
}

void Particle::set_name(const char* text)
{
    replace_text(name, text);
    serial_number = model_new_serial();
}

// The remainder is taken into 0 ... 15 for negative colours too, so -1
// draws as 15, as the palette's four bits would.
int Particle::draw_color() const
{
    // For -17 the steps give -1, 15, 15; for 20 they give 4, 20, 4.
    return ((o_color % 16) + 16) % 16;
}

// The initializers bind by position to ParticleAxis, all double&, so two swapped fields would
// still compile. Any index but 0 or 1 yields z.
ParticleAxis Particle::axis(int i)
{
    if (i == 0)
        return {x,    vx,   fx,   resetx, resetvx, xtemp, vxtemp, k1x, k2x, k3x, k4x,
                k1vx, k2vx, k3vx, k4vx,   xt,      vxt,   xh,     vxh, Dx,  Dvx, vxscale};
    if (i == 1)
        return {y,    vy,   fy,   resety, resetvy, ytemp, vytemp, k1y, k2y, k3y, k4y,
                k1vy, k2vy, k3vy, k4vy,   yt,      vyt,   yh,     vyh, Dy,  Dvy, vyscale};
    return {z,    vz,   fz,   resetz, resetvz, ztemp, vztemp, k1z, k2z, k3z, k4z,
            k1vz, k2vz, k3vz, k4vz,   zt,      vzt,   zh,     vzh, Dz,  Dvz, vzscale};
}

// Duplicate names are accepted: the newer quantity hides the older until it is removed.
void Particle::add_quantity(Quantity* q)
{
    list_push_front<Quantity, &Quantity::nextQuantity>(qp, q);
}

Quantity* Particle::find_quantity(const char* qname)
{
    return list_find<Quantity, &Quantity::nextQuantity>(qp, qname, quantity_name);
}

int Particle::remove_quantity(const char* qname)
{
    Quantity* q = list_take<Quantity, &Quantity::nextQuantity>(qp, qname, quantity_name);
    // Already unlinked by list_take; null when nothing matched, which delete ignores.
    delete q;
    return q != nullptr;
}
