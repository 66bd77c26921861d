// aChar: one character of a text field's text, an element of its List.
#pragma once
#include "list.h"

class aChar : public ListElem {
public:
    explicit aChar(char c) : grama(c) {}

    char grama;
};
