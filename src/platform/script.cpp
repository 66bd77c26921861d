#include "platform/script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"

namespace {

struct NamedKey {
    const char* name;
    int ascii, scancode;
};

const NamedKey NAMED_KEYS[] = {
    {"Escape", 27, 0}, {"Enter", 13, 0},    {"Tab", 9, 0},       {"Backspace", 8, 0},
    {"Space", 32, 0},  {"Home", 0, 0x47},   {"Up", 0, 0x48},     {"PgUp", 0, 0x49},
    {"Left", 0, 0x4B}, {"Right", 0, 0x4D},  {"End", 0, 0x4F},    {"Down", 0, 0x50},
    {"PgDn", 0, 0x51}, {"Insert", 0, 0x52}, {"Delete", 0, 0x53}, {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},   {"F3", 0, 0x3D},     {"F4", 0, 0x3E},     {"F5", 0, 0x3F},
    {"F6", 0, 0x40},   {"F7", 0, 0x41},     {"F8", 0, 0x42},     {"F9", 0, 0x43},
    {"F10", 0, 0x44},
};

// A program that stops reading its input must not stop the script for
// ever; after this many passes the next command goes ahead anyway.
const int STALL_LIMIT = 1000;

int sameWord(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return 0;
    return 1;
}

// Ctrl+A ... Ctrl+Z, which the keyboard gives as the characters 1 to 26.
int parseCtrlKey(const std::string& word, ScriptCommand* c)
{
    if (word.size() != 6 || !sameWord(word.substr(0, 5), "ctrl+") ||
        !std::isalpha(static_cast<unsigned char>(word[5])))
        return 0;
    c->a = std::tolower(static_cast<unsigned char>(word[5])) - 'a' + 1;
    c->b = 0;
    return 1;
}

// A key given by name, by one character, or by its numbers "A" or "0 S".
int parseKey(const std::vector<std::string>& w, size_t from, ScriptCommand* c)
{
    if (w.size() == from + 1) {
        if (parseCtrlKey(w[from], c))
            return 1;
        for (const NamedKey& k : NAMED_KEYS)
            if (sameWord(w[from], k.name)) {
                c->a = k.ascii;
                c->b = k.scancode;
                return 1;
            }
        if (w[from].size() == 1) {
            c->a = static_cast<unsigned char>(w[from][0]);
            c->b = 0;
            return 1;
        }
    }
    return 0;
}

// Decimal only: "010" is ten and "0x1F" no number, whatever C would make
// of them.
int parseInt(const std::string& s, int lo, int hi, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < lo || v > hi)
        return 0;
    *out = static_cast<int>(v);
    return 1;
}

int buttonBit(const std::string& name, int* bit)
{
    const char* names[] = {"left", "right", "middle"};
    for (int i = 0; i < 3; ++i)
        if (sameWord(name, names[i])) {
            *bit = 1 << i;
            return 1;
        }
    return 0;
}

// An optional button name at w[at], left when there is none.
int parseButton(const std::vector<std::string>& w, size_t at, int* bit)
{
    *bit = 1;
    return w.size() <= at || (w.size() == at + 1 && buttonBit(w[at], bit));
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

int parsePoint(const std::vector<std::string>& w, ScriptCommand* c)
{
    return w.size() >= 3 && parseInt(w[1], -32768, 32767, &c->a) &&
           parseInt(w[2], -32768, 32767, &c->b);
}

// The text after the command word and one blank, kept exactly.
std::string restOfLine(const std::string& line)
{
    size_t p = line.find_first_not_of(" \t");
    p = line.find_first_of(" \t", p);
    return p == std::string::npos ? "" : line.substr(p + 1);
}

// One parser per command: each reads the line's words (and the line
// itself, for text), fills the command and returns 1, or returns 0.
struct Parsed {
    const std::string& line;
    const std::vector<std::string>& w;
    ScriptCommand* c;
};

// key NAME | key C | key A S
int parseKeyCommand(const Parsed& p)
{
    if (p.w.size() == 3)
        return parseInt(p.w[1], 0, 255, &p.c->a) && parseInt(p.w[2], 0, 255, &p.c->b);
    return parseKey(p.w, 1, p.c);
}

// type TEXT
int parseType(const Parsed& p)
{
    p.c->text = restOfLine(p.line);
    return 1;
}

// move X Y
int parseMove(const Parsed& p)
{
    return p.w.size() == 3 && parsePoint(p.w, p.c);
}

// click X Y [BUTTON]
int parseClick(const Parsed& p)
{
    return p.w.size() <= 4 && parsePoint(p.w, p.c) && parseButton(p.w, 3, &p.c->c);
}

// press|release [BUTTON] [X Y]: with a position the pointer moves there in
// the same pass, as one change of the mouse.
int parsePressRelease(const Parsed& p)
{
    size_t n = p.w.size(), named = n == 2 || n == 4 ? 1 : 0;
    p.c->placed = n >= 3;
    bool button = !named || buttonBit(p.w[1], &p.c->c);
    bool place = n <= 2 || (n <= 4 && parseInt(p.w[1 + named], -32768, 32767, &p.c->a) &&
                            parseInt(p.w[2 + named], -32768, 32767, &p.c->b));
    return button && place;
}

// wait N
int parseWait(const Parsed& p)
{
    return p.w.size() == 2 && parseInt(p.w[1], 0, 100000000, &p.c->a);
}

// screenshot FILE
int parseScreenshot(const Parsed& p)
{
    p.c->text = restOfLine(p.line);
    return !p.c->text.empty();
}

struct CommandSyntax {
    const char* name;
    ScriptCommand::Kind kind;
    int (*parse)(const Parsed&);
    const char* usage;
};

const CommandSyntax COMMANDS[] = {
    {"key", ScriptCommand::KEY, parseKeyCommand,
     "key needs a key name, one character, or two codes"},
    {"type", ScriptCommand::TYPE, parseType, ""},
    {"move", ScriptCommand::MOVE, parseMove, "move needs X Y"},
    {"click", ScriptCommand::CLICK, parseClick, "click needs X Y [left|right|middle]"},
    {"dblclick", ScriptCommand::DBLCLICK, parseClick, "dblclick needs X Y [left|right|middle]"},
    {"press", ScriptCommand::PRESS, parsePressRelease, "press takes [left|right|middle] [X Y]"},
    {"release", ScriptCommand::RELEASE, parsePressRelease,
     "release takes [left|right|middle] [X Y]"},
    {"wait", ScriptCommand::WAIT, parseWait, "wait needs a number of passes"},
    {"screenshot", ScriptCommand::SCREENSHOT, parseScreenshot, "screenshot needs a file name"},
};

// A word as a message may quote it: at most QUOTED_LENGTH characters, with
// "..." for the rest, and "?" for bytes a terminal would not show as text.
const size_t QUOTED_LENGTH = 40;

std::string excerpt(const std::string& word)
{
    std::string shown = word.substr(0, QUOTED_LENGTH);
    for (char& ch : shown)
        if (!std::isprint(static_cast<unsigned char>(ch)))
            ch = '?';
    return word.size() > QUOTED_LENGTH ? shown + "..." : shown;
}

// A line is a command, or a bare key name or character.
int parseLine(const std::string& line, ScriptCommand* c, std::string* why)
{
    std::vector<std::string> w = words(line);
    *c = ScriptCommand{ScriptCommand::KEY, 0, 0, 1, "", 0};
    for (const CommandSyntax& cs : COMMANDS)
        if (sameWord(w[0], cs.name)) {
            c->kind = cs.kind;
            if (cs.parse(Parsed{line, w, c}))
                return 1;
            *why = cs.usage;
            return 0;
        }
    if (parseKey(w, 0, c))
        return 1;
    *why = "unknown command '" + excerpt(w[0]) + "'";
    return 0;
}

} // namespace

std::string script_key_name(int ascii, int scancode)
{
    for (const NamedKey& k : NAMED_KEYS)
        if (k.ascii == ascii && k.scancode == scancode)
            return k.name;
    if (scancode == 0 && ascii >= 1 && ascii <= 26)
        return std::string("Ctrl+") + static_cast<char>('A' + ascii - 1);
    return "";
}

// A NUL byte cannot be part of a text file; C would take it for the end of
// the script and silently drop the rest.
int ScriptPlayer::load(const std::string& text, const std::string& name, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos) {
            *error = name + ":" + std::to_string(number) + ": a NUL byte; a script is text";
            return 0;
        }
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        ScriptCommand c;
        std::string why;
        if (!parseLine(line, &c, &why)) {
            *error = name + ":" + std::to_string(number) + ": " + why;
            return 0;
        }
        commands.push_back(c);
    }
    return 1;
}

int ScriptPlayer::loadFile(const std::string& path, std::string* error)
{
    std::string text;
    if (!file_read_all(path.c_str(), &text)) {
        *error = "cannot read script " + path + ": " + file_error(errno);
        return 0;
    }
    return load(text, path, error);
}

// The program has not yet taken what the last command gave it.
int ScriptPlayer::programBusy()
{
    if (console_keys_waiting() == 0 && !mousedrv_unread())
        return 0;
    if (++stalled < STALL_LIMIT)
        return 1;
    stalled = 0;
    return 0;
}

void ScriptPlayer::step()
{
    if (programBusy())
        return;
    stalled = 0;
    resume();
}

int ScriptPlayer::force()
{
    if (escapeSent)
        return 0;
    waitLeft = 0;
    resume();
    return 1;
}

// Continues a command that spans passes, else applies the next ones until
// one of them takes this pass.
int ScriptPlayer::resume()
{
    if (!typing.empty())
        return typeMore();
    if (clickPhase) {
        int x, y, b;
        mousedrv_state(&x, &y, &b);
        pointer(x, y, clickPhase == 1 ? (b | click.c) : (b & ~click.c));
        if (clickPhase == 1)
            clickPhase = 2;
        else
            clickPhase = --clicksLeft > 0 ? 1 : 0;
        return 1;
    }
    if (waitLeft > 0) {
        --waitLeft;
        return 1;
    }
    while (next < commands.size())
        if (apply(commands[next++]))
            return 1;
    if (!escapeSent) {
        console_push_key(27, 0);
        escapeSent = 1;
    }
    return 1;
}

int ScriptPlayer::typeMore()
{
    size_t n = 0;
    while (n < typing.size() && console_push_key(static_cast<unsigned char>(typing[n]), 0))
        ++n;
    typing.erase(0, n);
    return 1;
}

void ScriptPlayer::pointer(int x, int y, int buttons)
{
    mousedrv_input(x, y, buttons);
}

int ScriptPlayer::apply(const ScriptCommand& c)
{
    int x, y, b;
    mousedrv_state(&x, &y, &b);
    switch (c.kind) {
    case ScriptCommand::KEY:
        console_push_key(c.a, c.b);
        return 1;
    case ScriptCommand::TYPE:
        typing = c.text;
        return typing.empty() ? 0 : typeMore();
    case ScriptCommand::MOVE:
        pointer(c.a, c.b, b);
        return 1;
    case ScriptCommand::CLICK:
    case ScriptCommand::DBLCLICK:
        click = c;
        clickPhase = 1;
        clicksLeft = c.kind == ScriptCommand::DBLCLICK ? 2 : 1;
        pointer(c.a, c.b, b);
        return 1;
    case ScriptCommand::PRESS:
    case ScriptCommand::RELEASE:
        if (c.placed) {
            x = c.a;
            y = c.b;
        }
        pointer(x, y, c.kind == ScriptCommand::PRESS ? (b | c.c) : (b & ~c.c));
        return 1;
    case ScriptCommand::WAIT:
        waitLeft = c.a > 0 ? c.a - 1 : 0;
        return c.a > 0;
    case ScriptCommand::SCREENSHOT:
        if (!platform_screenshot(c.text.c_str()))
            std::fprintf(stderr, "kinemax: cannot write screenshot %s\n", c.text.c_str());
        return 0;
    }
    return 0;
}

// The header is written through at once, so that a file that takes no
// data (a full disk, /dev/full) is refused before the session starts.
int ScriptRecorder::open(const char* path)
{
    out = std::fopen(path, "w");
    if (!out)
        return 0;
    name = path;
    if (write("# Recorded input; replay with --script.\n"))
        return 1;
    int err = errno;
    std::fclose(out);
    out = nullptr;
    errno = err;
    return 0;
}

// Every line goes to the file at once: a recording is wanted most after a
// session that ended badly, and a write that fails is seen when it fails.
int ScriptRecorder::write(const std::string& text)
{
    return std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
}

// A recording that cannot be written any more stops, and says so once.
void ScriptRecorder::lost()
{
    std::fprintf(stderr, "kinemax: cannot write the recording %s: %s; recording stopped\n",
                 name.c_str(), std::strerror(errno));
    std::fclose(out);
    out = nullptr;
}

// Each command takes one pass when replayed, so a line is preceded by a
// wait for the passes between the one the replay reaches it in and the
// one it happened in.
void ScriptRecorder::line(unsigned long pass, const std::string& text)
{
    if (!out)
        return;
    std::string lines;
    if (pass > replayPass)
        lines = "wait " + std::to_string(pass - replayPass) + "\n";
    lines += text + "\n";
    replayPass = (pass > replayPass ? pass : replayPass) + 1;
    if (!write(lines))
        lost();
}

void ScriptRecorder::key(int ascii, int scancode, unsigned long pass)
{
    std::string name = script_key_name(ascii, scancode);
    if (name.empty() && scancode == 0 && ascii > 32 && ascii < 127)
        name = std::string(1, static_cast<char>(ascii));
    if (name.empty())
        name = std::to_string(ascii) + " " + std::to_string(scancode);
    line(pass, "key " + name);
}

// A change of position and buttons together is one line, so that the
// replay gives it as one change too.
void ScriptRecorder::pointer(int nx, int ny, int nb, unsigned long pass)
{
    const char* names[] = {"left", "right", "middle"};
    bool moved = nx != x || ny != y;
    for (int i = 0; i < 3; ++i) {
        int bit = 1 << i;
        if ((nb & bit) == (buttons & bit))
            continue;
        std::string text = std::string(nb & bit ? "press " : "release ") + names[i];
        if (moved)
            text += " " + std::to_string(nx) + " " + std::to_string(ny);
        line(pass, text);
        moved = false;
    }
    if (moved)
        line(pass, "move " + std::to_string(nx) + " " + std::to_string(ny));
    x = nx;
    y = ny;
    buttons = nb;
}

int ScriptRecorder::close()
{
    if (!out)
        return 1;
    int ok = std::fclose(out) == 0;
    out = nullptr;
    if (!ok)
        std::fprintf(stderr, "kinemax: cannot write the recording %s: %s\n", name.c_str(),
                     std::strerror(errno));
    return ok;
}
