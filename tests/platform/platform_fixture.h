// Every platform test starts from a fresh framebuffer, an empty keyboard
// buffer, a reset pointer and no script.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"

// The whole file as bytes; empty if it cannot be read.
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the whole framebuffer.
inline std::vector<unsigned char> snapshot()
{
    return std::vector<unsigned char>(graphics_framebuffer(), graphics_framebuffer() + 640 * 480);
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphics_reset();
        platform_reset();
    }
    void TearDown() override { platform_reset(); }

    static unsigned px(int x, int y) { return graphics_framebuffer()[y * 640 + x]; }

    // Colour numbers of the whole screen that differ from 0.
    static int inkCount()
    {
        int n = 0;
        for (int i = 0; i < 640 * 480; ++i)
            n += graphics_framebuffer()[i] != 0;
        return n;
    }
};
