/* The start of a test firmware on the LM3S6965 (256 KiB of flash from 0, 64 KiB of SRAM from
   0x20000000; see lm3s6965.ld): the vector table, a reset handler that lays out RAM as C expects
   (.data copied from flash, .bss cleared) and runs main, and a handler for every fault and
   stray interrupt that ends the run as failed, so that a wild firmware stops qemu rather than
   hanging it. */
#include "semihosting.h"

/* Bounds the linker script gives. */
extern unsigned long __data_load[], __data_start[], __data_end[], __bss_start[], __bss_end[], __stack_top[];

int main(void);
void reset_handler(void);

/* SYS_EXIT's operation and reasons. */
enum { SysExit = 0x18, StoppedApplicationExit = 0x20026, StoppedRunTimeErrorUnknown = 0x20023 };

void semihosting_exit(int status)
{
	register unsigned long operation __asm__("r0") = SysExit;
	register unsigned long reason __asm__("r1") = status == 0 ? StoppedApplicationExit : StoppedRunTimeErrorUnknown;
	for (;;)
		__asm__ volatile("bkpt 0xab" : : "r"(operation), "r"(reason) : "memory");
}

void reset_handler(void)
{
	unsigned long *from = __data_load, *to = __data_start;
	while (to < __data_end)
		*to++ = *from++;
	for (to = __bss_start; to < __bss_end;)
		*to++ = 0;
	semihosting_exit(main());
}

static void fault(void)
{
	semihosting_exit(1);
}

/* The initial stack pointer, then the handlers of reset, the faults and the system exceptions,
   then the LM3S6965's 48 interrupts: every one but reset is a failure here. */
__attribute__((section(".vectors"), used)) static void (*const vectors[16 + 48])(void) = {
	(void (*)(void))__stack_top, reset_handler, fault, fault, fault, fault, fault, fault, fault, fault, fault,
	fault, fault, fault, fault, fault,
	[16 ... 16 + 47] = fault};
