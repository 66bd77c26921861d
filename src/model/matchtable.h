// MatchTable: which fields act on which particles and which forces on which
// pairs, in the order force_scan evaluates them, worked out once per change
// of the model's lists or names instead of comparing names at every
// evaluation.
#pragma once

#include <cstddef>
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

    // The field matches in evaluation order. The table does not own what
    // they point to.
    std::vector<FieldMatch> fields;

    // The pair matches are not listed, since they grow with the square of
    // the particles: the table keeps the particles that hold a quantity some
    // force acts through (the members, in list order), per member its
    // quantities that a force acts through and its first quantity of each
    // such name, and per name its forces. The pairs are walked from them, in
    // the reference order: every pair of members, particle 1 nearer the
    // head; for each of particle 1's quantities that particle 2 has too (its
    // first of that name), every force of that name, in list order.
    //
    // Calls visit(match) for every pair match in order; stops, returning
    // false, when visit returns false.
    template <class Visit>
    bool for_each_pair(Visit visit) const
    {
        for (std::size_t i = 0; i < members.size(); ++i)
            for (std::size_t j = i + 1; j < members.size(); ++j)
                if (!visit_pair(i, j, visit))
                    return false;
        return true;
    }

    // Whether every pair of members has the same matches, in the same
    // pattern (every member holds the same names in the same order, as when
    // every particle carries one "mass"): then match k of the walk is found
    // by arithmetic, and each particle's share of a window of matches lies
    // at known places, which the parallel scan uses to add them up.
    bool regular() const { return uniform; }
    // The matches of one pair and the members, when regular.
    std::size_t matches_per_pair() const { return pattern.size(); }
    std::size_t member_count() const { return members.size(); }
    // The number of pair matches: exact when regular, else an upper bound
    // (every pair of members as often as the most matches a pair can have).
    std::size_t pair_count() const { return match_count; }
    // The exact number, which for a table that is not regular means
    // counting every row's matches, once after each rebuild: a walk without
    // evaluating, which the first scan that shares out the pairs pays for.
    std::size_t counted_pairs() const;

    // A place in the walk: the members i and j, particle 1's entry e, the
    // force f (an index into the forces by name). cursor(k) is the place of
    // match k (when not regular, only once counted_pairs() has counted, on
    // one thread, since it fills what cursor reads), match() the match
    // there, advance() moves to the next match; none of them walks more than
    // one row.
    struct Cursor {
        std::size_t i, j, e, f;
    };
    Cursor cursor(std::size_t k) const;
    PairMatch match(const Cursor& at) const
    {
        const Entry& en = entries[at.e];
        return {members[at.i], members[at.j], en.q, first_of[at.j * names + en.name],
                forces_by_name[at.f]};
    }
    void advance(Cursor& at) const
    {
        if (++at.f < force_first[entries[at.e].name + 1])
            return;
        ++at.e;
        settle(at);
    }
    // The first pair index (in walk order) of row i, the pairs of member i
    // with every later member.
    std::size_t row_start(std::size_t i) const
    {
        std::size_t n = members.size();
        return i * (2 * n - i - 1) / 2;
    }
    // The row of pair index `pair`.
    std::size_t row_of(std::size_t pair) const;
    Particle* member(std::size_t i) const { return members[i]; }
    // A regular table of one match per pair: its force (null for any other
    // table), and member i's quantity as particle 1 and as particle 2 of
    // the matches, the same that match() gives.
    Force* only_force() const
    {
        return uniform && pattern.size() == 1 ? forces_by_name[pattern[0].force] : nullptr;
    }
    Quantity* quantity1(std::size_t i) const
    {
        return entries[entry_first[i] + pattern[0].entry].q;
    }
    Quantity* quantity2(std::size_t j) const
    {
        return first_of[j * names + entries[entry_first[j] + pattern[0].entry].name];
    }

    // Counts the rebuilds, so that what is derived from the matches can tell
    // when to derive it again.
    unsigned long rebuilds = 0;

private:
    void rebuild(Particle* particles, Force* fields, Force* forces);
    void rebuild_fields(Particle* particles, Force* fields);
    void rebuild_pairs(Particle* particles, Force* forces);
    void find_pattern();
    // The elements of the lists in order, each list ended by a null.
    static void outline(Particle* particles, Force* fields, Force* forces,
                        std::vector<unsigned long>& out);

    template <class Visit>
    bool visit_pair(std::size_t i, std::size_t j, Visit& visit) const
    {
        for (std::size_t e = entry_first[i]; e < entry_first[i + 1]; ++e) {
            const Entry& en = entries[e];
            Quantity* q2 = first_of[j * names + en.name];
            if (!q2)
                continue;
            for (std::size_t f = force_first[en.name]; f < force_first[en.name + 1]; ++f)
                if (!visit(PairMatch{members[i], members[j], en.q, q2, forces_by_name[f]}))
                    return false;
        }
        return true;
    }

    // From entry at.e of pair (at.i, at.j) on, the first place that holds a
    // match (past the last pair, at.j is the member count).
    void settle(Cursor& at) const
    {
        for (;;) {
            for (; at.e < entry_first[at.i + 1]; ++at.e)
                if (first_of[at.j * names + entries[at.e].name]) {
                    at.f = force_first[entries[at.e].name];
                    return;
                }
            if (++at.j == members.size()) {
                ++at.i;
                at.j = at.i + 1;
                if (at.j >= members.size())
                    return;
            }
            at.e = entry_first[at.i];
        }
    }

    // A member's quantity that a force acts through, and the name's number.
    struct Entry {
        Quantity* q;
        std::size_t name;
    };
    // One match of every pair of a regular table: the entry of particle 1
    // (its place in the member's entries) and the force (its index).
    struct PatternMatch {
        std::size_t entry;
        std::size_t force;
    };

    std::vector<Particle*> members;
    std::vector<std::size_t> entry_first; // member i's entries: entry_first[i] ... [i + 1] - 1
    std::vector<Entry> entries;
    std::size_t names = 0;                // distinct quantity names that forces act through
    std::vector<Quantity*> first_of;      // member i's first quantity of name n: [i * names + n]
    std::vector<std::size_t> force_first; // name n's forces: force_first[n] ... [n + 1] - 1
    std::vector<Force*> forces_by_name;
    bool uniform = true;
    std::vector<PatternMatch> pattern;
    std::size_t match_count = 0;
    // Not regular: the first match of each row, once counted.
    mutable std::vector<std::size_t> row_first;

    // Serial numbers of the lists' elements in order, each list (and each
    // particle's quantities) ended by a 0, which no element has.
    std::vector<unsigned long> shape;   // the outline the table was built for
    std::vector<unsigned long> scratch; // the current outline, for comparing
    bool built = false;
};
