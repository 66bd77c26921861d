// Force: one force between pairs of particles or one field acting on single
// particles (the list that holds it decides which), given as three formulas.
#pragma once

#include "model/formcode.h"

class Force {
public:
    // Keeps its own copies of all five texts.
    Force(const char* name, const char* quantity, const char* x_form, const char* y_form,
          const char* z_form);
    ~Force();
    Force(const Force&) = delete;
    Force& operator=(const Force&) = delete;

    // The texts change only through these setters, so that anything derived
    // from a formula can be rebuilt when its text changes. Each releases the
    // old text, stores a copy of the new one and returns 1.
    int setQuantity(const char* text);
    int setFx(const char* text);
    int setFy(const char* text);
    int setFz(const char* text);

    // The stored texts (not copies); valid until the next setter call.
    const char* get_name() const { return name; }
    const char* get_quantity() const { return quantity; }
    const char* get_x_form() const { return x_form; }
    const char* get_y_form() const { return y_form; }
    const char* get_z_form() const { return z_form; }

    // The compiled form of the three formulas (formula 0 x, 1 y, 2 z, which
    // share what they compute alike) for the single-particle (pair 0) or the
    // pair context (pair 1), bound to the force's quantity name. Compiled at
    // the first use after a text changed or in another context.
    const FormulaCode& code(int pair)
    {
        if (compiled_context != pair)
            compile(pair);
        return codes;
    }

    // Drawn anew at construction and at every setQuantity (see Quantity).
    unsigned long serial() const { return serial_number; }

    Force* next_force; // next force of the same list; null at the end

private:
    void compile(int pair);

    char* name;     // unique within its list by the dialogs' rule
    char* quantity; // the quantity name through which it acts
    char* x_form;
    char* y_form;
    char* z_form;
    FormulaCode codes;
    int compiled_context; // the context the codes are for; -1 after a change
    unsigned long serial_number;
};
