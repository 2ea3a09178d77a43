/*
 * Carries the shared record code's characters over UART0 by polling; harness_begin must run before
 * anything is sent.
 */
#include "harness.h"

#include "semihosting.h"

#include "../harness/records.c"

/* The LM3S6965's clock gates and UART0 (a PL011). */
#define SYSCTL_RCGC1 (*(volatile unsigned long *)0x400FE104)
#define SYSCTL_RCGC1_UART0 (1u << 0)
#define UART0_DR (*(volatile unsigned long *)0x4000C000)
#define UART0_FR (*(volatile unsigned long *)0x4000C018)
#define UART0_CTL (*(volatile unsigned long *)0x4000C030)
#define UART_FR_TXFF (1u << 5)
#define UART_CTL_UARTEN (1u << 0)
#define UART_CTL_TXE (1u << 8)

static void harness_put(char c)
{
	/* A character written to a full FIFO would be lost. */
	while (UART0_FR & UART_FR_TXFF)
		;
	UART0_DR = (unsigned char)c;
}

void harness_begin(void)
{
	/* Clock first: UART0's registers cannot be reached while its clock is gated. */
	SYSCTL_RCGC1 |= SYSCTL_RCGC1_UART0;
	UART0_CTL = UART_CTL_UARTEN | UART_CTL_TXE;
}

void harness_end(void)
{
	/* The last character leaves before qemu stops. */
	while (UART0_FR & UART_FR_TXFF)
		;
	semihosting_exit(0);
}
