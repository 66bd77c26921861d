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
