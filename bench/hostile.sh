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
corpus="$here/../fuzz/corpus/fuzz_png"
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$build/bench/hostile_files" "$files"
cp "$corpus"/bomb-*.png "$corpus"/oom-*.png "$corpus"/header-*.png "$files"/

# One case a line: the file, then the command's options (the output is always a scratch .bin).
cases=(
  "photo-4096.jpg --size fit --dither floyd-steinberg"
  "progressive-repeat.jpg"
  "progressive-repeat.jpg --size fit"
  "progressive-694-scans.jpg --size fit"
  "progressive-694-scans.jpg --size fill --rotate 90"
  "progressive-10-refinements.jpg --size fit"
  "honest-444.jpg --size fit"
  "honest-420.jpg --size fit"
  "honest-grey.jpg --size fit"
  "honest-cmyk.jpg --size fit"
  "honest-65500x256.jpg --size fit"
  "cut-half.jpg --size fit"
  "hollow.jpg --size fit"
  "ztxt-500.png"
  "ztxt-500.png --size fit"
  "iccp-bomb.png"
  "rgba16-4096.png --size fit"
  "rgba16-4096.png --size fit --rotate 90"
  "rgba16-4096.png --size fit --flip vertical"
  "wide.bmp --size fit"
  "wide.bmp --size fill --rotate 90"
  "screen-4096.gif --size fill --rotate 90"
  "screen-4096.gif --size fit"
)
for corpusFile in "$files"/bomb-*.png "$files"/oom-*.png "$files"/header-*.png; do
  cases+=("$(basename "$corpusFile")" "$(basename "$corpusFile") --size fit")
done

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
