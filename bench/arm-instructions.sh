#!/usr/bin/env bash
# Firmware for a Cortex-M3 (an LM3S6965, qemu-system-arm's lm3s6965evb board) built through the
# tests' ARM harness: for each animation of the test set (its first 40 frames, as on the
# ATmega328P), the frames as they are, copied by a loop, packed by frame and by difference,
# decoded into a frame buffer, and packed for the frame buffer, drawn over the frame before:
# flash, RAM and instructions a frame. qemu models no timing, so instructions are counted, not
# cycles: qemu runs one instruction at a time and logs each (-singlestep -d exec,nochain), and
# the instructions between two calls of harness_mark are counted, less those of an empty
# measure. Needs gcc-arm-none-eabi, libnewlib-arm-none-eabi and qemu-system-arm.
#   bench/arm-instructions.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
harness="$here/../tests/arm"
build=$(realpath "$1")
convert="$build/tools/ombrix-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/packing_sizes" "$work" > /dev/null
cd "$work"
flags=(-mcpu=cortex-m3 -mthumb -Os -Wall -Wextra -Werror -I "$harness")

# Flash (.text and .data) and RAM (.data and .bss) of a firmware.
sizes() { arm-none-eabi-size -A "$1" | awk '$1==".text"{t=$2} $1==".data"{d=$2} $1==".bss"{b=$2} END{printf "%d | %d", t+d, d+b}'; }

# The instructions between each pair of marks after the first (the empty measure), less the
# empty measure's: the mean and the most, for the frames.
instructions() {
  local mark
  mark=$(arm-none-eabi-nm "$1" | awk '$3=="harness_mark"{print $1}')
  qemu-system-arm -M lm3s6965evb -nographic -semihosting-config enable=on,target=native -singlestep \
    -d exec,nochain -D trace.log -kernel "$1" < /dev/null > /dev/null 2>&1
  awk -v mark="$mark" '
    { split($4, fields, "/"); pc = fields[2] }
    pc == mark { marks[n++] = NR }
    END {
      empty = marks[1] - marks[0]
      for (i = 2; i + 1 < n; i += 2) {
        spent = marks[i + 1] - marks[i] - empty
        total += spent; frames++
        if (spent > most) most = spent
      }
      printf "%d | %d", total / frames, most
    }' trace.log
  rm -f trace.log
}

cat > frames.c <<'SKETCH'
#include "harness.h"
#include "image.h"
static unsigned char frame[image_FRAME_BYTES];
static unsigned position;
void image_put(unsigned char value) { frame[position++] = value; }
void image_skip(unsigned count) { position += count; }
/* The marks the instructions are counted between. */
__attribute__((noinline)) void harness_mark(void) { __asm__ volatile(""); }
int main(void)
{
	unsigned n, i;
	unsigned char sum;
	harness_begin();
	harness_mark();
	harness_mark();
	for (n = 0; n < image_COUNT; ++n) {
		harness_mark();
#if defined(BUFFER)
		image_draw(frame, n);
#elif defined(RAW)
		{
			const unsigned char *table = image_frame(n);
			for (i = 0; i < sizeof frame; ++i)
				frame[i] = image_READ(table + i);
		}
#else
		position = 0;
		image_draw(n);
#endif
		harness_mark();
		/* The frame is read, so that the compiler keeps what was drawn into it. */
		for (sum = 0, i = 0; i < sizeof frame; ++i)
			sum ^= frame[i];
		harness_number('X', sum);
	}
	harness_end();
}
SKETCH

echo "| animation | export | flash bytes | RAM bytes | instructions a frame, mean | most |"
echo "|---|---|---|---|---|---|"
for animation in disc scroll pan; do
  for mode in raw runs delta buffer; do
    case $mode in
      raw) "$convert" export "$animation.bin" --frames 0-39 -o image.c --header image.h; define=-DRAW ;;
      buffer) "$convert" export "$animation.bin" --frames 0-39 --pack buffer -o image.c --header image.h 2> /dev/null
              define=-DBUFFER ;;
      *) "$convert" export "$animation.bin" --frames 0-39 --pack "$mode" -o image.c --header image.h 2> /dev/null; define= ;;
    esac
    arm-none-eabi-gcc "${flags[@]}" $define -nostartfiles -T "$harness/lm3s6965.ld" image.c frames.c \
      "$harness/startup.c" "$harness/harness.c" -o frames.elf
    label=$([ $mode = raw ] && echo "as they are, copy loop" || echo "--pack $mode")
    echo "| $animation | $label | $(sizes frames.elf) | $(instructions frames.elf) |"
  done
done
