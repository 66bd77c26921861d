// Owned copies of texts, the way the platform and the toolkit keep a text
// they are given. The model, which includes nothing outside itself, has the
// same two helpers in model/modelutil.h.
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
