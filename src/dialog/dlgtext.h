// The texts the dialogs take from their fields, the tests the dialogs make
// of them before storing them into the model, and the messages shared by
// several dialogs.
#pragma once
#include <string>

class textBox;

// The field's text, without the final space the field keeps.
std::string field_text(textBox* box);
// Empty, or blanks (character 32) only.
int is_blank(const std::string& text);
// Holds a blank, a tab or another white-space character.
int has_white_space(const std::string& text);

// The message of a dialog that refuses a number that is not finite (NaN or
// infinite): such a value would spread through every step and every drawing
// of the model. Lower case, so that it reads the same with the Greek glyphs.
extern const char* const NOT_FINITE_MESSAGE;

// The message of a dialog that refuses values typed under a blank name,
// which would otherwise be thrown away. Lower case, for the same reason.
extern const char* const NO_NAME_MESSAGE;
