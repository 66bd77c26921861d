// File identity: whether a path names a file that is already open, however
// the two names were written (relative, through links, in another
// directory).
#pragma once
#include <cstdio>

// 1 when path names the same file (device and inode) as the open stream;
// 0 when it names another file, none at all, or the stream is null.
int file_same_as_open(const char* path, FILE* open);
