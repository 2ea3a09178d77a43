# Bash completion for ombrix-convert: its commands, each command's options, and the values of
# the options that take one from a fixed list. Installed as
# /usr/share/bash-completion/completions/ombrix-convert, where bash-completion loads it on the
# first Tab after "ombrix-convert"; it also works sourced on its own.
#
# To extend: a new command goes into _ombrix_convert_commands and _ombrix_convert_options, an
# option with a fixed list of values into _ombrix_convert_values, an option without a value into
# _ombrix_convert_flags.

_ombrix_convert_commands() {
  echo "to-bin to-image export dump from-text show pattern text font panels"
}

# The options of one command.
_ombrix_convert_options() {
  local preparation="--threshold --invert --size --dither --rotate --flip --levels --brightness --contrast --gamma"
  local delimiters="--preset --name --comment --table-start --table-end --line-start --hex-prefix --separator"
  case $1 in
    to-bin) echo "-o --output --frames $preparation --panel" ;;
    to-image) echo "-o --output --frame --all --frames --background --format --panel" ;;
    export) echo "-o --output --frame --all --frames --per-line --pack --flash --header --format --framebuf --lvgl $delimiters $preparation --panel" ;;
    dump) echo "--frame --panel" ;;
    from-text) echo "-o --output $delimiters --panel" ;;
    show) echo "--frame --all --frames --ascii --compact --full --play --fps $preparation --panel" ;;
    pattern) echo "-o --output --panel" ;;
    text) echo "-o --output --font --size --threshold -x -y --x --y --align --valign --invert --clip --panel" ;;
    font) echo "-o --output --chars --header --font --size --threshold $delimiters --panel" ;;
  esac
  echo "-h --help"
}

# The values an option takes from a fixed list; nothing for a number, a colour or a text.
# $2 is the command, for an option whose values depend on it.
_ombrix_convert_values() {
  case $1 in
    --preset) echo "c asm basic" ;;
    --format) if [ "$2" = export ]; then echo "adafruit-gfx xbm micropython lvgl"; else echo "bmp png xbm pbm"; fi ;;
    --framebuf) echo "vlsb hlsb hmsb" ;;
    --lvgl) echo "8 9" ;;
    --size) echo "exact fit fill stretch" ;;
    --dither) echo "none floyd-steinberg atkinson bayer4 bayer8" ;;
    --rotate) echo "90 180 270" ;;
    --panel) echo "sed1520-122x32 sed1520-122x32-bypage st7567-122x32 ssd1306-128x64 ssd1306-128x32 ssd1309-128x64 sh1106-128x64 st7565-128x64 st7567-128x64 uc1701-128x64 uc1608-240x64 ks0108-128x64 ks0108-192x64 pcd8544-84x48 nokia5110" ;;
    --flip) echo "horizontal vertical" ;;
    --levels) echo "auto" ;;
    --pack) echo "runs delta buffer" ;;
    --align) echo "left center right" ;;
    --valign) echo "top middle bottom" ;;
  esac
}

# The options that take no value.
_ombrix_convert_flags() {
  echo "--invert --all --ascii --compact --full --play --clip -h --help"
}

# True for an option that takes a value, as the next word or after "=". A lone "-" is no
# option: it names the standard input or output.
_ombrix_convert_takes_value() {
  [[ $1 == -?* && " $(_ombrix_convert_flags) " != *" $1 "* ]]
}

# What the first argument of a command names, when it is not a file.
_ombrix_convert_first_argument() {
  case $1 in
    pattern) echo "bytes halves pages checker border walk" ;;
  esac
}

_ombrix_convert() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_ombrix_convert_commands) --help --version" -- "$cur")
    return
  fi
  local command=${COMP_WORDS[1]}

  # "--option=value": bash splits the word at "=", so the option is one or two words back.
  if [ "$cur" = "=" ]; then
    cur=""
  elif [ "$prev" = "=" ]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The value of the option just typed.
  if _ombrix_convert_takes_value "$prev"; then
    case $prev in
      -o | --output) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
      *) mapfile -t COMPREPLY < <(compgen -W "$(_ombrix_convert_values "$prev" "$command")" -- "$cur") ;;
    esac
    return
  fi

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_ombrix_convert_options "$command")" -- "$cur")
    return
  fi

  # A positional argument: the first one of some commands is a name from a list, the rest files.
  local i positionals=0
  for ((i = 2; i < COMP_CWORD; i++)); do
    local word=${COMP_WORDS[i]} before=${COMP_WORDS[i - 1]}
    [[ $word == -?* || $word == "=" || $before == "=" ]] && continue
    _ombrix_convert_takes_value "$before" && continue
    positionals=$((positionals + 1))
  done
  local names
  names=$(_ombrix_convert_first_argument "$command")
  if [ "$positionals" -eq 0 ] && [ -n "$names" ]; then
    mapfile -t COMPREPLY < <(compgen -W "$names" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -o filenames -F _ombrix_convert ombrix-convert
