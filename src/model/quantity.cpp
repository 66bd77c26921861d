#include "model/quantity.h"

#include "model/modelutil.h"

Quantity::Quantity(const char* name, double value)
    : name(copy_text(name)), value(value), nextQuantity(nullptr)
{}

Quantity::~Quantity()
{
    delete[] name;
}
