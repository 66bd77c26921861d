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
// quantities) or of a name that matches depend on bumps one counter; a table
// built at an older count is rebuilt before it is used. The model's own list
// operations, Particle::add_quantity and remove_quantity, the set_name of
// particles and quantities and Force::setQuantity bump it; code that links,
// unlinks or renames elements directly must call model_lists_changed()
// itself.
//
// As a safety net the table also walks the lists' links at every use and
// compares each element's serial number with the one it was built for. Every
// Quantity, Particle and Force draws a new serial from one counter when it is
// made and when it is renamed, so an element linked or unlinked behind the
// counter's back is noticed, and so is one freed and replaced by a new one
// that the allocator happens to place at the same address.
void model_lists_changed();
unsigned long model_lists_generation();
unsigned long model_new_serial();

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

    // Counts the rebuilds, so that what is derived from the matches can tell
    // when to derive it again.
    unsigned long rebuilds = 0;

private:
    void rebuild(Particle* particles, Force* fields, Force* forces);
    // The elements of the lists in order, each list ended by a null.
    static void outline(Particle* particles, Force* fields, Force* forces,
                        std::vector<unsigned long>& out);

    // Serial numbers of the lists' elements in order, each list (and each
    // particle's quantities) ended by a 0, which no element has.
    std::vector<unsigned long> shape;   // the outline the table was built for
    std::vector<unsigned long> scratch; // the current outline, for comparing
    bool built = false;
    unsigned long generation = 0;
};
