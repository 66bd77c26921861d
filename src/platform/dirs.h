// Directory services stand-in: list a directory's entries in the order the
// system yields them, with a directory flag; change and read the current
// directory. Names are kept exactly as the file system gives them.
#pragma once
#include <string>
#include <vector>

struct DirEntry {
    std::string name;
    int isDirectory;
};

// Entries of the current directory, "." and ".." included; empty when it
// cannot be read.
std::vector<DirEntry> dir_list(void);
int dir_change(const std::string& path); // 1 on success
std::string dir_current(void);
