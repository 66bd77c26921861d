// The program's link to the machine: start-up options (presenter, script,
// recording, pacing), the per-pass hook of the application loop, and where
// resource files are found.
#pragma once
#include <cstdio>
#include <string>

// Parses and removes the platform's own options from argv (--headless,
// --script FILE, --record FILE, --passes-per-second N, --scale N; see
// docs/script.md) and opens the presenter. On failure prints one line and
// returns 0; the caller exits with a non-zero status.
int platform_configure(int* argc, char** argv);

// The program's offer for a start without a display and without a script:
// called with the reason the display could not be opened, it says what it
// will do and returns the text of a script to play headless instead (null:
// none, the start-up fails as before). Set before platform_configure.
typedef const char* (*PlatformFallback)(const char* why);
void platform_set_fallback(PlatformFallback fallback);

// The program's check of the words the platform's options leave, made
// before the presenter, the script or the recording is opened; it prints
// its own line and returns 0 to end the start-up. Set before
// platform_configure.
typedef int (*PlatformArgumentCheck)(int argc, char** argv);
void platform_set_argument_check(PlatformArgumentCheck check);

// Called once per pass of the application loop: pumps window events,
// presents a changed framebuffer, advances the script and caps the number
// of passes per second.
void platform_pass(void);

// The application loop: calls pass once per pass until platform_exit ends
// the program; pass calls platform_pass at its end. The window and the
// headless presenter loop here; a presenter whose host needs control back
// between passes (a browser page) hands pass to the host instead. Either
// way it never returns to its caller.
typedef void (*PlatformLoopPass)(void);
[[noreturn]] void platform_run(PlatformLoopPass pass);

// A step of the program's teardown, which platform_exit runs before the
// process ends: the step added last runs first, each once. Steps may be
// added before main (at most 16).
typedef void (*PlatformTeardown)(void);
void platform_add_teardown(PlatformTeardown step);

// Ends the program with status: runs the teardown (the program's data
// files are flushed and closed there), closes the recording, takes the
// presenter down and ends the process; a browser page keeps its last
// picture and says that the program has ended.
[[noreturn]] void platform_exit(int status);

// 1 once the input script has run out and its closing escape key has been
// typed: no answer to a question can come any more, so the program must
// end instead of asking. 0 with live input.
int platform_input_ended(void);

// Opens a resource (glyph set, picture, start-up file) in the current
// directory, else in the program's data directory. Returns null when
// neither has it.
FILE* platform_open_resource(const char* name, const char* mode);

// The places a plain resource name is looked for, in the order above: the
// current directory, the data directory, the one installed beside the
// program (left out while a test has set the data directory).
const int RESOURCE_PLACES = 3;

// Opens the resource `name` for reading in place number `place` (0 ...
// RESOURCE_PLACES - 1) only, so that a reader that refuses what it finds
// can go on to the next place; null when that place does not have it. The
// path it was opened by goes to *where when that is not null.
FILE* platform_open_resource_in(const char* name, int place, std::string* where);

// Writes the framebuffer as an indexed PNG; returns 1 on success. A
// relative path is taken from the screenshot directory when one is set.
int platform_screenshot(const char* path);

// Holds the directory `dir` open as the place of relative screenshot names,
// so that a script names its screenshots and never the directory: a path
// from the environment is data, not script text. 1 when it could be opened;
// null, or a directory that cannot be opened (0), lets relative names go to
// the current directory again.
int platform_set_screenshot_dir(const char* dir);

// Reads an indexed PNG (bit depth 1, 2, 4 or 8) into colour numbers, row by
// row, at most capacity of them; the palette, when wanted, as up to 16
// entries of 0xRRGGBB. Returns 1 on success (tests compare screenshots;
// the desktop build's only).
int platform_read_png(const char* path, unsigned char* pixels, unsigned long capacity, int* width,
                      int* height, unsigned* palette);

// The directory resources fall back to; a test may point it elsewhere
// (null restores the built-in one).
const char* platform_data_dir(void);
void platform_set_data_dir(const char* dir);

// Replaces the live input with a script given as text, as --script does
// with a file. Returns 1, or 0 after printing the first error.
int platform_load_script(const char* text, const char* name);

// Back to the state before platform_configure: no presenter, no script,
// empty keyboard buffer, pointer reset, pass counter 0 (for tests).
void platform_reset(void);
