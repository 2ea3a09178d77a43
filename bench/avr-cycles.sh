#!/usr/bin/env bash
# Firmware for an ATmega328P (Arduino Uno class) run in simavr, built through the tests' AVR
# harness: for each animation of the test set (its first 40 frames, so that the raw copy fits
# the 32 KiB of flash), the frames as they are, copied by a loop, packed by frame and by
# difference, decoded into a frame buffer, and packed for the frame buffer, drawn over the frame
# before: flash, RAM and cycles a frame. Then NAME_text in the
# embedded font (8 rows) and in DejaVu Sans at 16 rows: cycles a character. Needs gcc-avr,
# avr-libc, simavr and fonts-dejavu-core.
#   bench/avr-cycles.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
harness="$here/../tests/avr"
build=$(realpath "$1")
convert="$build/tools/ombrix-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/packing_sizes" "$work" > /dev/null
cd "$work"
flags=(-mmcu=atmega328p -Os -Wall -Wextra -Werror -I "$harness")

# The records of a run: simavr shows the UART's text between colour codes, line ends as dots.
records() { simavr -m atmega328p -f 16000000 "$1" 2>&1 >/dev/null | sed 's/\x1b\[[0-9;]*m//g' | tr -d '\n.' | tr ';' '\n'; }
# Flash (.text and .data) and RAM (.data and .bss) of a firmware.
sizes() { avr-size -A "$1" | awk '$1==".text"{t=$2} $1==".data"{d=$2} $1==".bss"{b=$2} END{printf "%d | %d", t+d, d+b}'; }

cat > frames.c <<'SKETCH'
#include "harness.h"
#include "image.h"
static unsigned char frame[image_FRAME_BYTES];
static unsigned position;
void image_put(unsigned char value) { frame[position++] = value; }
void image_skip(unsigned count) { position += count; }
int main(void)
{
	unsigned n, i;
	unsigned char sum;
	harness_begin();
	for (n = 0; n < image_COUNT; ++n) {
		harness_clock_start();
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
		harness_number('C', harness_clock());
		/* The frame is read, so that the compiler keeps what was drawn into it. */
		for (sum = 0, i = 0; i < sizeof frame; ++i)
			sum ^= frame[i];
		harness_number('X', sum);
	}
	harness_end();
}
SKETCH

echo "| animation | export | flash bytes | RAM bytes | cycles a frame, mean | most |"
echo "|---|---|---|---|---|---|"
for animation in disc scroll pan; do
  for mode in raw runs delta buffer; do
    case $mode in
      raw) "$convert" export "$animation.bin" --frames 0-39 -o image.c --header image.h; define=-DRAW ;;
      buffer) "$convert" export "$animation.bin" --frames 0-39 --pack buffer -o image.c --header image.h 2> /dev/null
              define=-DBUFFER ;;
      *) "$convert" export "$animation.bin" --frames 0-39 --pack "$mode" -o image.c --header image.h 2> /dev/null; define= ;;
    esac
    avr-gcc "${flags[@]}" $define image.c frames.c "$harness/harness.c" -o frames.elf
    cycles=$(records frames.elf | sed -n 's/^C//p' | awk '{s+=$1; if($1>m)m=$1} END{printf "%d | %d", s/NR, m}')
    label=$([ $mode = raw ] && echo "as they are, copy loop" || echo "--pack $mode")
    echo "| $animation | $label | $(sizes frames.elf) | $cycles |"
  done
done

text="Batterie 87 % : « Café » à 25 °C"
characters=$(printf '%s' "$text" | python3 -c 'import sys; print(len(sys.stdin.read()))')
literal=$(printf '%s' "$text" | python3 -c 'import sys; print("".join("\\%03o" % b for b in sys.stdin.buffer.read()))')
echo
echo "| font | rows | flash bytes of the font's text | cycles a character, text from flash | from RAM |"
echo "|---|---|---|---|---|"
for font in embedded dejavu; do
  case $font in
    embedded) "$convert" font -o font.c --header font.h --name font; rows=8 ;;
    dejavu) "$convert" font --font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --size 16 --name font \
              -o font.c --header font.h; rows=16 ;;
  esac
  cat > text.c <<SKETCH
#include "harness.h"
#include "font.h"
static unsigned char frame[488];
int main(void)
{
	static const char text[] = "$literal";
	harness_begin();
	harness_clock_start();
	font_text_P(frame, 0, 3, PSTR("$literal"));
	harness_number('P', harness_clock());
	harness_clock_start();
	font_text(frame, 0, 3, text);
	harness_number('R', harness_clock());
	harness_end();
}
SKETCH
  avr-gcc "${flags[@]}" -c font.c -o font.o
  avr-gcc "${flags[@]}" font.o text.c "$harness/harness.c" -o text.elf
  out=$(records text.elf)
  flash=$(avr-size -A font.o | awk '$1 ~ /^\.(text|progmem)/ {s+=$2} END{print s}')
  p=$(echo "$out" | sed -n 's/^P//p'); r=$(echo "$out" | sed -n 's/^R//p')
  echo "| $font | $rows | $flash | $((p / characters)) | $((r / characters)) |"
done
