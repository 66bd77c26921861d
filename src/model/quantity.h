// Quantity: one named number carried by a particle. Forces and fields find
// the particles they act on through these names.
#pragma once

class Quantity {
public:
    // Keeps its own copy of `name`.
    Quantity(const char* name, double value);
    ~Quantity();
    Quantity(const Quantity&) = delete;
    Quantity& operator=(const Quantity&) = delete;

    char* name; // owned
    double value;
    Quantity* nextQuantity; // next quantity of the same particle; null at the end
};
