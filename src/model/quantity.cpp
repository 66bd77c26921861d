/*
 * Pairs each change of the owned name with a fresh serial, so a match table can notice the change.
 */
#include "model/quantity.h"

#include "model/matchtable.h"
#include "model/modelutil.h"

Quantity::Quantity(const char* name, double value)
    : name(copy_text(name)), value(value), nextQuantity(nullptr), serial_number(model_new_serial())
{}

Quantity::~Quantity()
{
    delete[] name;
}

void Quantity::set_name(const char* text)
{
    replace_text(name, text);
    serial_number = model_new_serial();
}
