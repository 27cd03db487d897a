# Installs a build into a temporary prefix and checks the programs, the version
# they report and the man page: rendered without warnings, every section there,
# found as tulka-engine's page too.
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in tulka tulka-engine; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
[ "$("$prefix/bin/tulka" --version)" = "tulka $version" ] || fail "the installed tulka's version is wrong"
"$prefix/bin/tulka-engine" --help | grep -q '^usage: tulka-engine' || fail "tulka-engine --help"
page=$prefix/share/man/man6/tulka.6
[ -f "$page" ] || fail "share/man/man6/tulka.6 is not installed"

warnings=$(groff -ww -man -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>"$prefix/man-errors")
[ ! -s "$prefix/man-errors" ] || fail "man warns: $(cat "$prefix/man-errors")"
for heading in NAME SYNOPSIS DESCRIPTION RULES OPTIONS KEYS SCREEN 'SAVED GAME FILE' TULKA-ENGINE \
               'EXIT STATUS'; do
  grep -q "^$heading\$" <<<"$text" || fail "the man page has no $heading section"
done
# Every key of the game names its entry.
for key in Home PgUp End PgDn Enter Space 'Ctrl-N' 'Ctrl-O' 'Ctrl-A' 'Ctrl-S' 'Ctrl-B' 'Ctrl-Left' \
           'Ctrl-Right' 'Ctrl-PgUp' 'Ctrl-PgDn' Ins Del F2 F3 'Ctrl-Z' Esc 'Ctrl-C' '1 to 9'; do
  grep -q -- "$key" <<<"$text" || fail "the man page does not name $key"
done
grep -q "tulka $version" <<<"$text" || fail "the man page does not carry version $version"
# man tulka-engine finds the same page.
[ -f "$prefix/share/man/man6/tulka-engine.6" ] || fail "share/man/man6/tulka-engine.6 is not installed"
engine_text=$(LC_ALL=C MANWIDTH=80 MANPATH="$prefix/share/man" man --warnings tulka-engine 2>"$prefix/man-errors")
[ ! -s "$prefix/man-errors" ] || fail "man tulka-engine warns: $(cat "$prefix/man-errors")"
[ "$engine_text" = "$text" ] || fail "man tulka-engine does not show the tulka page"
# The engine's section names every option it takes.
for option in --variant --fast --threads --hash --iterations --reference --openings --games --parallel --list \
              --seed --plies --help; do
  grep -q -- "$option" <<<"$(sed -n '/^TULKA-ENGINE$/,/^EXIT STATUS$/p' <<<"$text")" ||
    fail "the engine's section does not name $option"
done
echo "PASS"
