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

    // Renames the quantity; forces find their particles through this name, so
    // the model's force matches are marked stale.
    void set_name(const char* text);

    // Drawn anew at construction and at every set_name: the match table's
    // check that it still holds this quantity under this name.
    unsigned long serial() const { return serial_number; }

    char* name; // owned; change it only through set_name
    double value;
    Quantity* nextQuantity;      // next quantity of the same particle; null at the end
    unsigned long serial_number; // written only by the constructor and set_name
};
