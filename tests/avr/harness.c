/*
 * Sends records by polling the UART that harness_begin sets up.
 */
#include "harness.h"

#include <avr/interrupt.h>
#include <avr/sleep.h>

#include "../harness/records.c"

static void harness_put(char c)
{
	while (!(UCSR0A & (1 << UDRE0)))
		;
	UDR0 = (unsigned char)c;
}

void harness_begin(void)
{
	/* With U2X0, 16 MHz / (8 x (0 + 1)) gives 2 Mbaud. */
	UBRR0 = 0;
	UCSR0A = 1 << U2X0;
	UCSR0B = 1 << TXEN0;
	TCCR1A = 0;
	TCCR1B = 1 << CS10;
	TCNT1 = 0;
}

void harness_end(void)
{
	cli();
	sleep_enable();
	for (;;)
		sleep_cpu();
}
