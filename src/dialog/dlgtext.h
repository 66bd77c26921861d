// The texts the dialogs take from their fields, and the blank-name rule.
#pragma once
#include <string>

class textBox;

// The field's text, without the final space the field keeps.
std::string field_text(textBox* box);
// Empty, or blanks (character 32) only.
int is_blank(const std::string& text);
