# The command line: --help and --version print and exit 0, a saved game named
# on it is loaded at the start (FILE ERROR when it cannot be), --no-bell keeps
# the bell after the computer's moves quiet, and any other argument is refused
# on one line of standard error with status 2.
source "$(dirname "$0")/lib.sh" || exit 1

help=$("$tulka" --help) || fail "--help did not exit 0"
for text in '^usage: tulka \[--no-bell\] \[--terminal-colours\] \[FILE \| --resume \[FILE\]\]' '--kept +list the kept games' \
  '80x13' 'Enter or click' 'Space' '^  h / v  ' 'Ctrl-B' 'F2 / F3' 'Esc' '--resume +start with the newest kept game' \
  '--no-bell +no bell'; do
  grep -Eq -- "$text" <<<"$help" || fail "--help does not show '$text'"
done
long=$(awk 'length > 79' <<<"$help")
[ -z "$long" ] || fail "--help has lines wider than 79 columns: $long"
[ "$("$tulka" --version)" = "tulka 1.5" ] || fail "--version printed '$("$tulka" --version)'"

# Each line: the arguments, as the shell reads them.
while read -r line; do
  eval "set -- $line"
  status=0
  "$tulka" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" = 2 ] || fail "tulka $line exited $status"
  [ ! -s "$work/out" ] || fail "tulka $line wrote to standard output"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^tulka: ' "$work/err" || fail "tulka $line said '$(cat "$work/err")'"
done <<'CASES'
-x
--helpx
--version extra
one two
''
--resume one two
--kept extra
one --resume
--resume --resume
CASES

# An argument is echoed with its control characters escaped.
status=0
"$tulka" $'-\e[2J\e]0;owned\a' 2>"$work/err" </dev/null || status=$?
[ "$status" = 2 ] || fail "an argument with escapes: exit status $status"
[ "$(cat "$work/err")" = "tulka: unexpected argument '-\\e[2J\\e]0;owned\\x07' (try tulka --help)" ] ||
  fail "an argument with escapes was echoed as '$(cat -v "$work/err")'"

# Short of memory for the computer's table, the game says so and does not start;
# a sanitizer build, which cannot run with its address space capped, has its
# allocator capped instead.
cap='ulimit -v 40000;'
ldd "$tulka" | grep -q libasan && cap=
status=0
ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=32 \
  bash -c "$cap exec \"\$0\"" "$tulka" </dev/null >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "short of memory: exit status $status"
said=$(grep -Ev '^==[0-9]+==' "$work/err")  # but the sanitizer's own warning
[ "$said" = "tulka: cannot allocate 64 MiB for the table" ] || fail "short of memory: said '$said'"

start_shell xterm-256color
# A saved game of two moves: O grows to B2, X grows to B5.
printf '; two moves\r\n\r\n    1    B2    2    B5\r\n' >"$work/two.tlk"
run "$tulka $work/two.tlk; echo exit=\$?"
wait_for 'TULKA 1\.5'
wait_for '^    \. o \. \. x \. +OOOOOOOOO$'
wait_for '^     o \. \. \. x +2    B5'
keys Escape
wait_for '^exit=0$'

run "clear; $tulka $work/missing.tlk; echo exit=\$?"
wait_for '^FILE ERROR$'
wait_for 'x +0 .*No such file or directory$'  # the reason, beside the move line
wait_for '^     o \. \. \. x +0( |$)'
keys Escape
wait_for '^exit=0$'

# The computer plays O's first move at level 1, then a refused key rings once,
# after everything before it is read. Each case: the option (none), the bells
# rung by then, and the settings block's tone line.
while read -r options rung tone; do
  [ "$options" = none ] && options=
  start_shell xterm-256color
  count_bells
  run "$tulka $options; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  wait_for "^.{56}${tone//_/ }\$"
  keys 1 Space
  wait_for '^     o \. \. \. x +1    B2( |$)'
  keys x
  wait_until "the bell of the refused key" eval '[ "$(bells)" -ge "$rung" ]'
  sleep 0.2
  [ "$(bells)" = "$rung" ] || fail "tulka $options: $(bells) bells, not $rung"
  keys Escape
  wait_for '^exit=0$'
done <<'CASES'
none 2 Tone:_1_ms
--no-bell 1 Pause_after_move_1_ms
CASES
echo "PASS"
