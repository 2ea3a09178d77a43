# shellcheck shell=bash
# Sourced by bench/hostile.sh and bench/hostile-window.sh: the hostile pictures and the cases run on
# them.
#
#   make_hostile_files BUILD_DIR DIR   writes the pictures of hostile_files (see its opening
#                                      comment) into DIR and adds the bombs of the PNG fuzz corpus
#   hostile_cases DIR                  fills the array `cases`, one case a line: a file of DIR, then
#                                      ombrix-convert's options for it
#   hostile_files_of_cases             fills the array `case_files`: each file of `cases` once, in
#                                      the order of its first case

hostile_corpus="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../fuzz/corpus/fuzz_png"

make_hostile_files() {
  "$1/bench/hostile_files" "$2"
  cp "$hostile_corpus"/bomb-*.png "$hostile_corpus"/oom-*.png "$hostile_corpus"/header-*.png "$2"/
}

hostile_cases() {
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
    "rgba16-4096.png --rotate 90"
    "rgba16-paeth-bits-4096.png --size fit"
    "rgba16-paeth-2896.png --size fit"
    "noisy-rgba-4096.png --size fit"
    "grey-alpha16-paeth-4096.png --size fit"
    "column-1x16777216.png --size fit"
    "tall-rgba-256x65535.png --size fit"
    "tall-rgba-256x65535.png --size fill --rotate 90"
    "wide.bmp --size fit"
    "wide.bmp --size fill --rotate 90"
    "screen-4096.gif --size fill --rotate 90"
    "screen-4096.gif --size fit"
    "screens-4096-twice.gif --size fit"
    "screens-4096-twice.gif --size fill --rotate 90"
    "screens-4096-twice.gif --rotate 90"
  )
  local corpusFile
  for corpusFile in "$1"/bomb-*.png "$1"/oom-*.png "$1"/header-*.png; do
    cases+=("$(basename "$corpusFile")" "$(basename "$corpusFile") --size fit")
  done
}

hostile_files_of_cases() {
  case_files=()
  local line file seen=" "
  for line in "${cases[@]}"; do
    file=${line%% *}
    [[ $seen == *" $file "* ]] && continue
    seen+="$file "
    case_files+=("$file")
  done
}
