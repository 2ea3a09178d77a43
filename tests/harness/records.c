/* The records over the target's harness_put, which sends one character: included by each
   target's harness.c, so that every firmware is still built from one harness source. */
#include "records.h"

static void harness_put(char c);

/* Computed rather than looked up: a table of digits would take RAM the measures count. */
static char harness_digit(unsigned char value)
{
	return (char)(value < 10 ? '0' + value : 'A' + value - 10);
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
