// Owned copies of texts, the one way every layer keeps a text it is given.
// Plain standard C++ with no platform behind it, so that the toolkit and the
// model, which may share nothing else, can both use it.
#pragma once

#include <cstring>

// A fresh heap copy of `text` (null stays null). The caller owns the copy
// and releases it with delete[].
inline char* copy_text(const char* text)
{
    if (!text)
        return nullptr;
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// Replaces an owned text by a copy of `text`, releasing the old one (which
// may be `text` itself).
inline void replace_text(char*& owned, const char* text)
{
    char* copy = copy_text(text);
    delete[] owned;
    owned = copy;
}
