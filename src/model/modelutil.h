// Helpers shared by the model's units: owned copies of texts (copy_text and
// replace_text) and the newest-first, singly linked lists that hold the
// model's objects.
#pragma once

#include <cstring>

// The model includes nothing outside src/model, so it keeps its own copy of
// the two text helpers the toolkit takes from platform/textcopy.h.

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

// The lists are linked through a field of each element (`Link`); `name_of`
// gives an element's name. New elements go to the head, lookups take the
// first exact, case-sensitive match from the head.
template <class T, T* T::*Link>
void list_push_front(T*& head, T* element)
{
    element->*Link = head;
    head = element;
}

template <class T, T* T::*Link, class NameOf>
T* list_find(T* head, const char* name, NameOf name_of)
{
    for (T* e = head; e; e = e->*Link) {
        const char* n = name_of(e);
        if (n && name && std::strcmp(n, name) == 0)
            return e;
    }
    return nullptr;
}

// Unlinks the first element of that name and hands it to the caller, who
// then owns it; null when no element has the name.
template <class T, T* T::*Link, class NameOf>
T* list_take(T*& head, const char* name, NameOf name_of)
{
    for (T** slot = &head; *slot; slot = &((*slot)->*Link)) {
        const char* n = name_of(*slot);
        if (n && name && std::strcmp(n, name) == 0) {
            T* found = *slot;
            *slot = found->*Link;
            found->*Link = nullptr;
            return found;
        }
    }
    return nullptr;
}

// Destroys every element of a list and leaves it empty.
template <class T, T* T::*Link>
void list_destroy(T*& head)
{
    while (head) {
        T* next = head->*Link;
        delete head;
        head = next;
    }
}
