/*
 * Resolves a word of a formula to the storage that holds its value, using one ordered table for
 * both the single-particle and the pair context. find_formula_variable picks the search for the
 * context, and the first matching row fills the caller's VariableRef with that row and the
 * particle it belongs to. The byte offsets in the rows count from the base pointers that
 * formula_frame gathers for one evaluation. Words such as pi have no row; fallback_word recognises
 * them separately.
 */
#include "model/formvars.h"

#include <cstring>

#include "model/formcode.h"
#include "model/formtoken.h"
#include "model/phymodel.h"

namespace {

// The member pointer and the byte offset come from the same argument, so a row cannot name one
// field for the reader and another for compiled programs.
#define KX_PARTICLE_VARIABLE(name, member, pair, accumulated)                                      \
    {                                                                                              \
        name, VAR_PARTICLE, &Particle::member, offsetof(Particle, member), true, pair, accumulated \
    }

// Every name a formula can read, in lookup order: the first match wins, so a
// quantity named like a built-in name is hidden by it ("x" in a field, "x1"
// in a force). A field reads its own quantity under its name; a force reads
// the pair's quantities as the name followed by 1 and 2.
const FormulaVariable FORMULA_VARIABLES[] = {
    {"t", VAR_TIME, nullptr, 0, true, PAIR_PLAIN, false},
    {"dt", VAR_STEP, nullptr, 0, true, PAIR_NONE, false},
    KX_PARTICLE_VARIABLE("x", xtemp, PAIR_DIGIT, false),
    KX_PARTICLE_VARIABLE("y", ytemp, PAIR_DIGIT, false),
    KX_PARTICLE_VARIABLE("z", ztemp, PAIR_DIGIT, false),
    KX_PARTICLE_VARIABLE("fx", fx, PAIR_NONE, true),
    KX_PARTICLE_VARIABLE("fy", fy, PAIR_NONE, true),
    KX_PARTICLE_VARIABLE("fz", fz, PAIR_NONE, true),
    KX_PARTICLE_VARIABLE("vx", vxtemp, PAIR_DIGIT, false),
    KX_PARTICLE_VARIABLE("vy", vytemp, PAIR_DIGIT, false),
    KX_PARTICLE_VARIABLE("vz", vztemp, PAIR_DIGIT, false),
    {nullptr, VAR_QUANTITY, nullptr, 0, true, PAIR_DIGIT, false},
    KX_PARTICLE_VARIABLE("mass", m, PAIR_NONE, false),
};

#undef KX_PARTICLE_VARIABLE

int found(VariableRef* ref, const FormulaVariable& v, int which)
{
    // The row has static lifetime, so the pointer outlives the lookup. A failed search leaves ref
    // untouched.
    ref->var = &v;
    ref->which = which;
    return FORMULA_OK;
}

int find_single(const char* word, const FormulaContext& context, VariableRef* ref)
{
    for (const FormulaVariable& v : FORMULA_VARIABLES) {
        if (!v.single)
            continue;
        // The quantity row has no name of its own. Where quantity1 is null, as for a graph,
        // same_name is false and the row is passed over.
        const char* name = v.source == VAR_QUANTITY ? context.quantity1 : v.name;
        if (same_name(word, name))
            return found(ref, v, 1);
    }
    return ERROR_UNKNOWN_VARIABLE;
}

int find_pair(const char* word, const FormulaContext& context, VariableRef* ref)
{
    for (const FormulaVariable& v : FORMULA_VARIABLES) {
        if (v.pair == PAIR_PLAIN && same_name(word, v.name))
            return found(ref, v, 1);
        if (v.pair != PAIR_DIGIT)
            continue;
        for (int digit = 1; digit <= 2; ++digit) {
            const char* name = v.name;
            if (v.source == VAR_QUANTITY) {
                name = digit == 1 ? context.quantity1 : context.quantity2;
                // Must come before pair_name_fits, which takes the length of the name.
                if (!name)
                    continue;
                // A name that is too long ends the search at once: if quantity1 does not fit,
                // quantity2 is not tried even if it would match. Words of earlier rows, such as t
                // or vx2, have already returned.
                if (!pair_name_fits(name))
                    return ERROR_QUANTITY_NAME_TOO_LONG;
            }
            if (is_pair_name(word, name, digit))
                return found(ref, v, digit);
        }
    }
    return ERROR_UNKNOWN_VARIABLE;
}

} // namespace

FormulaFrame formula_frame(const double* time, const double* step, const Particle* a,
                           const Particle* b, const Quantity* qa, const Quantity* qb, double* work)
{
    FormulaFrame frame;
    frame.base[BASE_TIME] = reinterpret_cast<const char*>(time);
    frame.base[BASE_STEP] = reinterpret_cast<const char*>(step);
    frame.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(a);
    frame.base[BASE_PARTICLE2] = reinterpret_cast<const char*>(b);
    frame.base[BASE_QUANTITY1] = reinterpret_cast<const char*>(qa ? &qa->value : nullptr);
    frame.base[BASE_QUANTITY2] = reinterpret_cast<const char*>(qb ? &qb->value : nullptr);
    frame.base[BASE_TEMPS] = reinterpret_cast<const char*>(work);
    return frame;
}

bool pair_name_fits(const char* name)
{
    return std::strlen(name) <= static_cast<std::size_t>(MAX_PAIR_QUANTITY_LENGTH);
}

bool is_pair_name(const char* word, const char* name, int digit)
{
    if (!word || !name || !pair_name_fits(name))
        return false;
    std::size_t n = std::strlen(name);
    // Once the first n characters agree, word[n] is at worst the terminator, and word[n + 1] is
    // read only after word[n] proved to be the digit. With name q and digit 2, q2 matches but q
    // and q21 do not.
    return std::strncmp(word, name, n) == 0 && word[n] == '0' + digit && word[n + 1] == 0;
}

FallbackWord fallback_word(const char* word)
{
    if (same_name(word, "pi"))
        return FALLBACK_PI;
    if (same_name(word, "sqrt"))
        return FALLBACK_SQRT;
    return FALLBACK_NONE;
}

bool reads_own_quantity(const char* word)
{
    return fallback_word(word) != FALLBACK_SQRT;
}

int find_formula_variable(const char* word, const FormulaContext& context, VariableRef* ref)
{
    return context.pair ? find_pair(word, context, ref) : find_single(word, context, ref);
}
