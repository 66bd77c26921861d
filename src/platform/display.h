// The live display the platform opens unless --headless is given: the SDL
// window on the desktop (window.cpp), the page's canvas in a browser
// (web.cpp). Exactly one of them is built into a program.
#pragma once
#include <memory>
#include <string>

#include "platform/presenter.h"

// Opens the display at the given integer scale (0: as large as fits).
// Returns null and says why when there is none.
std::unique_ptr<Presenter> display_open(int scale, std::string* why);
