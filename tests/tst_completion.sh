#!/usr/bin/env bash
# Loads the bash completion of ombrix-convert into a fresh bash, as bash-completion does on the
# first Tab, and asks it what it offers at points of a command line. Given the program too,
# checks that every command and every option its --help lists is offered.
#   tst_completion.sh COMPLETION_FILE [OMBRIX_CONVERT]
set -euo pipefail

completion=$(realpath "$1")
program=${2:+$(realpath "$2")}

failures=0
fail() {
  echo "ÉCHEC : $*" >&2
  failures=$((failures + 1))
}

# The words offered after "ombrix-convert WORD...", the last word being the one under the cursor,
# sorted, on one line. Each question gets a bash of its own, without any start-up file.
offers() {
  # shellcheck disable=SC2016 # expanded by the fresh bash, not here
  env -i HOME="$HOME" PATH="$PATH" bash --norc --noprofile -c '
    source "$0"
    spec=$(complete -p ombrix-convert)
    function=${spec##*-F }
    function=${function%% *}
    COMP_WORDS=(ombrix-convert "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    "$function" ombrix-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "
  ' "$completion" "$@"
}

expect() { # expect "OFFERED WORDS" WORD...
  local wanted=$1
  shift
  local got
  got=$(offers "$@")
  [ "$got" = "$wanted" ] || fail "ombrix-convert $* : « $got » au lieu de « $wanted »"
}

# Files are offered relative to the current folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch logo.png logo.bin

expect "--help --version dump export font from-text panels pattern show text to-bin to-image" ""
expect "to-bin to-image" to
expect "--preset" export --pr
expect "asm basic c" export --preset ""
expect "asm basic c" from-text --preset "="
expect "asm" export --preset "=" a
expect "bmp pbm png xbm" to-image --format ""
expect "adafruit-gfx lvgl micropython xbm" export --format ""
expect "hlsb hmsb vlsb" export --framebuf ""
expect "exact fill fit stretch" to-bin --size ""
expect "fill fit" to-bin --size f
expect "atkinson bayer4 bayer8 floyd-steinberg none" to-bin --dither ""
expect "180 270 90" show --rotate ""
expect "horizontal vertical" to-bin --flip ""
expect "--all --ascii --brightness --compact --contrast --dither --flip --fps --frame --frames --full --gamma --help --invert --levels --panel --play --rotate --size --threshold -h" show -
expect "auto" to-bin --levels ""
expect "buffer delta runs" export --pack ""
expect "center left right" text --align ""
expect "" show --gamma ""
expect "--frame --help --panel -h" dump -
expect "ks0108-128x64 ks0108-192x64" to-bin --panel ks
expect "" to-bin --threshold ""
expect "logo.bin logo.png" to-bin --threshold 40 lo
expect "logo.bin logo.png" to-bin --invert lo
expect "logo.bin logo.png" export --output "=" lo
expect "logo.bin logo.png" to-image lo
expect "border bytes checker halves pages walk" pattern ""
expect "checker" pattern ch
expect "logo.bin logo.png" pattern -o lo
expect "logo.bin logo.png" pattern walk lo
expect "logo.bin logo.png" to-bin - lo
expect "logo.bin logo.png" pattern - lo

# Whatever the program knows must be offered: a command or option added to it and not here fails.
if [ -n "$program" ]; then
  commands=$("$program" --help | sed -n '/^Commandes/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
  [ -n "$commands" ] || fail "aucune commande trouvée dans « $program --help »"
  offered=" $(offers "") "
  for command in $commands; do
    [[ $offered == *" $command "* ]] || fail "commande $command non proposée"
    options=$("$program" "$command" --help | sed -nE 's/^  ((-[a-z], )?--?[a-z][a-z-]*).*/\1/p' | tr -d ,)
    offered_options=" $(offers "$command" -) "
    for option in $options; do
      [[ $offered_options == *" $option "* ]] || fail "option $option de $command non proposée"
    done
  done
fi

[ "$failures" -eq 0 ] || { echo "$failures vérification(s) en échec" >&2; exit 1; }
echo "complétion conforme"
