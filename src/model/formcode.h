// FormulaCode: one formula text, or the three formulas of one force or field,
// compiled once for one evaluation context into a flat program for a small
// accumulator machine, so that evaluating it reads no text and compares no
// names, and a subexpression met more than once is computed once. Its
// results, its errors and the moment each error is raised are exactly those
// of the model's reference reader.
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
// each variable is a fixed byte offset from one of these bases. A frame
// whose BASE_TEMPS is the work space it is evaluated on is read as it is;
// any other is copied first with that base filled in.
enum FormulaBase {
    BASE_TIME,      // the model's timetemp
    BASE_STEP,      // the model's dt
    BASE_PARTICLE1, // the particle, or particle 1 of a pair
    BASE_PARTICLE2, // particle 2 of a pair
    BASE_QUANTITY1, // the matching quantity's value of particle 1
    BASE_QUANTITY2, // the matching quantity's value of particle 2
    BASE_TEMPS,     // the program's saved subexpressions (set by evaluate)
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

    // Compiles `count` formulas (at most MAX_FORMULAS) that are evaluated one
    // after another, in order, for the same inputs: the x, y and z of a force
    // or a field. A subexpression that the reader would compute again, with
    // the same operations on the same operands in the same order, is
    // computed at its first place and reused after it, so the bits are the
    // reader's. The accelerations a field reads change between its
    // components (each is added before the next is evaluated), so what reads
    // them is shared only within one formula.
    void compile(const char* const* texts, int count, const FormulaContext& context);

    // Runs the (first) program on `frame`. Returns FORMULA_OK with the value
    // in *result, or the number of the error the reader would have reported.
    int evaluate(const FormulaFrame& frame, double* result) const
    {
        return evaluate(0, frame, result);
    }
    // Formula `which` on the caller's work space of at least work_size()
    // values: threads that evaluate side by side each bring their own. The
    // formulas of one evaluation must run in order, 0 first, on the same
    // work space, each only after the one before it met no error; the work
    // space carries what they share. A graph's particle quantity found
    // missing sets *missing_word to its name.
    int evaluate(int which, const FormulaFrame& frame, double* result, double* work_space,
                 const char** missing_word = nullptr) const;
    // Every formula in order on the caller's work space, into results[0],
    // results[1] ...: for formulas whose inputs do not change in between
    // (a force's). Returns FORMULA_OK, or the error of formula *done, the
    // formulas before it having given their results.
    int evaluate_all(const FormulaFrame& frame, double* results, double* work_space, int* done,
                     const char** missing_word = nullptr) const
    {
        if (central)
            return run_central(frame, results, work_space, done);
        return run_all(frame, results, work_space, done, missing_word);
    }
    int evaluate_all(const FormulaFrame& frame, double* results, int* done) const
    {
        const char* found = nullptr;
        int error = evaluate_all(frame, results, work.data(), done, &found);
        if (error != FORMULA_OK)
            missing = found;
        return error;
    }
    // The program's own work space, for evaluations on the model's thread.
    double* own_work() const { return work.data(); }
    // The same on the program's own work space, for the model's thread.
    int evaluate(int which, const FormulaFrame& frame, double* result) const
    {
        const char* found = nullptr;
        int error = evaluate(which, frame, result, work.data(), &found);
        if (error != FORMULA_OK)
            missing = found;
        return error;
    }

    // The word the reader held when it raised the error (the unknown name
    // of an unknown-variable error; empty otherwise) in formula `which`,
    // after an evaluation on the program's own work space.
    const char* error_word(int which = 0) const { return missing ? missing : words[which].c_str(); }

    // The program length, stack depth and values shared between places, for
    // tests and the benchmark; the work space evaluate needs.
    std::size_t size() const { return code.size(); }
    int depth() const { return stack_depth; }
    int saved() const { return temp_count; }
    std::size_t work_size() const { return static_cast<std::size_t>(temp_count + stack_depth + 1); }
    int formulas() const { return formula_count; }
    // Whether evaluate_all computes the program without the machine.
    bool direct() const { return central; }

    static const int MAX_FORMULAS = 3;

private:
    // Returns FORMULA_OK, an error, or MISSING_QUANTITY plus the index of
    // the graph particle's quantity found missing.
    int run(const FormulaInstr* ip, const FormulaFrame& frame, double* result, double* work_space,
            double* all, int* done) const;
    bool own_quantity(const FormulaFrame& frame, const FormulaInstr& in, double* value) const;
    int run_central(const FormulaFrame& frame, double* all, double* work_space, int* done) const;
    int run_all(const FormulaFrame& frame, double* results, double* work_space, int* done,
                const char** missing_word) const;
    int missing_quantity(int code, const char** missing_word) const;

    std::vector<FormulaInstr> code;  // formula after formula, each ending with an end or a raise
    std::size_t start[MAX_FORMULAS]; // where each formula's program starts
    bool single[MAX_FORMULAS];       // one instruction that evaluate computes directly
    // The three formulas have the shape of an inverse-power pair force
    // (central_force in formcode.cpp), which evaluate_all computes without
    // dispatching.
    bool central = false;
    int formula_count;
    int stack_depth; // the most pending left operands
    int temp_count;  // the values saved for later places
    // The work space for evaluations on the model's own thread: the saved
    // values, then the machine's stack. Evaluation never nests (no formula
    // evaluates another), so one per program serves there.
    mutable std::vector<double> work;
    std::string words[MAX_FORMULAS];
    std::vector<std::string> names; // the graph particle's quantities it reads
    // The quantity found missing by the last evaluation on the own work space.
    mutable const char* missing;
};
