// Scripted input: a list of commands (keys, typed text, pointer moves,
// button presses and releases, waits, screenshots) played one per pass of
// the application loop, and the recorder that writes live input in the
// same language. The language is described in docs/script.md.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct ScriptCommand {
    enum Kind { KEY, TYPE, MOVE, PRESS, RELEASE, CLICK, DBLCLICK, WAIT, SCREENSHOT };
    Kind kind;
    int a, b, c;      // key: ascii, scan; move/click: x, y, button; wait: passes
    std::string text; // typed text or screenshot file
    int placed;       // press/release: 1 when a and b give the position
};

// Plays a script. A command is applied only when the program has taken
// everything the previous one gave: the keyboard buffer is empty and the
// last pointer change has been read. Each command takes one pass, "wait N"
// takes N, a click three (move, press, release), a double click five (move,
// press, release, press, release); screenshots and empty waits take none. At the end the escape key is typed, once.
class ScriptPlayer {
public:
    // Parses the text; on an error returns 0 and describes it in *error.
    int load(const std::string& text, const std::string& name, std::string* error);
    // Reads the file at path and parses it; a directory, or a file that
    // cannot be read, is an error like a bad line.
    int loadFile(const std::string& path, std::string* error);
    // One pass of the loop.
    void step();
    // Like step, but without waiting for the program: used while a read
    // blocks. Returns 0 once nothing more can come.
    int force();
    int finished() const { return escapeSent; }

private:
    int programBusy();
    int resume();
    int apply(const ScriptCommand& c);
    void pointer(int x, int y, int buttons);
    int typeMore();

    std::vector<ScriptCommand> commands;
    size_t next = 0;
    int waitLeft = 0;
    int clickPhase = 0; // 1: press due, 2: release due
    int clicksLeft = 0; // presses of the click still to come, this one included
    ScriptCommand click{};
    std::string typing; // typed text still to be put into the buffer
    int stalled = 0;
    int escapeSent = 0;
};

// Writes live input as a script: every key and pointer change that reaches
// the program, with "wait N" for the passes between them. A write that
// fails during the session is told on standard error and ends the
// recording.
class ScriptRecorder {
public:
    // 1 when the file was created and takes data; else 0 with errno set.
    int open(const char* path);
    void key(int ascii, int scancode, unsigned long pass);
    void pointer(int x, int y, int buttons, unsigned long pass);
    // 1 when everything recorded reached the file; else says so and 0.
    int close();

private:
    void line(unsigned long pass, const std::string& text);
    int write(const std::string& text);
    void lost();

    std::FILE* out = nullptr;
    std::string name;
    unsigned long replayPass = 1; // the pass a replay applies the next line in
    int x = 320, y = 240, buttons = 0;
};

// The name the language uses for a key, or "" when it has none (plain
// characters are written as themselves).
std::string script_key_name(int ascii, int scancode);
