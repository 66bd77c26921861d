// For death tests of the ways the program ends on its own: what it writes on
// standard output on the way out.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs body in a death test's child whose standard output goes to the
// temporary file named file, expects it to end the program with the exit
// code, and returns what it wrote.
template <class Body>
std::string outputAtExit(const char* file, int code, Body body)
{
    std::string out = (std::filesystem::temp_directory_path() / file).string();
    const char* path = out.c_str();
    EXPECT_EXIT(
        {
            if (!std::freopen(path, "w", stdout))
                std::abort();
            body();
        },
        ::testing::ExitedWithCode(code), "");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return text;
}
