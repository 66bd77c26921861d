// FormulaCode: one formula text compiled once for one evaluation context into
// a flat program for a small accumulator machine, so that evaluating it reads
// no text and compares no names. Its results, its errors and the moment each
// error is raised are exactly those of the model's reference reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/formvars.h"

// Sums and products that keep the left operand as the instruction's first
// source. When both operands are NaN the machine returns the first one, and
// the reader computes *r + *h and *r * *h with *r first; a compiler is free
// to swap the operands of + and *, which would give the other NaN. Code that
// must give the same bits whichever engine computed its inputs (the
// accumulation of the forces) uses them too.
inline double formula_add(double l, double r)
{
#if defined(__x86_64__) && defined(__AVX__)
    double out;
    asm("vaddsd %2, %1, %0" : "=x"(out) : "x"(l), "x"(r));
    return out;
#elif defined(__x86_64__)
    asm("addsd %1, %0" : "+x"(l) : "x"(r));
    return l;
#else
    return l + r;
#endif
}

inline double formula_mul(double l, double r)
{
#if defined(__x86_64__) && defined(__AVX__)
    double out;
    asm("vmulsd %2, %1, %0" : "=x"(out) : "x"(l), "x"(r));
    return out;
#elif defined(__x86_64__)
    asm("mulsd %1, %0" : "+x"(l) : "x"(r));
    return l;
#else
    return l * r;
#endif
}

// The storage a compiled formula reads, given anew for every evaluation:
// each variable is a fixed byte offset from one of these bases.
enum FormulaBase {
    BASE_TIME,      // the model's timetemp
    BASE_STEP,      // the model's dt
    BASE_PARTICLE1, // the particle, or particle 1 of a pair
    BASE_PARTICLE2, // particle 2 of a pair
    BASE_QUANTITY1, // the matching quantity's value of particle 1
    BASE_QUANTITY2, // the matching quantity's value of particle 2
    FORMULA_BASES
};

struct FormulaFrame {
    const char* base[FORMULA_BASES];
};

// The deepest nesting of parentheses either engine reads. Both descend
// recursively, six calls per parenthesis (levels 2 to 5, one call for the
// function levels, which pass over those that do not apply, and level14), so
// a text nested some thousands deep would run the stack out; the parenthesis
// one past this depth is a syntax error instead, raised by both at the same
// point. At the limit both fit in 4 MB of stack even in an AddressSanitizer
// build. No formula a person writes comes near it.
const int MAX_FORMULA_NESTING = 1000;

// The value FormulaCode::evaluate returns when no error was raised; every
// other value is one of the model's error numbers.
const int FORMULA_OK = -1;

// One instruction: the accumulator machine keeps the value being computed in
// a register and the pending left operands on a small stack.
struct FormulaInstr {
    std::uint8_t op;    // FormulaOp (formcode.cpp)
    std::uint8_t base;  // FormulaBase of a variable operand
    std::uint8_t base2; // FormulaBase of a second variable operand
    std::uint8_t spare;
    std::uint32_t offset;  // byte offset of a variable operand
    std::uint32_t offset2; // byte offset of a second variable operand
    int error;             // error number of a raise
    double k;              // constant operand, or the exponent of a power
};

class FormulaCode {
public:
    FormulaCode();

    // Compiles `text` (null reads as empty) for `context`. Never fails: a
    // faulty text becomes a program that raises the reader's error at the
    // point where the reader would meet it.
    void compile(const char* text, const FormulaContext& context);

    // Runs the program on `frame`. Returns FORMULA_OK with the value in
    // *result, or the number of the error the reader would have reported.
    int evaluate(const FormulaFrame& frame, double* result) const
    {
        const char* found = nullptr;
        int error = evaluate(frame, result, stack.data(), &found);
        if (error != FORMULA_OK)
            missing = found;
        return error;
    }
    // The same on a stack of at least depth() + 1 values of the caller's:
    // threads that evaluate side by side each bring their own. A graph's
    // particle quantity found missing sets *missing_word to its name.
    int evaluate(const FormulaFrame& frame, double* result, double* machine_stack,
                 const char** missing_word = nullptr) const;

    // The word the reader held when it raised the error (the unknown name
    // of an unknown-variable error; empty otherwise), after evaluate on the
    // model's own stack.
    const char* error_word() const { return missing ? missing : word.c_str(); }

    // The program length and stack depth, for tests and the benchmark.
    std::size_t size() const { return code.size(); }
    int depth() const { return stack_depth; }

private:
    // Returns FORMULA_OK, an error, or MISSING_QUANTITY plus the index of
    // the graph particle's quantity found missing.
    int run(const FormulaFrame& frame, double* result, double* machine_stack) const;
    bool own_quantity(const FormulaFrame& frame, const FormulaInstr& in, double* value) const;
    int missing_quantity(int code, const char** missing_word) const;

    std::vector<FormulaInstr> code; // ends with an end or a raise
    int stack_depth;                // the most pending left operands
    // The machine's stack for evaluations on the model's own thread.
    // Evaluation never nests (no formula evaluates another), so one stack
    // per program serves there.
    mutable std::vector<double> stack;
    bool single; // one instruction that evaluate computes directly
    std::string word;
    std::vector<std::string> names; // the graph particle's quantities it reads
    // The quantity found missing by the last evaluate on the model's stack.
    mutable const char* missing;
};
