# tools/setup-packages: one word names the list, anything else is a usage error;
# a package apt-get reports installed but left out, a failed apt-get and a
# refused sudo each fail and say what to run by hand. apt-get, sudo, id and
# dpkg-query are stand-ins that log their calls; nothing is installed.
script=$(realpath "$(dirname "$0")/../../tools/setup-packages")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Writes a stand-in command to the fake bin folder.
stand_in() {
  printf '#!/bin/bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}

# Each case: the user (root or not), what apt-get does (ok, fails, installs),
# what sudo does (ok, refuses), the exit status and a word the message must hold.
while read -r user apt sudo status said; do
  name="$user, apt-get $apt, sudo $sudo"
  rm -rf "$work/bin" "$work/installed"
  mkdir "$work/bin"
  touch "$work/installed"
  stand_in id "[ \"\$1\" = -u ] && echo $([ "$user" = root ] && echo 0 || echo 1000)"
  stand_in dpkg-query "grep -qx \"\${@: -1}\" '$work/installed' && echo 'install ok installed'"
  case $apt in
    ok) stand_in apt-get 'exit 0' ;;
    fails) stand_in apt-get '[ "$1" = update ] || exit 100' ;;
    installs) stand_in apt-get "[ \"\$1\" = update ] || for p in \"\$@\"; do echo \"\$p\" >>'$work/installed'; done" ;;
  esac
  case $sudo in
    ok) stand_in sudo '"$@"' ;;
    refuses) stand_in sudo 'echo "sudo: a password is required" >&2; exit 1' ;;
  esac
  code=0
  PATH="$work/bin:$PATH" bash "$script" game >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = "$status" ] || fail "$name: exit status $code, said $(cat "$work/err")"
  [ "$said" = - ] || grep -q -- "$said" "$work/err" || fail "$name: said '$(cat "$work/err")'"
done <<'CASES'
root ok ok 1 by.hand:.apt-get.install.g++
root fails ok 1 by.hand:.apt-get.install
user ok refuses 1 by.hand:.sudo.apt-get.install
user installs ok 0 -
root installs ok 0 -
CASES

for words in "" "game extra" "tests tests" "other"; do
  code=0
  # shellcheck disable=SC2086  # the words are the arguments
  bash "$script" $words >/dev/null 2>"$work/err" || code=$?
  [ "$code" = 2 ] || fail "setup-packages $words: exit status $code"
  grep -q '^usage: ' "$work/err" || fail "setup-packages $words: said '$(cat "$work/err")'"
done
echo "PASS"
