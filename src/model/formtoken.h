// The tokens of the formula language: what ends a word, which words are
// functions, how a number token is read. The reference reader and the
// formula compiler both read texts through these, so they cannot disagree
// on where a token ends.
#pragma once

// The longest formula word (token): 179 characters and the terminator.
const int TOKEN_SIZE = 180;
const int MAX_TOKEN_LENGTH = TOKEN_SIZE - 1;

// Kinds of token (`token_type`).
const char TOKEN_NONE = 0;
const char DELIMITER = 1;
const char VARIABLE = 2;
const char NUMBER = 3;

// The operator characters of the grammar's function levels 6 ... 13, in
// order: cos, u, exp, sin, tan, ln, log, abs.
const char FUNCTION_OPERATORS[] = "&#!@$?:|";
const int FIRST_FUNCTION_LEVEL = 6;
const int LAST_FUNCTION_LEVEL = 13;

// The first function level from `level` on whose operator the current token
// is, or LAST_FUNCTION_LEVEL + 1 (level14) when there is none. The levels
// skipped would only have passed the token on, so both engines go straight
// there: a parenthesis then costs the stack no frame for them.
int next_function_level(int level, char token_type, const char* token);

bool same_name(const char* a, const char* b); // exact; false when either is null
bool is_digit(char c);
bool is_letter(char c);
bool is_operator(char c); // + - * ^ / ( ) & # !
bool is_delim(char c);    // an operator, the blank or the end of the text
bool is_white(char c);    // blank or tab, skipped between tokens

// The value of a number token: the longest prefix that is a decimal number
// (digits, an optional point and digits, an optional exponent with digits),
// so that 2x gives 2 and no other notation (hexadecimal, say) slips in.
double decimal_value(const char* text);

// Reads the token at `prog` into `token` (TOKEN_SIZE characters of room) and
// `token_type`, moving `prog` past it; a function word becomes its operator
// character. At the end of the text the token is an empty delimiter and
// `prog` stays on the terminating NUL. Returns false, with the token empty
// and its kind none, when a word or number does not fit.
bool read_token(const char*& prog, char* token, char& token_type);
