// Keyboard buffer and clock. The buffer is a fixed ring of BIOS-style
// entries, plain data so that it works before main.
#include "platform/console.h"

#include <ctime>
#include <sys/time.h>

#include "platform/host.h"

namespace {

const int CAPACITY = 256;

struct KeyBuffer {
    unsigned short entries[CAPACITY]; // high byte scan code, low byte ascii
    int head, count;
    int secondHalf; // -1, or the scan code still to be read after a 0
};

KeyBuffer kb = {{0}, 0, 0, -1};

} // namespace

int console_push_key(int ascii, int scancode)
{
    if (kb.count == CAPACITY)
        return 0;
    kb.entries[(kb.head + kb.count) % CAPACITY] =
        static_cast<unsigned short>((scancode & 0xFF) << 8 | (ascii & 0xFF));
    ++kb.count;
    return 1;
}

int console_keys_waiting(void)
{
    return kb.count + (kb.secondHalf >= 0 ? 1 : 0);
}

void console_clear_keys(void)
{
    kb.head = kb.count = 0;
    kb.secondHalf = -1;
}

int kbhit(void)
{
    if (console_keys_waiting() > 0)
        return 1;
    host::keyPolled();
    return console_keys_waiting() > 0;
}

// Blocks while nothing is waiting, as the console read does; when no input
// can ever come again it answers with the escape key, which ends the program.
int getch(void)
{
    if (kb.secondHalf >= 0) {
        int c = kb.secondHalf;
        kb.secondHalf = -1;
        return c;
    }
    while (kb.count == 0)
        if (!host::waitForInput())
            return 27;
    unsigned short e = kb.entries[kb.head];
    kb.head = (kb.head + 1) % CAPACITY;
    --kb.count;
    int ascii = e & 0xFF;
    if (ascii == 0)
        kb.secondHalf = e >> 8;
    return ascii;
}

// In script mode the clock is derived from the pass count, so that runs
// repeat exactly: it starts at 12:00:00.00 and advances 1/200 s per pass.
void gettime(clocktime* t)
{
    if (!t)
        return;
    if (host::scripted()) {
        unsigned long hund = host::passes() / 2 + 12UL * 3600 * 100;
        t->ti_hund = static_cast<unsigned char>(hund % 100);
        t->ti_sec = static_cast<unsigned char>(hund / 100 % 60);
        t->ti_min = static_cast<unsigned char>(hund / 6000 % 60);
        t->ti_hour = static_cast<unsigned char>(hund / 360000 % 24);
        return;
    }
    timeval tv;
    gettimeofday(&tv, nullptr);
    std::tm local;
    localtime_r(&tv.tv_sec, &local);
    t->ti_hour = static_cast<unsigned char>(local.tm_hour);
    t->ti_min = static_cast<unsigned char>(local.tm_min);
    t->ti_sec = static_cast<unsigned char>(local.tm_sec);
    t->ti_hund = static_cast<unsigned char>(tv.tv_usec / 10000);
}
