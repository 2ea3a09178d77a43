/* The LM3S6965's memory: 256 KiB of flash from 0, where the vector table must begin, and 64 KiB
   of SRAM from 0x20000000, the stack growing down from its end. .data is loaded in flash after
   the code and read-only data and copied to RAM by the reset handler. */
MEMORY
{
	FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 256K
	SRAM (rwx) : ORIGIN = 0x20000000, LENGTH = 64K
}

ENTRY(reset_handler)

SECTIONS
{
	.text : {
		KEEP(*(.vectors))
		*(.text .text.*)
		*(.rodata .rodata.*)
		. = ALIGN(4);
	} > FLASH

	/* Unwinding tables the C library's objects may carry. */
	.ARM.exidx : {
		*(.ARM.exidx .ARM.exidx.* .gnu.linkonce.armexidx.*)
	} > FLASH

	.data : {
		__data_start = .;
		*(.data .data.*)
		. = ALIGN(4);
		__data_end = .;
	} > SRAM AT > FLASH
	__data_load = LOADADDR(.data);

	.bss (NOLOAD) : {
		__bss_start = .;
		*(.bss .bss.* COMMON)
		. = ALIGN(4);
		__bss_end = .;
	} > SRAM

	__stack_top = ORIGIN(SRAM) + LENGTH(SRAM);
}
