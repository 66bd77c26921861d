// Helpers shared by the model's units: owned copies of texts (copy_text and
// replace_text, shared with the toolkit) and the newest-first, singly linked
// lists that hold the model's objects.
#pragma once

#include <cstring>

#include "platform/textcopy.h"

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
