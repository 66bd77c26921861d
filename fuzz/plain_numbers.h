// For the fuzzers of the readers of number files: the numbers of a text that
// is nothing but decimal numbers between white space, which fscanf "%d"
// reads without surprise, so that a target can say exactly what the reader
// must have made of it.
#pragma once
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

// The numbers of text, in order, when every word is an optional sign and at
// most nine digits (so within int); false, with numbers unfinished,
// otherwise.
inline bool plain_numbers(const std::string& text, std::vector<int>* numbers)
{
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t start = i;
        if (text[i] == '+' || text[i] == '-')
            ++i;
        size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == digits || i - digits > 9)
            return false;
        if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            return false;
        numbers->push_back(std::atoi(text.substr(start, i - start).c_str()));
    }
    return true;
}
