/* The records a test firmware sends to the host, on any target: a tag, then the bytes in
   hexadecimal or a number in decimal, then ";" and a line end. Hexadecimal keeps the link to
   printable text, which every simulator passes through unchanged. */
#ifndef OMBRIX_HARNESS_RECORDS_H
#define OMBRIX_HARNESS_RECORDS_H

/* One record: the tag, then count bytes in hexadecimal, then ";". */
void harness_send(char tag, const unsigned char *bytes, unsigned count);

/* One record of a number, in decimal. */
void harness_number(char tag, unsigned long value);

#endif
