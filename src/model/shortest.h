// The shortest text that reads back as the same number, as std::to_chars
// writes it, also where the library has no to_chars for floating point
// (the browser build's).
#pragma once
#include <cstddef>

// Writes the text into out (size bytes, room for at least 64) with a
// terminating NUL; returns its length.
int shortest_text(char* out, size_t size, double value);
int shortest_text(char* out, size_t size, float value);

// The same text made without to_chars, from printf's and strtod's
// correctly rounded conversions: what shortest_text writes where the
// library has no to_chars for floating point, built everywhere so that a
// test can hold it against to_chars.
int shortest_text_portable(char* out, size_t size, double value);
int shortest_text_portable(char* out, size_t size, float value);
