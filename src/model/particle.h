// Particle: one point body of the model, with its state, its initial
// conditions, the working fields of the integrators and its own list of
// quantities.
#pragma once

#include "model/quantity.h"

// References to the fields of one axis of a particle (x with vx and fx, and
// so on), so that the integrators run the same arithmetic over x, y and z.
struct ParticleAxis {
    double& P;      // position
    double& V;      // velocity
    double& A;      // gathered acceleration
    double& Preset; // initial position
    double& Vreset; // initial velocity
    double& Ptemp;  // evaluation state seen by the formulas
    double& Vtemp;
    double& k1P;
    double& k2P;
    double& k3P;
    double& k4P; // stage velocities
    double& k1V;
    double& k2V;
    double& k3V;
    double& k4V; // stage accelerations
    double& Pt;  // adaptive method: start of the step being tried
    double& Vt;
    double& Ph; // adaptive method: after two half steps
    double& Vh;
    double& DP; // adaptive method: two half steps minus one full step
    double& DV;
    double& Vscale; // adaptive method: error scale of the velocity
};

class Particle {
public:
    // Keeps its own copy of `name`: mass 1, both arrow scales 1, colour 15,
    // every number 0 and no quantities.
    explicit Particle(const char* name);
    // Destroys the particle's quantities too.
    ~Particle();
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    // The fields of axis 0 (x), 1 (y) or 2 (z).
    ParticleAxis axis(int i);

    // The quantity list: new quantities go to the head, lookups take the first
    // match from the head. `add_quantity` takes ownership; `remove_quantity`
    // destroys the first quantity of that name and returns 1 if there was one.
    void add_quantity(Quantity* q);
    Quantity* find_quantity(const char* qname);
    int remove_quantity(const char* qname);

    // Renames the particle (graphs find it by name); the model's matches are
    // marked stale as for any list change.
    void set_name(const char* text);

    // The palette colour to draw with: `o_color` keeps whatever number the
    // user typed, the 16-colour palette takes its low four bits (0 ... 15).
    int draw_color() const;

    // Drawn anew at construction and at every set_name (see Quantity).
    unsigned long serial() const { return serial_number; }

    char* name; // owned; change it only through set_name
    double v_scale, f_scale;
    int o_color;
    double m;
    double previousx, previousy, previousz;
    double previousvx, previousvy, previousvz;
    double previousfx, previousfy, previousfz;
    double x, y, z;
    double vx, vy, vz;
    double resetx, resety, resetz, resetvx, resetvy, resetvz;
    double xt, yt, zt, vxt, vyt, vzt;
    double xh, yh, zh, vxh, vyh, vzh;
    double xtemp, ytemp, ztemp, vxtemp, vytemp, vztemp;
    double vxscale, vyscale, vzscale;
    double Dx, Dy, Dz, Dvx, Dvy, Dvz;
    double k1x, k2x, k3x, k4x, k1y, k2y, k3y, k4y, k1z, k2z, k3z, k4z;
    double k1vx, k2vx, k3vx, k4vx, k1vy, k2vy, k3vy, k4vy, k1vz, k2vz, k3vz, k4vz;
    // Accelerations (force over mass) gathered by the last force evaluation.
    double fx, fy, fz;
    Quantity* qp;           // head of the owned quantity list
    Particle* nextParticle; // next particle of the model; null at the end
    // Only the constructor and set_name write it (public only so that the
    // class keeps one access level for its fields: the formulas address them
    // by offset).
    unsigned long serial_number;
};
