#!/usr/bin/env bash
# Runs the hostile pictures (and the large honest photos) through ombrix-convert under
# /usr/bin/time and prints, for each case, the exit status, the processor time (user + system)
# and the peak memory. Figures only: nothing fails on a time.
#
#   bench/hostile.sh BUILD_DIR      e.g. build-bench (needs the targets ombrix-convert and
#                                   hostile_files; Debian's time package for /usr/bin/time)
set -euo pipefail

build=${1:?usage: bench/hostile.sh BUILD_DIR}
convert="$build/tools/ombrix-convert"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/hostilecases.sh
source "$here/hostilecases.sh"
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
make_hostile_files "$build" "$files"
hostile_cases "$files"

printf '| %-52s | %6s | %8s | %9s | %8s |\n' "case" "status" "bytes" "CPU (s)" "peak MB"
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..54})" "--------" "----------" "-----------" "----------"
for line in "${cases[@]}"; do
  read -r file options <<<"$line"
  status=0
  /usr/bin/time -f '%U %S %M' -o "$files/time" \
    "$convert" to-bin "$files/$file" $options -o "$files/out.bin" >/dev/null 2>&1 || status=$?
  read -r user system peakKiB < <(tail -n 1 "$files/time")
  printf '| %-52s | %6s | %8s | %9.2f | %8.1f |\n' "$file $options" "$status" \
    "$(stat -c %s "$files/$file")" "$(echo "$user + $system" | bc)" "$(echo "scale=1; $peakKiB / 1024" | bc)"
done
