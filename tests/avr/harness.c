#include "harness.h"

#include <avr/interrupt.h>
#include <avr/sleep.h>

static void harness_put(char c)
{
	while (!(UCSR0A & (1 << UDRE0)))
		;
	UDR0 = (unsigned char)c;
}

/* Computed rather than looked up: a table of digits would take RAM the measures count. */
static char harness_digit(unsigned char value)
{
	return (char)(value < 10 ? '0' + value : 'A' + value - 10);
}

void harness_begin(void)
{
	UBRR0 = 0;
	UCSR0A = 1 << U2X0;
	UCSR0B = 1 << TXEN0;
	TCCR1A = 0;
	TCCR1B = 1 << CS10;
	TCNT1 = 0;
}

void harness_send(char tag, const unsigned char *bytes, unsigned count)
{
	unsigned i;
	harness_put(tag);
	for (i = 0; i < count; ++i) {
		harness_put(harness_digit(bytes[i] >> 4));
		harness_put(harness_digit(bytes[i] & 15));
	}
	harness_put(';');
	/* simavr prints the UART's text a line at a time. */
	harness_put('\n');
}

void harness_number(char tag, unsigned long value)
{
	char text[11];
	int length = 0;
	do {
		text[length++] = (char)('0' + value % 10);
		value /= 10;
	} while (value);
	harness_put(tag);
	while (length)
		harness_put(text[--length]);
	harness_put(';');
	harness_put('\n');
}

void harness_end(void)
{
	cli();
	sleep_enable();
	for (;;)
		sleep_cpu();
}
