// Keyboard and clock stand-ins: a non-blocking key test, a key read that
// returns extended keys as 0 followed by the BIOS code, and the wall clock.
#pragma once

int kbhit(void);
int getch(void);

struct clocktime {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;
    unsigned char ti_sec;
};
void gettime(clocktime* t);

// The keyboard's other side: live input, scripts and tests put keys into
// the buffer here. An extended key is (0, BIOS code); a plain character is
// (code, 0). A full buffer drops the key, as the BIOS does. Returns 1 when
// the key was stored.
int console_push_key(int ascii, int scancode);
// Keys waiting, counting a half-read extended key as one.
int console_keys_waiting(void);
void console_clear_keys(void);
