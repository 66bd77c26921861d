// For death tests of the ways the program ends on its own: what it writes on
// standard output on the way out.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "../scratch_dir.h"

// Runs body in a death test's child whose standard output goes to the
// file named file in a directory of the test's own, expects it to end the
// program with the exit code, and returns what it wrote.
template <class Body>
std::string outputAtExit(const char* file, int code, Body body)
{
    ScratchDir scratch;
    std::string out = scratch.file(file);
    const char* path = out.c_str();
    EXPECT_EXIT(
        {
            if (!std::freopen(path, "w", stdout))
                std::abort();
            body();
        },
        ::testing::ExitedWithCode(code), "");
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
