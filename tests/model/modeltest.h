// Helpers shared by the model tests: a reporter that records what the model
// reports, and builders for particles, fields and forces.
#pragma once

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "model/phymodel.h"

// Records everything instead of writing it: a model that writes anything to
// standard output itself goes past its reporter.
class RecordingReporter : public ModelReporter {
public:
    void bell() override { ++bells; }
    void report(const char* title, const char* message) override
    {
        titles.push_back(title);
        messages.push_back(message);
    }
    void note(const char* text) override { notes += text; }
    // Recorded as a place, then reported as every error (titled "Error").
    void report_formula(const FormulaPlace& place, const char* message) override
    {
        places.push_back({place.kind, place.owner, place.component});
        ModelReporter::report_formula(place, message);
    }
    struct Place {
        FormulaOwnerKind kind;
        std::string owner;
        FormulaComponent component;
        bool operator==(const Place& o) const
        {
            return kind == o.kind && owner == o.owner && component == o.component;
        }
    };
    int bells = 0;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    std::string notes; // every note, one after the other, as they would be written
    std::vector<Place> places;
};

inline void PrintTo(const RecordingReporter::Place& p, std::ostream* os)
{
    static const char* const KINDS[] = {"field", "force", "graph"};
    *os << KINDS[p.kind] << " " << p.owner << " " << component_name(p.component);
}

struct Vec3 {
    double x, y, z;
};

// A particle with the quantity "mass" equal to its mass, its initial
// conditions set and copied into its state, added at the head of the model.
inline Particle* add_body(PhysicsModel& model, const char* name, double mass, Vec3 pos, Vec3 vel)
{
    Particle* p = new Particle(name);
    p->m = mass;
    p->add_quantity(new Quantity("mass", mass));
    p->resetx = p->x = pos.x;
    p->resety = p->y = pos.y;
    p->resetz = p->z = pos.z;
    p->resetvx = p->vx = vel.x;
    p->resetvy = p->vy = vel.y;
    p->resetvz = p->vz = vel.z;
    model.add_particle(p);
    return p;
}

inline Force* add_field(PhysicsModel& model, const char* quantity, const char* fx, const char* fy,
                        const char* fz)
{
    Force* field = new Force("field", quantity, fx, fy, fz);
    model.add_field(field);
    return field;
}

inline Force* add_pair_force(PhysicsModel& model, const char* quantity, const char* fx,
                             const char* fy, const char* fz)
{
    Force* force = new Force("force", quantity, fx, fy, fz);
    model.add_force(force);
    return force;
}

// Makes `steps` calls of oneMoreStep (the first after a reset prepares).
inline int run_steps(PhysicsModel& model, int steps)
{
    for (int i = 0; i < steps; ++i)
        if (!model.oneMoreStep())
            return 0;
    return 1;
}

// Every double of a particle from the mass to the accelerations, compared
// bit for bit in one run.
inline bool same_particle(const Particle& a, const Particle& b)
{
    const char* from_a = reinterpret_cast<const char*>(&a.m);
    const char* to_a = reinterpret_cast<const char*>(&a.qp);
    const char* from_b = reinterpret_cast<const char*>(&b.m);
    return std::memcmp(from_a, from_b, static_cast<std::size_t>(to_a - from_a)) == 0;
}

// The run state and every particle of two models, bit for bit.
inline bool same_model(const PhysicsModel& a, const PhysicsModel& b)
{
    const double ta[] = {a.time_counter, a.timetemp, a.dt, a.emax};
    const double tb[] = {b.time_counter, b.timetemp, b.dt, b.emax};
    if (std::memcmp(ta, tb, sizeof ta) != 0 || a.start_flag != b.start_flag ||
        a.simulation_stage != b.simulation_stage)
        return false;
    const Particle* p = a.headParticle;
    const Particle* q = b.headParticle;
    for (; p && q; p = p->nextParticle, q = q->nextParticle)
        if (!same_particle(*p, *q))
            return false;
    return !p && !q;
}
