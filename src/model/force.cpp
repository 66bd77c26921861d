/*
 * Owns a force's five texts and compiles the three formulas lazily: a setter only marks the codes
 * stale, and the next code() call rebuilds them.
 */
#include "model/force.h"

#include "model/matchtable.h"
#include "model/modelutil.h"

Force::Force(const char* name, const char* quantity, const char* x_form, const char* y_form,
             const char* z_form)
    : next_force(nullptr), name(copy_text(name)), quantity(copy_text(quantity)),
      x_form(copy_text(x_form)), y_form(copy_text(y_form)), z_form(copy_text(z_form)),
      compiled_context(-1), serial_number(model_new_serial())
{}

Force::~Force()
{
    delete[] name;
    delete[] quantity;
    delete[] x_form;
    delete[] y_form;
    delete[] z_form;
}

int Force::setQuantity(const char* text)
{
    replace_text(quantity, text);
    compiled_context = -1;
    serial_number = model_new_serial();
    return 1;
}

// The mark -1 equals neither context, 0 or 1, so the next code() must recompile; the serial stays,
// as the quantity name is unchanged.
int Force::setFx(const char* text)
{
    replace_text(x_form, text);
    compiled_context = -1;
    return 1;
}

int Force::setFy(const char* text)
{
    replace_text(y_form, text);
    compiled_context = -1;
    return 1;
}

int Force::setFz(const char* text)
{
    replace_text(z_form, text);
    compiled_context = -1;
    return 1;
}

// Only one program is kept: after code(1), a reference obtained from code(0) reads the pair
// program, and alternating contexts recompiles at each switch.
void Force::compile(int pair)
{
    FormulaContext context = {pair, quantity, pair ? quantity : nullptr, 0};
    const char* const texts[3] = {x_form, y_form, z_form};
    codes.compile(texts, 3, context);
    compiled_context = pair;
}
