#!/usr/bin/env bash
# Runs scripts/setup against stand-ins for dpkg-query, id and apt-get: one package is missing, and
# another program holds the package lists' lock for the first tries of apt-get update. The script
# waits for the lock and installs with a wait on dpkg's lock; any other failure of the update
# stops it at once, with apt-get's own message.
#   tst_setup.sh SETUP_SCRIPT
set -euo pipefail

setup=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "ÉCHEC : $*" >&2
  failures=$((failures + 1))
}

mkdir "$work/bin"
cat >"$work/bin/id" <<'END'
#!/bin/sh
echo 0
END
# Every package is installed but gpsim.
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
for a; do last=$a; done
[ "$last" = gpsim ] && exit 1
printf 'install ok installed'
END
# Logs each call; "update" fails as apt-get does while the lists are locked, as many times as
# $work/locked says, or with another error when $work/broken exists.
cat >"$work/bin/apt-get" <<END
#!/bin/sh
echo "\$*" >>"$work/calls"
case " \$* " in
*" update "*)
  if [ -e "$work/broken" ]; then
    echo "E: The repository 'http://deb.example/ bookworm Release' does not have a Release file." >&2
    exit 100
  fi
  left=\$(cat "$work/locked")
  if [ "\$left" -gt 0 ]; then
    echo \$((left - 1)) >"$work/locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
  fi ;;
esac
exit 0
END
chmod +x "$work/bin/"*

run_setup() {
  : >"$work/calls"
  PATH="$work/bin:$PATH" bash "$setup" >"$work/out" 2>"$work/err"
}

# The lists locked for two tries: the third update goes through, then the install.
echo 2 >"$work/locked"
if ! run_setup; then
  fail "le verrou tenu deux fois fait échouer l'installation : $(cat "$work/err")"
fi
[ "$(grep -c ' update ' "$work/calls")" -eq 3 ] || fail "trois essais de update attendus : $(cat "$work/calls")"
grep -q 'En attente du verrou' "$work/err" || fail "l'attente n'est pas dite : $(cat "$work/err")"
grep -q -- '-o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends gpsim$' "$work/calls" ||
  fail "install n'attend pas le verrou de dpkg : $(cat "$work/calls")"
grep -q -- '-o DPkg::Lock::Timeout=600 update' "$work/calls" ||
  fail "update n'attend pas le verrou de dpkg : $(cat "$work/calls")"

# Any other failure of the update is final: one try, apt-get's message, nothing installed.
touch "$work/broken"
if run_setup; then
  fail "une mise à jour en échec passe pour réussie"
fi
[ "$(wc -l <"$work/calls")" -eq 1 ] || fail "un seul essai attendu : $(cat "$work/calls")"
grep -q 'does not have a Release file' "$work/err" || fail "le message d'apt-get est perdu : $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "scripts/setup : tout va bien"
exit $((failures > 0))
