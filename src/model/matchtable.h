// MatchTable: which fields act on which particles and which forces on which
// pairs, in the order force_scan evaluates them, worked out once per change
// of the model's lists or names instead of comparing names at every
// evaluation.
#pragma once

#include <vector>

class Force;
class Particle;
class Quantity;

// Every change of a model list (particles, forces, fields, a particle's
// quantities) or of a quantity name bumps one counter; a table built at an
// older count is rebuilt before it is used. The model's own list operations,
// Particle::add_quantity and remove_quantity and Force::setQuantity bump it;
// code that links, unlinks or renames elements directly must call
// model_lists_changed() itself. As a safety net the table also notices, by a
// walk over the lists' links, an element linked or unlinked behind the
// counter's back.
void model_lists_changed();
unsigned long model_lists_generation();

class MatchTable {
public:
    // One field on one particle, through one of its quantities.
    struct FieldMatch {
        Force* field;
        Particle* p;
        Quantity* q;
    };
    // One force on one pair; p1 is nearer the head of the particle list.
    struct PairMatch {
        Particle* p1;
        Particle* p2;
        Quantity* q1;
        Quantity* q2;
        Force* force;
    };

    // Brings the table up to date with the lists from these heads.
    void update(Particle* particles, Force* fields, Force* forces);

    // The matches in evaluation order. The table does not own what they
    // point to.
    std::vector<FieldMatch> fields;
    std::vector<PairMatch> pairs;

private:
    void rebuild(Particle* particles, Force* fields, Force* forces);
    // The elements of the lists in order, each list ended by a null.
    static void outline(Particle* particles, Force* fields, Force* forces,
                        std::vector<const void*>& out);

    std::vector<const void*> shape;   // the outline the table was built for
    std::vector<const void*> scratch; // the current outline, for comparing
    bool built = false;
    unsigned long generation = 0;
};
