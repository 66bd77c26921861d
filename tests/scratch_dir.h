// A temporary directory of one test's own. CTest runs every test in a
// process of its own, in parallel, so a fixed name in the shared temporary
// directory is a race between tests (one empties a file another reads).
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// Made afresh with mkdtemp under the system's temporary directory; removed,
// with everything in it, when the object goes.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx-test-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            dir = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!dir.empty() && !kept)
            std::filesystem::remove_all(dir, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    // Leaves the directory and what it holds when the object goes, for a
    // look at what a failed test wrote.
    void keep() { kept = true; }

private:
    std::string dir;
    bool kept = false;
};
