#!/usr/bin/env bash
# Installs a finished build into a scratch directory and checks what a desktop finds
# there: the programs, the menu entry, the icons and the AppStream description, each
# accepted by the freedesktop tools that read them and pointing at one another. Then
# builds the Debian package and checks its name, dependencies and contents.
#   tst_install.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail

build=$1
version=$2
app_id=org.ombrix.Ombrix
prefix=usr/local

failures=0
fail() {
  echo "ÉCHEC : $*" >&2
  failures=$((failures + 1))
}

# CPack's Debian generator runs `file` on every installed program.
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "$tool manque : lancez scripts/setup" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --- cmake --install -------------------------------------------------------------------
root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix "/$prefix" >/dev/null
installed=$root/$prefix

for program in ombrix ombrix-convert; do
  [ -x "$installed/bin/$program" ] || fail "programme $program non installé"
done
for page in ombrix ombrix-convert; do
  compgen -G "$installed/share/man/man1/$page.1*" >/dev/null || fail "page de manuel $page.1 non installée"
done
# "man ombrix" finds the installed page and reads it without a complaint from the formatter.
if command -v man >/dev/null; then
  for page in ombrix ombrix-convert; do
    complaints=$(LC_ALL=C.UTF-8 MANPATH=$installed/share/man MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null) ||
      fail "man $page échoue : $complaints"
    [ -z "$complaints" ] || fail "man $page : $complaints"
  done
else
  fail "man manque : lancez scripts/setup"
fi

# The completion where bash-completion looks for it, working in a fresh bash.
completion=$installed/share/bash-completion/completions/ombrix-convert
if [ -f "$completion" ]; then
  bash "$(dirname "$0")/tst_completion.sh" "$completion" "$installed/bin/ombrix-convert" >/dev/null ||
    fail "la complétion installée ne fonctionne pas"
else
  fail "complétion bash $completion absente"
fi
[ -f "$installed/share/doc/ombrix/copyright" ] || fail "licence share/doc/ombrix/copyright absente"

desktop=$installed/share/applications/ombrix.desktop
metainfo=$installed/share/metainfo/$app_id.metainfo.xml
[ -f "$desktop" ] || fail "entrée de menu $desktop absente"
[ -f "$metainfo" ] || fail "description AppStream $metainfo absente"

# Width and height are the two big-endian 32-bit words after the PNG signature and the
# IHDR chunk header, at bytes 16 to 23.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 32 64 128; do
  icon=$installed/share/icons/hicolor/${size}x${size}/apps/ombrix.png
  if [ ! -f "$icon" ]; then
    fail "icône $size px absente"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "icône $size px : $(png_size "$icon") au lieu de ${size}x${size}"
  fi
done

key() { sed -n "s/^$1=//p" "$desktop"; }
if [ -f "$desktop" ]; then
  desktop-file-validate --no-hints "$desktop" || fail "desktop-file-validate refuse ombrix.desktop"
  exec_line=$(key Exec)
  [ -x "$installed/bin/${exec_line%% *}" ] || fail "Exec=$exec_line ne désigne pas un programme installé"
  # A file manager passes the files chosen, as the window opens them from its command line.
  [ "$exec_line" = "ombrix %F" ] || fail "Exec=$exec_line au lieu de « ombrix %F »"
  [ -f "$installed/share/icons/hicolor/32x32/apps/$(key Icon).png" ] ||
    fail "Icon=$(key Icon) ne désigne pas une icône installée"
  [ "$(key MimeType)" = "image/png;image/bmp;image/jpeg;image/gif;" ] ||
    fail "MimeType=$(key MimeType) au lieu des quatre types d'image que la fenêtre ouvre"
fi

if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$scratch/validate.log" 2>&1 ||
    { cat "$scratch/validate.log" >&2; fail "appstreamcli validate refuse $app_id.metainfo.xml"; }
  # The tree check also finds the desktop entry that the description launches.
  appstreamcli validate-tree --no-net "$installed" >"$scratch/tree.log" 2>&1 ||
    { cat "$scratch/tree.log" >&2; fail "appstreamcli validate-tree refuse l'arborescence installée"; }
  grep -q '<project_license>MIT</project_license>' "$metainfo" ||
    fail "$app_id.metainfo.xml ne déclare pas la licence MIT"
  latest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)
  [ "$latest" = "$version" ] ||
    fail "dernière version de $app_id.metainfo.xml : '$latest', celle du projet : $version"
fi

# --- cpack -G DEB ----------------------------------------------------------------------
packages=$scratch/packages
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB a échoué"; }
deb=$packages/ombrix_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  fail "paquet $(basename "$deb") absent ($(ls "$packages"))"
else
  [ "$(dpkg-deb -f "$deb" Package)" = ombrix ] || fail "nom du paquet : $(dpkg-deb -f "$deb" Package)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins hicolor-icon-theme qt6-translations-l10n; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
      fail "Depends ne cite pas $needed : $depends"
  done
  contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  for file in ./usr/bin/ombrix ./usr/bin/ombrix-convert \
    ./usr/share/applications/ombrix.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/32x32/apps/ombrix.png ./usr/share/icons/hicolor/64x64/apps/ombrix.png \
    ./usr/share/icons/hicolor/128x128/apps/ombrix.png \
    ./usr/share/bash-completion/completions/ombrix-convert ./usr/share/doc/ombrix/copyright; do
    grep -qxF "$file" <<<"$contents" || fail "le paquet ne contient pas $file"
  done
  for page in ombrix ombrix-convert; do
    grep -q "^\./usr/share/man/man1/$page\.1" <<<"$contents" || fail "le paquet ne contient pas la page $page.1"
  done
  if grep -q '^\./usr/local' <<<"$contents"; then fail "le paquet installe sous /usr/local"; fi
fi

[ "$failures" -eq 0 ] || { echo "$failures vérification(s) en échec" >&2; exit 1; }
echo "installation et paquet conformes"
