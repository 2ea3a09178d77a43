#!/usr/bin/env bash
# export of every frame of an animated GIF, prepared, next to to-bin with the same options: the
# export's extra work is the text. Runs are interleaved round by round, so that a machine busy
# for a while weighs on both alike; prints each command's median wall time in milliseconds.
# usage: bench/export-vs-tobin.sh BUILD_DIR ANIMATION.gif [ROUNDS]
set -euo pipefail
convert=$1/tools/ombrix-convert
gif=$2
rounds=${3:-21}
options=(--size fit --dither bayer4)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

milliseconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

for ((i = 0; i < rounds; i++)); do
  milliseconds "$convert" to-bin "$gif" "${options[@]}" -o "$out/anim.bin" >>"$out/to-bin"
  milliseconds "$convert" export "$gif" --all "${options[@]}" -o "$out/anim.c" >>"$out/export"
done
for command in to-bin export; do
  echo "$command: $(sort -n "$out/$command" | sed -n "$(((rounds + 1) / 2))p") ms (median of $rounds)"
done
