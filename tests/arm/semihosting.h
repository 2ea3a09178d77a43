/* Ending a run in qemu through ARM semihosting (qemu's -semihosting-config enable=on): on a
   Cortex-M, "bkpt 0xab" with the operation in r0 and its argument in r1. */
#ifndef OMBRIX_ARM_SEMIHOSTING_H
#define OMBRIX_ARM_SEMIHOSTING_H

/* Stops qemu: with status 0 when status is 0, else 1 (the reasons SYS_EXIT takes on a 32-bit
   target carry no status of their own). */
void semihosting_exit(int status) __attribute__((noreturn));

#endif
