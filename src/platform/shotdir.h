// Where relative screenshot names go (platform_set_screenshot_dir): shared
// by the desktop's PNG writer and the browser's.
#pragma once
#include <cstdio>

// Creates (or empties) the screenshot file for writing: a relative path in
// the screenshot directory when one is set, else as given. Null on failure.
std::FILE* screenshot_file(const char* path);
