/* The test firmware's link to the host on a Cortex-M3 (an LM3S6965 in qemu): what it drew goes
   out over UART0 as hexadecimal records, and the run ends through semihosting, which stops qemu
   with the firmware's status. qemu keeps no count of cycles, so nothing here times code. */
#ifndef OMBRIX_ARM_HARNESS_H
#define OMBRIX_ARM_HARNESS_H

#include "../harness/records.h"

/* UART0 on. */
void harness_begin(void);

/* Ends the run: qemu quits, with status 0. */
void harness_end(void) __attribute__((noreturn));

#endif
