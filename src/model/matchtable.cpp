/*
 * Turns the model's linked lists into numbered tables, so that finding which fields and forces act
 * needs no name comparison. update() must run after a list changes and before the table is read;
 * it rebuilds only when the serial numbers differ. Field matches are stored outright, while pair
 * matches are located on demand by cursor(), through division when all members look alike and
 * through running row counts otherwise.
 */
#include "model/matchtable.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>

#include "model/force.h"
#include "model/formtoken.h"
#include "model/particle.h"
#include "model/quantity.h"

namespace {

std::atomic<unsigned long> last_serial{0};

} // namespace

// The counter is raised before it is returned, so serials start at 1 and outline() can use 0 as a
// separator.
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

// Without the zeros, the last field moved to the head of the force list would leave the sequence
// unchanged. Particle 5 with quantities 7 and 8, one field 9 and no forces gives 5 7 8 0 0 9 0.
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

void MatchTable::rebuild(Particle* particles, Force* field_list, Force* force_list)
{
    ++rebuilds;
    rebuild_fields(particles, field_list);
    rebuild_pairs(particles, force_list);
}

// The loop of the reference force_scan, recording instead of evaluating:
// every field, on every particle, once for every quantity of the field's
// name. Each quantity's name is looked up once, in a hash of the fields'
// names, and each field then compares numbers.
void MatchTable::rebuild_fields(Particle* particles, Force* field_list)
{
    fields.clear();
    if (!field_list)
        return;
    std::unordered_map<std::string, std::size_t> number;
    // A repeated name keeps its first number, so numbers run from 0 without gaps and number.size()
    // is one that no name has.
    for (Force* f = field_list; f; f = f->next_force)
        if (f->get_quantity())
            number.emplace(f->get_quantity(), number.size());
    const std::size_t none = number.size();
    std::vector<std::size_t> of;
    for (Particle* p = particles; p; p = p->nextParticle)
        for (Quantity* q = p->qp; q; q = q->nextQuantity) {
            auto it = q->name ? number.find(q->name) : number.end();
            of.push_back(it == number.end() ? none : it->second);
        }
    for (Force* f = field_list; f; f = f->next_force) {
        if (!f->get_quantity())
            continue;
        std::size_t n = number[f->get_quantity()];
        // k must step on every quantity, matching or not, because `of` was filled in this same
        // particle and quantity order.
        std::size_t k = 0;
        for (Particle* p = particles; p; p = p->nextParticle)
            for (Quantity* q = p->qp; q; q = q->nextQuantity)
                if (of[k++] == n)
                    fields.push_back({f, p, q});
    }
}

// The members and their quantities for the pair walk (matchtable.h), from
// one hash of the forces' names: linear in the particles and quantities.
void MatchTable::rebuild_pairs(Particle* particles, Force* force_list)
{
    members.clear();
    entry_first.assign(1, 0);
    entries.clear();
    first_of.clear();
    force_first.clear();
    forces_by_name.clear();
    pattern.clear();
    row_first.clear();
    uniform = true;
    match_count = 0;
    std::unordered_map<std::string, std::size_t> number;
    std::vector<std::vector<Force*>> by_name;
    for (Force* f = force_list; f; f = f->next_force) {
        if (!f->get_quantity())
            continue;
        auto it = number.emplace(f->get_quantity(), number.size()).first;
        if (it->second == by_name.size())
            by_name.emplace_back();
        by_name[it->second].push_back(f);
    }
    names = number.size();
    force_first.assign(1, 0);
    for (const std::vector<Force*>& list : by_name) {
        forces_by_name.insert(forces_by_name.end(), list.begin(), list.end());
        // Two forces of name 0 and one of name 1 give force_first 0, 2, 3.
        force_first.push_back(forces_by_name.size());
    }
    if (!names)
        return;
    std::vector<Quantity*> first(names);
    for (Particle* p = particles; p; p = p->nextParticle) {
        std::size_t begin = entries.size();
        std::fill(first.begin(), first.end(), nullptr);
        for (Quantity* q = p->qp; q; q = q->nextQuantity) {
            auto it = q->name ? number.find(q->name) : number.end();
            if (it == number.end())
                continue;
            entries.push_back({q, it->second});
            if (!first[it->second])
                first[it->second] = q;
        }
        // A particle without a matching quantity adds nothing to members, entry_first or first_of,
        // which keeps their indexes in step.
        if (entries.size() == begin)
            continue;
        members.push_back(p);
        entry_first.push_back(entries.size());
        first_of.insert(first_of.end(), first.begin(), first.end());
    }
    find_pattern();
}

// Regular when every member's names run alike: then every pair of members
// has the same matches, one per entry of particle 1 and force of its name.
void MatchTable::find_pattern()
{
    if (members.empty())
        return;
    std::size_t length = entry_first[1];
    std::size_t most = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::size_t from = entry_first[i], count = entry_first[i + 1] - from, here = 0;
        // Clearing uniform here also guards the name test below, which could otherwise read beyond
        // the first member's entries.
        if (count != length)
            uniform = false;
        for (std::size_t e = 0; e < count; ++e) {
            std::size_t n = entries[from + e].name;
            here += force_first[n + 1] - force_first[n];
            if (uniform && n != entries[e].name)
                uniform = false;
        }
        most = std::max(most, here);
    }
    // A pair has no more matches than particle 1's entries allow, hence the bound: four members
    // with at most 2 matches give 6 * 2 = 12.
    std::size_t pairs = members.size() * (members.size() - 1) / 2;
    match_count = pairs * most;
    if (!uniform)
        return;
    for (std::size_t e = 0; e < length; ++e) {
        std::size_t n = entries[e].name;
        for (std::size_t f = force_first[n]; f < force_first[n + 1]; ++f)
            pattern.push_back({e, f});
    }
}

// Binary search over the row starts; `pair` must be below the number of pairs. With four members
// the rows start at 0, 3 and 5, so pair 4 lies in row 1.
std::size_t MatchTable::row_of(std::size_t pair) const
{
    std::size_t lo = 0, hi = members.size() - 1; // row_start(lo) <= pair < row_start(hi)
    while (hi - lo > 1) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (row_start(mid) <= pair)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

std::size_t MatchTable::counted_pairs() const
{
    if (uniform || members.empty())
        return match_count;
    if (row_first.empty()) {
        row_first.assign(1, 0);
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::size_t count = 0;
            for (std::size_t j = i + 1; j < members.size(); ++j)
                for (std::size_t e = entry_first[i]; e < entry_first[i + 1]; ++e) {
                    std::size_t n = entries[e].name;
                    if (first_of[j * names + n])
                        count += force_first[n + 1] - force_first[n];
                }
            // Running totals: row i starts at row_first[i], and the final element is the total.
            row_first.push_back(row_first.back() + count);
        }
    }
    return row_first.back();
}

MatchTable::Cursor MatchTable::cursor(std::size_t k) const
{
    // k must be below the exact match count, so the pattern is not empty here. With four members
    // and 2 matches per pair, k = 9 gives pair 4, row 1, j = 1 + 1 + (4 - 3) = 3 and pattern[1].
    if (uniform) {
        std::size_t c = pattern.size();
        std::size_t pair = k / c;
        std::size_t i = row_of(pair);
        const PatternMatch& m = pattern[k % c];
        return {i, i + 1 + (pair - row_start(i)), entry_first[i] + m.entry, m.force};
    }
    counted_pairs();
    // The last row that starts at or before k, then along it.
    std::size_t i = static_cast<std::size_t>(
        std::upper_bound(row_first.begin(), row_first.end(), k) - row_first.begin() - 1);
    // An empty row shares its start with the next, and upper_bound passes over it: starts 0, 0, 3
    // with k = 0 give row 1. Entry 0 may still have no partner in member i + 1, so settle() finds
    // the row's first match and sets f before the steps are counted.
    Cursor at = {i, i + 1, entry_first[i], 0};
    settle(at);
    for (std::size_t n = row_first[i]; n < k; ++n)
        advance(at);
    return at;
}
