#include "dlgtext.h"

#include "toolkit/textbox.h"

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
