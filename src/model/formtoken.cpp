/*
 * Cuts a formula text into tokens, one per read_token call, and turns a number token into a
 * double. The caller owns the cursor and the token buffer, so nothing is kept between calls. A
 * function word leaves here as a one-character delimiter, which next_function_level maps to a
 * grammar level by its position in FUNCTION_OPERATORS.
 */
#include "model/formtoken.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The function words and the one-character operators that stand for them.
// Only '&', '#' and '!' can also be typed as operators.
struct FunctionWord {
    const char* word;
    char op;
};
const FunctionWord FUNCTION_WORDS[] = {
    {"cos", '&'}, {"u", '#'},  {"exp", '!'}, {"sin", '@'},
    {"tan", '$'}, {"ln", '?'}, {"log", ':'}, {"abs", '|'},
};

// Copies a number or word up to the next delimiter into `token`.
bool read_word(const char*& prog, char* token)
{
    int n = 0;
    while (!is_delim(*prog)) {
        // Tested before the write, so n stops at 179 and the terminator still fits in token[179].
        if (n == MAX_TOKEN_LENGTH) {
            token[0] = 0;
            return false;
        }
        token[n++] = *prog++;
    }
    token[n] = 0;
    return true;
}

void replace_function_word(char* token, char& token_type)
{
    for (const FunctionWord& w : FUNCTION_WORDS)
        if (same_name(token, w.word)) {
            token[0] = w.op;
            token[1] = 0;
            token_type = DELIMITER;
            return;
        }
}

} // namespace

static_assert(sizeof FUNCTION_OPERATORS - 1 == LAST_FUNCTION_LEVEL - FIRST_FUNCTION_LEVEL + 1,
              "one operator per function level");

int next_function_level(int level, char token_type, const char* token)
{
    // Rules out the empty end-of-text token. As an example, '@' has index 3, so it gives level 9
    // from level 6, but 14 from level 10.
    if (token_type != DELIMITER || !token[0] || token[1])
        return LAST_FUNCTION_LEVEL + 1;
    for (; level <= LAST_FUNCTION_LEVEL; ++level)
        if (FUNCTION_OPERATORS[level - FIRST_FUNCTION_LEVEL] == token[0])
            break;
    return level;
}

bool same_name(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_operator(char c)
{
    // strchr also finds the terminating NUL, so 0 has to be excluded first.
    return c != 0 && std::strchr("+-*^/()&#!", c) != nullptr;
}

bool is_delim(char c)
{
    return c == ' ' || c == 0 || is_operator(c);
}

bool is_white(char c)
{
    return c == ' ' || c == '\t';
}

double decimal_value(const char* text)
{
    const char* end = text;
    while (is_digit(*end))
        ++end;
    if (*end == '.') {
        ++end;
        while (is_digit(*end))
            ++end;
    }
    // A sign is an operator and ends the token, so 1e-5 arrives here as 1e and gives 1, while 2e3x
    // gives 2000.
    if ((*end == 'e' || *end == 'E') && is_digit(end[1])) {
        end += 2;
        while (is_digit(*end))
            ++end;
    }
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

bool read_token(const char*& prog, char* token, char& token_type)
{
    token_type = TOKEN_NONE;
    token[0] = 0;
    if (!*prog) {
        token_type = DELIMITER;
        return true;
    }
    while (is_white(*prog))
        ++prog;
    if (is_operator(*prog) || !*prog) {
        token[0] = *prog;
        token[1] = 0;
        // Blanks may have led to the end of the text; the cursor must not step past the NUL.
        if (*prog)
            ++prog;
        token_type = DELIMITER;
    } else if (is_digit(*prog) || is_letter(*prog)) {
        char kind = is_digit(*prog) ? NUMBER : VARIABLE;
        if (!read_word(prog, token))
            return false;
        token_type = kind;
        if (kind == VARIABLE)
            replace_function_word(token, token_type);
    }
    // A character that starts no token, such as '.', also ends here: the kind stays none and the
    // cursor does not move.
    return true;
}
