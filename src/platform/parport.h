// Parallel port stand-in over Linux's ppdev interface: the data register
// (0x378 on a PC) and the status register (0x379).
#pragma once

// Opens the port device (default /dev/parport0, or the KINEMAX_PARPORT
// setting); returns 1 when it can be used.
int parport_open(void);
void parport_close(void);
void parport_write_data(unsigned char value);
unsigned char parport_read_status(void);
