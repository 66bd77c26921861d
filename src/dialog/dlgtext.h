// The texts the dialogs take from their fields, and the tests a text must
// pass before a dialog stores it into the model. A model file holds every
// name and formula as one word between white space, so an empty text or one
// with white space inside would be read back into the wrong places, and a
// name equal to a section marker would end its section early.
#pragma once
#include <string>

class textBox;

// The field's text, without the final space the field keeps.
std::string field_text(textBox* box);
// Empty, or blanks (character 32) only.
int is_blank(const std::string& text);
// Holds a blank, a tab or another white-space character.
int has_white_space(const std::string& text);
// One of the words that mark the sections and records of a model file.
int is_file_marker(const std::string& text);

// The message of a dialog that refuses a number that is not finite (NaN or
// infinite): such a value would spread through every step and every drawing
// of the model. Lower case, so that it reads the same with the Greek glyphs.
extern const char* const NOT_FINITE_MESSAGE;
