#!/usr/bin/env bash
# Runs each file of the hostile set (bench/hostilecases.sh) through the real window and prints, for
# each, what the window did, the processor time (user + system) and the peak memory of the whole
# process next to those of the same run with no file (the baseline), and the time the window took
# from the start of the open to its outcome. Figures only: nothing fails on a time.
#
#   bench/hostile-window.sh BUILD_DIR [ROUNDS]   e.g. build-bench 3 (needs the targets window_driver
#                                                and hostile_files; xvfb-run and /usr/bin/time from
#                                                Debian's xvfb and time, bc)
#
# Each file takes two ways in, each through window_driver (bench/windowdriver.cpp), which sets up
# the window as app/main.cpp does and quits once the file is handled:
#   command line   as `ombrix FILE`: loaded as "Charger BMP" would, or the preparation dialog, or a
#                  warning; the driver closes whichever modal window comes once it is on the screen
#   Charger BMP    the converter's "Charger BMP" slot, given FILE in the real file dialog
# The baseline of each way is the same run with no file: the window alone, and the window with the
# file dialog cancelled. All runs share one private X server (xvfb-run), whose own work is not
# counted: only the window's process is. Each figure is the median of ROUNDS runs (default 3).
set -euo pipefail
# Decimal points whatever the locale: printf reads the figures bc writes.
export LC_ALL=C.UTF-8

build=$(realpath "${1:?usage: bench/hostile-window.sh BUILD_DIR [ROUNDS]}")
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$rounds"
fi
# The window must come up on the X display, never offscreen.
unset QT_QPA_PLATFORM

# shellcheck source=bench/hostilecases.sh
source "$here/hostilecases.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$work/files
mkdir "$files"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
make_hostile_files "$build" "$files"
hostile_cases "$files"
hostile_files_of_cases
driver="$build/bench/window_driver"

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# run WAY FILE: ROUNDS runs, then one line: outcome, CPU s, peak KiB, handled CPU ms, handled wall ms
run() {
  local way=$1 file=$2 user system peakKiB outcome handledCpu handledWall
  local -a args=()
  [ "$way" = bmp ] && args+=(--load-bmp)
  [ -n "$file" ] && args+=("$files/$file")
  : >"$work/cpu"; : >"$work/kib"; : >"$work/hcpu"; : >"$work/hwall"
  for _ in $(seq "$rounds"); do
    # The file dialog starts in the current folder: the same listing with and without a file.
    (cd "$files" && /usr/bin/time -f '%U %S %M' -o "$work/time" "$driver" "${args[@]}" \
      >"$work/out" 2>/dev/null) || true
    read -r user system peakKiB < <(tail -n 1 "$work/time")
    IFS=$'\t' read -r outcome handledCpu handledWall <"$work/out"
    echo "$user + $system" | bc >>"$work/cpu"
    echo "$peakKiB" >>"$work/kib"
    echo "$handledCpu" >>"$work/hcpu"
    echo "$handledWall" >>"$work/hwall"
  done
  printf '%s\t%s\t%s\t%s\t%s\n' "$outcome" "$(median <"$work/cpu")" "$(median <"$work/kib")" \
    "$(median <"$work/hcpu")" "$(median <"$work/hwall")"
}

printf '| %-44s | %-12s | %-38s | %7s | %7s | %8s | %8s | %9s |\n' "file" "way" "outcome" "CPU (s)" \
  "+ base" "peak MiB" "+ base" "open (ms)"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "--------------" \
  "$(printf -- '-%.0s' {1..40})" "---------" "---------" "----------" "----------" "-----------"
for way in line bmp; do
  [ "$way" = line ] && wayName="command line" || wayName="Charger BMP"
  IFS=$'\t' read -r outcome baseCpu baseKiB handledCpu handledWall < <(run "$way" "")
  printf '| %-44s | %-12s | %-38s | %7.2f | %7s | %8.1f | %8s | %4.0f/%4.0f |\n' "(none: baseline)" "$wayName" \
    "$outcome" "$baseCpu" "" "$(echo "scale=1; $baseKiB / 1024" | bc)" "" "$handledCpu" "$handledWall"
  for file in "${case_files[@]}"; do
    IFS=$'\t' read -r outcome cpu kib handledCpu handledWall < <(run "$way" "$file")
    printf '| %-44s | %-12s | %-38s | %7.2f | %+7.2f | %8.1f | %+8.1f | %4.0f/%4.0f |\n' "$file" \
      "$wayName" "$outcome" "$cpu" "$(echo "$cpu - $baseCpu" | bc)" "$(echo "scale=1; $kib / 1024" | bc)" \
      "$(echo "scale=1; ($kib - $baseKiB) / 1024" | bc)" "$handledCpu" "$handledWall"
  done
done
echo "(median of $rounds runs; open (ms): processor/wall time from the start of the open to its outcome,"
echo " the file dialog included for Charger BMP)"
