#!/usr/bin/env bash
# Start-up time and peak memory of ombrix next to a bare Qt window, side by side in one run.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build-bench, 15)
#
# Each round starts every program in turn on a private X server (xvfb-run), through mapwatch,
# which times launch -> first top-level window mapped and ends the program 300 ms later, once
# it has painted. /usr/bin/time -v around mapwatch gives the peak resident memory (the largest
# of mapwatch and the program it waited for). One warm-up round is dropped; medians are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-bench}")
runs=${2:-15}
settle_ms=300

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
# Both programs must come up on the X display, never offscreen.
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# name and command line of each program measured
names=(ombrix bare_window bare_window+label)
commands=("ombrix" "bench/bare_window" "bench/bare_window --label")

measure() { # index round
  local name=${names[$1]} ms kb
  # shellcheck disable=SC2086 # the command line is split into program and arguments on purpose
  ms=$(/usr/bin/time -v -o "$work/time" "$build/bench/mapwatch" "$settle_ms" $build/${commands[$1]})
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  if [ "$2" -gt 0 ]; then
    echo "$ms" >>"$work/$name.ms"
    echo "$kb" >>"$work/$name.kb"
  fi
}

for round in $(seq 0 "$runs"); do
  for i in "${!names[@]}"; do measure "$i" "$round"; done
done

median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

printf '%-18s %14s %16s %18s\n' program "start-up (ms)" "peak RSS (MiB)" "vs bare_window"
base_ms=$(median "$work/bare_window.ms")
base_kb=$(median "$work/bare_window.kb")
for name in "${names[@]}"; do
  ms=$(median "$work/$name.ms")
  kb=$(median "$work/$name.kb")
  awk -v n="$name" -v ms="$ms" -v kb="$kb" -v bms="$base_ms" -v bkb="$base_kb" \
    'BEGIN {printf "%-18s %14.1f %16.1f   time %+4.0f %%, memory %+4.0f %%\n", n, ms, kb/1024, 100*(ms/bms-1), 100*(kb/bkb-1)}'
done
echo "(median of $runs rounds after one warm-up round)"
