#!/usr/bin/env bash
# The packed export's PIC decoder run in gpsim on each animation of the test set, coded by frame
# and by difference: cycles per byte and program words. Needs gputils, gpsim and python3.
#   bench/pic-cycles.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/packing_sizes" "$work" > /dev/null
cp "$here/../tests/pic/wrapper.asm" "$here/../tests/pic/gpsim-script.stc" "$work/"
cd "$work"
for animation in disc scroll pan noise; do
  for mode in runs delta; do
    "$build/tools/ombrix-convert" export "$animation.bin" --all --pack "$mode" --preset asm -o image.inc 2> sizes.txt
    # Beyond 2K words when the tables leave room, else from the 128th word on.
    if ! gpasm -q -D "TABLE_ORG=H'0800'" -o test.hex wrapper.asm > /dev/null 2>&1 &&
       ! gpasm -q -D "TABLE_ORG=H'0080'" -D "SUBS_ORG=H'0040'" -o test.hex wrapper.asm > /dev/null 2>&1; then
      echo "$animation, $mode: does not fit 8192 words ($(grep -o '[0-9]* mots' sizes.txt | head -1))"
      continue
    fi
    gpsim -i -S disable -s test.cod -c gpsim-script.stc > /dev/null 2>&1
    echo "$animation, $mode: $(grep -o 'Mémoire programme : [0-9]* mots' sizes.txt)"
    python3 "$here/piccycles.py" gpsim.log "$animation.bin" "$animation, $mode" | sed -n '2,3p'
  done
done
# The same animations in an ssd1306-128x64, each 122 x 32 picture at its top left: the decoder
# that tells image_place where bytes go, with tests/pic/sh1106place.asm as image_place (B0 +
# page and the column in two commands, 15 instructions and its call; an SSD1306's is the same
# but for the SH1106's column offset of 2, one instruction).
cp "$here/../tests/pic/sh1106place.asm" "$work/"
for animation in disc scroll pan; do
  for mode in runs delta; do
    "$build/tools/ombrix-convert" export "$animation-ssd1306-128x64.bin" --all --panel ssd1306-128x64 --pack "$mode" --preset asm \
      -o image.inc 2> sizes.txt
    if ! gpasm -q -D PLACED=1 -D "TABLE_ORG=H'0800'" -o test.hex wrapper.asm > /dev/null 2>&1 &&
       ! gpasm -q -D PLACED=1 -D "TABLE_ORG=H'0080'" -D "SUBS_ORG=H'0040'" -o test.hex wrapper.asm > /dev/null 2>&1; then
      echo "ssd1306-128x64, $animation, $mode: does not fit 8192 words ($(grep -o '[0-9]* mots' sizes.txt | head -1))"
      continue
    fi
    gpsim -i -S disable -s test.cod -c gpsim-script.stc > /dev/null 2>&1
    echo "ssd1306-128x64, $animation, $mode: $(grep -o 'Mémoire programme : [0-9]* mots' sizes.txt)"
    python3 "$here/piccycles.py" gpsim.log "$animation-ssd1306-128x64.bin" "ssd1306-128x64, $animation, $mode" 128 2 | sed -n '2,3p'
  done
done
