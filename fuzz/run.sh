#!/usr/bin/env bash
# Runs one libFuzzer target from its seeds, with its dictionary, for a given time.
#
#   fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]      e.g. fuzz/run.sh fuzz_bmp 600
#
# New inputs go to BUILD_DIR/fuzz-work/TARGET/corpus, crashing ones to .../artifacts; the seeds
# under fuzz/corpus/ are only read. A single allocation over 64 MB counts as a fault: nothing
# about a 122 x 32 picture or a 488-byte frame needs that much.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-600}
build=$(realpath "${3:-fuzz-build}")
work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/artifacts"

case $target in
  fuzz_bmp) dict=/usr/share/doc/afl++-doc/afl/dictionaries/bmp.dict ;;
  fuzz_png) dict=/usr/share/doc/afl++-doc/afl/dictionaries/png.dict ;;
  fuzz_exporttext) dict=fuzz/exporttext.dict ;;
  *) dict= ;;
esac
options=(-max_total_time="$seconds" -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
if [ -n "$dict" ]; then
  [ -f "$dict" ] || { echo "missing dictionary $dict (apt-get install afl++-doc)" >&2; exit 1; }
  options+=(-dict="$dict")
fi
exec "$build/fuzz/$target" "${options[@]}" "$work/corpus" "fuzz/corpus/$target"
