#!/usr/bin/env bash
# Times ombrix-convert against ImageMagick's convert, side by side in one run on the same files:
#   1. one 122 x 32 PNG into a .bin frame, against the same PNG into a monochrome XBM
#      (with "ombrix-convert --version" as the bare cost of starting the program);
#   2. 67 PNG pictures into one .bin file, against the same 67 PNG into 67 XBM in one convert.
# Prints each command's median, the ratios, and each command's peak memory.
#
# Usage: bench/convert-vs-imagemagick.sh [BUILD_DIR]
#   BUILD_DIR  where ombrix-convert is built in Release (default: build-bench)
#   RUNS       timed runs per command (default: 50)
#   CONVERT    ImageMagick's convert (default: /usr/bin/convert)
# Installs hyperfine, ImageMagick and GNU time with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# Relative to the source folder, or absolute.
build=$(realpath -m "${1:-build-bench}")
runs=${RUNS:-50}
convert=${CONVERT:-/usr/bin/convert}

missing=()
command -v hyperfine >/dev/null 2>&1 || missing+=(hyperfine)
[ -x "$convert" ] || missing+=(imagemagick)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installation de : ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target ombrix-convert >/dev/null
tool=$build/tools/ombrix-convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pictures: 67 frames of random bytes, drawn as 122 x 32 PNG by the program itself.
head -c $((67 * 488)) /dev/urandom >"$work/frames.bin"
"$tool" to-image "$work/frames.bin" --all --format png -o "$work/picture.png"
one=$work/picture-00.png
pictures=$(printf '%s ' "$work"/picture-*.png)
# The same threshold on both sides: a grey level below 40 of 255 is lit (black).
threshold=15.7%

median() { # the medians, in seconds, of a hyperfine JSON export, in command order
  grep -o '"median": *[0-9.e+-]*' "$1" | sed 's/.*: *//'
}

hyperfine -N --style basic --warmup 5 --runs "$runs" --export-json "$work/one.json" \
  -n "ombrix-convert --version" "$tool --version" \
  -n "ombrix-convert to-bin, 1 PNG" "$tool to-bin $one -o $work/one.bin" \
  -n "convert, 1 PNG to XBM" "$convert $one -threshold $threshold $work/one.xbm"

hyperfine -N --style basic --warmup 2 --runs "$((runs < 20 ? runs : 20))" --export-json "$work/all.json" \
  -n "ombrix-convert to-bin, 67 PNG" "$tool to-bin $pictures -o $work/all.bin" \
  -n "convert, 67 PNG to XBM" "$convert $pictures -threshold $threshold $work/all-%02d.xbm"

peak() { # peak resident memory in KiB of one run of the command
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

read -r start one_ours one_theirs <<<"$(median "$work/one.json" | tr '\n' ' ')"
read -r all_ours all_theirs <<<"$(median "$work/all.json" | tr '\n' ' ')"
# shellcheck disable=SC2086 # the picture list is meant to split into words
awk -v start="$start" -v o1="$one_ours" -v t1="$one_theirs" -v o67="$all_ours" -v t67="$all_theirs" \
  -v m_start="$(peak "$tool" --version)" \
  -v m1="$(peak "$tool" to-bin "$one" -o "$work/one.bin")" \
  -v n1="$(peak "$convert" "$one" -threshold "$threshold" "$work/one.xbm")" \
  -v m67="$(peak "$tool" to-bin $pictures -o "$work/all.bin")" \
  -v n67="$(peak "$convert" $pictures -threshold "$threshold" "$work/all-%02d.xbm")" 'BEGIN {
  printf "\n%-34s %12s %14s\n", "Médianes", "durée (ms)", "mémoire (Kio)"
  printf "%-34s %12.2f %14d\n", "ombrix-convert --version", start * 1000, m_start
  printf "%-34s %12.2f %14d\n", "ombrix-convert to-bin, 1 PNG", o1 * 1000, m1
  printf "%-34s %12.2f %14d\n", "convert, 1 PNG -> XBM", t1 * 1000, n1
  printf "%-34s %12.2f %14d\n", "ombrix-convert to-bin, 67 PNG", o67 * 1000, m67
  printf "%-34s %12.2f %14d\n", "convert, 67 PNG -> 67 XBM", t67 * 1000, n67
  printf "\nPar image : ombrix-convert %.2f fois plus rapide que convert (objectif : 2 au moins)\n", t1 / o1
  printf "67 images : ombrix-convert %.2f fois plus rapide que convert\n", t67 / o67
  printf "Démarrage du programme : %.0f %% du temps de to-bin pour une image\n", 100 * start / o1
}'
