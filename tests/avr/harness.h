/* The test firmware's link to the host on a simulated ATmega328P: what it drew goes out over
   the UART as hexadecimal records, and Timer1, counting every CPU cycle, times the code under
   test. simavr shows the UART's bytes as text, so every byte is sent as two hex digits. */
#ifndef OMBRIX_AVR_HARNESS_H
#define OMBRIX_AVR_HARNESS_H

#include "../harness/records.h"

#include <avr/io.h>

/* The UART on at its fastest, Timer1 counting cycles from 0. */
void harness_begin(void);

/* Ends the run: simavr quits when the CPU sleeps with interrupts off. */
void harness_end(void) __attribute__((noreturn));

/* Cycles since the last harness_clock_start(), up to 65 535 (Timer1 at the CPU clock). */
static inline void harness_clock_start(void)
{
	TCNT1 = 0;
}
static inline unsigned harness_clock(void)
{
	return TCNT1;
}

#endif
