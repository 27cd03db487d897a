# Where the game cannot run it says why on one line and exits with status 1,
# leaving the terminal untouched. A Ctrl-S typed just before the start, which
# stops the terminal's output, does not freeze the game.
source "$(dirname "$0")/lib.sh" || exit 1

start_shell xterm-256color
# The command line around tulka, and the message expected on standard error.
while IFS=':' read -r before after message; do
  run "stty -g >$work/before; $before $tulka $after 2>$work/error; echo exit=\$?; stty -g >$work/after"
  expect_exit 1
  [ "$(cat "$work/error")" = "tulka: $message" ] || fail "'$before tulka $after' said '$(cat "$work/error")'"
  run clear
done <<'CASES'
true |::standard input is not a terminal
:>/dev/null:standard output is not a terminal
TERM=no-such-terminal::unknown terminal type 'no-such-terminal' (TERM)
TERM=dumb::terminal type 'dumb' cannot place the cursor
env -u TERM::TERM is not set, so the terminal type is unknown
CASES

# The game starts only once Ctrl-S has been typed.
run "(stty ixon; stty -g >$work/before; : >$work/ready; until [ -e $work/typed ]; do sleep 0.05; done; $tulka; echo exit=\$?; stty -g >$work/after)"
wait_until "the shell to be ready for Ctrl-S" test -e "$work/ready"
keys C-s
: >"$work/typed"
wait_for 'TULKA 1\.5'
keys Escape
expect_exit 0
echo "PASS"
