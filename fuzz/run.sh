#!/usr/bin/env bash
# Runs one libFuzzer target from its seeds, with its dictionary, for a given time.
#
#   fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]      e.g. fuzz/run.sh fuzz_bmp 600
#
# New inputs go to BUILD_DIR/fuzz-work/TARGET/corpus, crashing ones to .../artifacts; the seeds
# under fuzz/corpus/ are only read. An input that takes more than a second, or makes the process
# hold more than 256 MB, counts as a fault: every picture is read within a budget of a second
# and 200 MB. So does a single allocation over 200 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-600}
build=$(realpath "${3:-fuzz-build}")
work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/artifacts"

afl_dictionaries=/usr/share/doc/afl++-doc/afl/dictionaries
# Inputs up to 64 KiB: room for a small file that unpacks to far more (a decompression bomb), a
# .bin of 67 frames (32696 bytes) and a long export text. The export generator keeps libFuzzer's
# default: its input is delimiters, and 488 copies of a 64 KiB separator would be a fault of the
# test, not of the program.
max_len=65536
case $target in
  fuzz_bmp) dict=$afl_dictionaries/bmp.dict ;;
  fuzz_png) dict=$afl_dictionaries/png.dict ;;
  fuzz_jpeg) dict=$afl_dictionaries/jpeg.dict ;;
  fuzz_animation) dict=$afl_dictionaries/gif.dict ;;
  fuzz_exporttext) dict=fuzz/exporttext.dict max_len=4096 ;;
  fuzz_importtext) dict=fuzz/importtext.dict ;;
  fuzz_xbm | fuzz_pbm) dict=fuzz/xbm.dict ;;
  *) dict= ;;
esac
options=(-max_total_time="$seconds" -timeout=1 -max_len="$max_len" -rss_limit_mb=256 -malloc_limit_mb=200
         -print_final_stats=1
         -artifact_prefix="$work/artifacts/")
if [ -n "$dict" ]; then
  [ -f "$dict" ] || { echo "missing dictionary $dict (apt-get install afl++-doc)" >&2; exit 1; }
  options+=(-dict="$dict")
fi
# AddressSanitizer keeps freed memory aside (256 MB by default) to catch late uses; that store
# counts in the process's memory, so it is kept small enough for the 256 MB limit to measure
# the program.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
exec "$build/fuzz/$target" "${options[@]}" "$work/corpus" "fuzz/corpus/$target"
