#include "platform/input.h"

#include "platform/console.h"

void LiveInput::pass(Presenter& p)
{
    p.pump(1);
    p.feedPointer();
}

// The picture is shown while waiting, so that what the program drew before
// it blocked is on the screen.
int LiveInput::wait(Presenter& p)
{
    p.pump(1);
    p.feedPointer();
    p.present();
    if (console_keys_waiting() == 0)
        return p.waitEvent(10);
    return 1;
}

void LiveInput::spin(Presenter& p)
{
    p.pump(1);
    p.waitEvent(1);
}

void LiveInput::warp(Presenter& p, int x, int y)
{
    p.warp(x, y);
}

int ScriptInput::load(const std::string& text, const std::string& name, std::string* error)
{
    return player.load(text, name, error);
}

int ScriptInput::loadFile(const std::string& path, std::string* error)
{
    return player.loadFile(path, error);
}

// The window's events are still handled (closing it, exposing it), but
// they are not input.
void ScriptInput::pass(Presenter& p)
{
    p.pump(0);
    player.step();
}

int ScriptInput::wait(Presenter&)
{
    return player.force();
}

void ScriptInput::spin(Presenter&)
{
    player.force();
}

void ScriptInput::warp(Presenter&, int, int) {}
