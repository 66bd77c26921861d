/*
 * Copies a field's allocated text into a string that frees itself, and tests such strings for
 * blanks.
 */
#include "dlgtext.h"

#include <cctype>

#include "toolkit/textbox.h"

const char* const NOT_FINITE_MESSAGE = "numbers must be finite";
const char* const NO_NAME_MESSAGE = "type a name first";

std::string field_text(textBox* box)
{
    char* s = box->getString();
    std::string text = s;
    delete[] s;
    return text;
}

int is_blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

int has_white_space(const std::string& text)
{
    // As plain char, bytes above 127 could reach isspace as negative values, which it does not
    // accept.
    for (unsigned char c : text)
        if (std::isspace(c))
            return 1;
    return 0;
}
