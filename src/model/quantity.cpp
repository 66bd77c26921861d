#include "model/quantity.h"

#include "model/matchtable.h"
#include "model/modelutil.h"

Quantity::Quantity(const char* name, double value)
    : name(copy_text(name)), value(value), nextQuantity(nullptr)
{}

Quantity::~Quantity()
{
    delete[] name;
}

void Quantity::set_name(const char* text)
{
    char* copy = copy_text(text);
    delete[] name;
    name = copy;
    model_lists_changed();
}
