// The variables of the formula language and the rule that names a pair's
// quantities: the one description that the reference reader and the formula
// compiler both read, so that they cannot disagree on what a word names.
// A new variable is one more row of FORMULA_VARIABLES (formvars.cpp).
#pragma once

#include <cstddef>

#include "model/particle.h"

// What a formula is compiled for or read in: the context and the quantity
// names it can read. In the single-particle context `quantity1` is the
// field's quantity name (null for a graph, which has no field); in the pair
// context the formula reads `quantity1` followed by 1 and `quantity2`
// followed by 2 (null when the pair has no such quantity). A graph's
// formula (`graph` 1) also reads its particle's own quantities by name,
// after every variable of the table.
struct FormulaContext {
    int pair; // 0 single particle, 1 pair of particles
    const char* quantity1;
    const char* quantity2;
    int graph; // 1: a graph's formula
};

// Words that mean something only where no variable of the context bears
// that name, so that a model that reads a quantity or variable "pi" or
// "sqrt" keeps reading it: "pi" the double nearest to pi, "sqrt" the square
// root of the operand that follows, taken like the other functions' (up to
// the next + - * / ^, and without a leading minus). A graph reads a
// particle quantity "pi" before the constant; its "sqrt" is always the
// function, because what follows the word is read differently then.
enum FallbackWord { FALLBACK_NONE, FALLBACK_PI, FALLBACK_SQRT };
FallbackWord fallback_word(const char* word);
const double FORMULA_PI = 3.141592653589793;
// Whether a graph looks `word` up among its particle's quantities when no
// variable of the table has that name.
bool reads_own_quantity(const char* word);

// Where a variable's value lives.
enum VariableSource {
    VAR_TIME,     // the model's timetemp
    VAR_STEP,     // the model's dt
    VAR_PARTICLE, // a field of the particle, or of particle 1 or 2 of a pair
    VAR_QUANTITY  // the matching quantity's value (the context's quantity name)
};

// How a variable is named in the pair context.
enum PairNaming {
    PAIR_NONE,  // not available in a force formula
    PAIR_PLAIN, // the same name as in a field formula
    PAIR_DIGIT  // the name followed by 1 or 2, for particle 1 or 2
};

struct FormulaVariable {
    const char* name;        // null for VAR_QUANTITY: the context gives it
    VariableSource source;   //
    double Particle::*field; // VAR_PARTICLE: the field the reader reads
    std::size_t offset;      // VAR_PARTICLE: its byte offset, for compiled forms
    bool single;             // named in a field or graph formula
    PairNaming pair;         // named in a force formula
    // Gathered while a scan runs: a field's component is added to it before
    // the field's next component is evaluated, so two components read it
    // with different values.
    bool accumulated;
};

// The storage a compiled formula reads (formcode.h) for one evaluation: the
// model's time and step, the particle or the pair, the value of each
// matching quantity (null when there is none), and the work space the
// evaluation will be given, where the program keeps what it shares (null:
// the program fills it in, at some cost).
struct FormulaFrame;
FormulaFrame formula_frame(const double* time, const double* step, const Particle* a,
                           const Particle* b, const Quantity* qa, const Quantity* qb,
                           double* work = nullptr);

// What a word names: the variable, and whose it is (1: the particle or
// particle 1, 2: particle 2).
struct VariableRef {
    const FormulaVariable* var;
    int which;
};

// The pair-name rule: `word` is `name` followed by `digit` (1 or 2). Names
// are formed in buffers of FORMED_NAME_SIZE, so a quantity name longer
// than MAX_PAIR_QUANTITY_LENGTH cannot be formed (pair_name_fits).
bool is_pair_name(const char* word, const char* name, int digit);
bool pair_name_fits(const char* name);

// Looks `word` up in `context`: the first variable in lookup order wins.
// Returns FORMULA_OK with *ref set, ERROR_UNKNOWN_VARIABLE, or
// ERROR_QUANTITY_NAME_TOO_LONG when a pair quantity's name cannot be formed
// before a match was found.
int find_formula_variable(const char* word, const FormulaContext& context, VariableRef* ref);
