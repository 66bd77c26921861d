// MatchTable: which fields act on which particles and which forces on which
// pairs, in the order force_scan evaluates them, worked out once per change
// of the model's lists or names instead of comparing names at every
// evaluation.
#pragma once

#include <vector>

class Force;
class Particle;
class Quantity;

// The table walks the lists' links at every use and compares each
// element's serial number with the one it was built for, and is rebuilt
// when one differs. Every Quantity, Particle and Force draws a new serial
// when it is made and when it is renamed (Force::setQuantity included), so
// every link, unlink and rename is noticed, however it was made, and so is
// an element freed and replaced by a new one that the allocator happens to
// place at the same address. Serials are identities, unique in the process
// whichever model an element belongs to; drawing one is safe from any
// thread.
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
};
