// The program's link to the machine: start-up options (presenter, script,
// recording, pacing), the per-pass hook of the application loop, and where
// resource files are found.
#pragma once
#include <cstdio>

// Parses and removes the platform's own options from argv (--headless,
// --script FILE, --record FILE, --passes-per-second N) and opens the
// presenter. On failure prints one line and returns 0; the caller exits
// with a non-zero status.
int platform_configure(int* argc, char** argv);

// Called once per pass of the application loop: pumps window events,
// presents a changed framebuffer, advances the script and caps the number
// of passes per second.
void platform_pass(void);

// Opens a resource (glyph set, picture, start-up file) in the current
// directory, else in the program's data directory. Returns null when
// neither has it.
FILE* platform_open_resource(const char* name, const char* mode);

// Writes the framebuffer as an indexed PNG; returns 1 on success.
int platform_screenshot(const char* path);
