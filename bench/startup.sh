#!/usr/bin/env bash
# Start-up time and peak memory of ombrix next to a bare Qt window, side by side in one run.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build-bench, 15)
#
# Each run starts both programs in turn on a private X server (xvfb-run), through mapwatch,
# which times launch -> first top-level window mapped and ends the program 300 ms later, once
# it has painted. /usr/bin/time -v around it gives the peak resident memory (the largest of
# mapwatch and the program it waited for). One warm-up round is dropped; medians are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-bench}")
runs=${2:-15}
settle_ms=300

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
# Both programs must come up on the real X display, never offscreen.
unset QT_QPA_PLATFORM

programs=(ombrix bench/bare_window)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() { # program round
  local name=${1##*/}
  local ms
  ms=$(/usr/bin/time -v -o "$work/time" "$build/bench/mapwatch" "$settle_ms" "$build/$1")
  local kb
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  if [ "$2" -gt 0 ]; then
    echo "$ms" >>"$work/$name.ms"
    echo "$kb" >>"$work/$name.kb"
  fi
}

for round in $(seq 0 "$runs"); do
  for p in "${programs[@]}"; do measure "$p" "$round"; done
done

median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

printf '%-12s %14s %16s\n' program "start-up (ms)" "peak RSS (MiB)"
for p in "${programs[@]}"; do
  name=${p##*/}
  printf '%-12s %14.1f %16.1f\n' "$name" "$(median "$work/$name.ms")" \
    "$(awk -v kb="$(median "$work/$name.kb")" 'BEGIN {print kb/1024}')"
done
awk -v a="$(median "$work/ombrix.ms")" -v b="$(median "$work/bare_window.ms")" \
    -v c="$(median "$work/ombrix.kb")" -v d="$(median "$work/bare_window.kb")" \
    'BEGIN {printf "ombrix / bare: time %+.0f %%, memory %+.0f %%  (median of %d runs)\n",
            100*(a/b-1), 100*(c/d-1), '"$runs"'}'
