// Where keyboard and pointer input comes from: the user, through the
// presenter, or an input script that replaces them. The platform holds one
// input source; its operations say what each moment of the loop needs.
#pragma once

#include <string>

#include "platform/presenter.h"
#include "platform/script.h"

class InputSource {
public:
    virtual ~InputSource() = default;

    // One pass of the application loop.
    virtual void pass(Presenter& p) = 0;
    // A read must block (getch with an empty buffer): brings more input.
    // Returns 0 when none can ever come.
    virtual int wait(Presenter& p) = 0;
    // The program spins on kbhit without finishing its pass (a device
    // wait ended by a key): keys must still arrive.
    virtual void spin(Presenter& p) = 0;
    // The program moved the pointer to a screen pixel.
    virtual void warp(Presenter& p, int x, int y) = 0;
    // 1 once no more input can ever come (a script that has run out).
    virtual int ended() const { return 0; }
};

// The user's keys and pointer, as the presenter's events.
class LiveInput final : public InputSource {
public:
    void pass(Presenter& p) override;
    int wait(Presenter& p) override;
    void spin(Presenter& p) override;
    void warp(Presenter& p, int x, int y) override;
};

// An input script played pass by pass; the presenter's own input is
// ignored, and the script, not the program, decides where the pointer is.
class ScriptInput final : public InputSource {
public:
    // Parses the script; on an error returns 0 and describes it in *error.
    int load(const std::string& text, const std::string& name, std::string* error);
    // Reads the script from the file at path and parses it, the same way.
    int loadFile(const std::string& path, std::string* error);

    void pass(Presenter& p) override;
    int wait(Presenter& p) override;
    void spin(Presenter& p) override;
    void warp(Presenter& p, int x, int y) override;
    int ended() const override { return player.finished(); }

private:
    ScriptPlayer player;
};
