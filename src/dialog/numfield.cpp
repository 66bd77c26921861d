/*
 * Keeps each number beside the text the field made of it, and parses only a text that differs.
 */
#include "numfield.h"

#include <cstdlib>

#include "dlgtext.h"
#include "toolkit/textbox.h"

void NumberField::show(double value)
{
    field->setContent(value);
    remember(value);
}

void NumberField::show(double value, int dec)
{
    field->setContent(value, dec);
    remember(value);
}

void NumberField::remember(double value)
{
    shown = value;
    // Read after the field is filled; an earlier reading would make an untouched field count as
    // changed.
    text = field_text(field);
}

int NumberField::changed() const
{
    return field_text(field) != text;
}

double NumberField::value() const
{
    if (!changed())
        return shown;
    return std::atof(field_text(field).c_str());
}
