# Left clicks, written to the pane as the terminal's mouse reports with the
# press and its release apart, as a real click arrives (in the extended form;
# mouse_forms_test.sh has both forms), play on the board: a
# click on a piece selects it, a click next to it grows there, clicks off the
# board do nothing, and the mouse mode is gone while suspended and after the
# game. Against the computer a click is acted on at once; other buttons and
# reports cut short are ignored without holding anything up.
source "$(dirname "$0")/lib.sh" || exit 1

# Prints the move number the status panel shows.
move_number() { screen | sed -n 10p | cut -c21-26 | tr -dc 0-9; }

# Waits up to ten seconds for the move number to reach at least N.
move_reached() { [ "$(move_number)" -ge "$1" ] 2>/dev/null; }
wait_move() { succeeds_soon move_reached "$1" || fail "$2: the move number stayed at $(move_number), below $1"; }

start_shell xterm-256color
start_game
count_bells
[ "$(mouse_flags)" != "000" ] || fail "the game did not ask for mouse reports"
# The bell of a refused key shows that the game has read everything sent before
# it: first that the start screen is complete, then that the clicks were read;
# the cursor's brackets, taken away while a key is read, come back after the bell.
keys x
wait_until "the bell of the refused key" eval '[ "$(bells)" = 1 ]'
wait_for '^ x \. \. \.\(\.\)\.'
wait_for '^ +E5$'
before=$(screen)
click 50 20   # below the panel
click 20 6    # beside E9
keys x
wait_until "the bell of the refused key" eval '[ "$(bells)" -gt 1 ]'
wait_until "the screen before the clicks off the board" screen_is "$before"
[ "$(bells)" = 2 ] || fail "a click off the board rang the bell"
click 6 2     # the O piece at A1
wait_for '^                         A1 A1$'
click 7 3     # B2, next to it
wait_for '^    \.[( ]o[) ]\. \. \. \. +XXXXXXXXX$'
wait_for 'O   4 pts'
wait_for '^     o \. \. \. x +1    B2( |$)'
# Suspended, the shell has the mouse back; continued, the game takes it again.
keys C-z
wait_for 'Stopped'
[ "$(mouse_flags)" = "000" ] || fail "the mouse mode stayed on while suspended"
run "clear; fg"
wait_for 'TULKA 1\.5'
wait_until "the mouse mode to come back after fg" eval '[ "$(mouse_flags)" != 000 ]'
keys Escape
expect_exit 0
[ "$(mouse_flags)" = "000" ] || fail "the mouse mode was left on"

# Against the computer, blink on: the user's X grows from A5 to B5 by two
# clicks, and the computer answers at once. Each case: the ms between a press
# and its release, and the ms that split each press.
while read -r gap split; do
  start_shell xterm-256color
  start_game
  keys Space  # the computer plays O at level 1
  wait_move 1 "the computer's first move"
  click 14 2 "$gap" "$split"
  wait_for '^                         A5 A5$'
  click 13 3 "$gap" "$split"
  wait_move 3 "clicks $gap ms apart, split $split ms"
  keys Escape
  expect_exit 0
done <<'CASES'
0 0
60 0
150 0
100 80
CASES

# The computer plays both sides at level 5 from a middle game; what the pane
# then receives must not hold it up: the move number keeps advancing. Each case:
# the terminal type and the input, as hex_of formats.
middle=$(realpath "$(dirname "$0")/../fixtures/middle.sav")
while read -r term input; do
  start_shell "$term"
  cp "$middle" "$work/middle.sav"
  run "$tulka $work/middle.sav"
  wait_for 'TULKA 1\.5'
  keys 5 Space
  wait_move 21 "$term: the computer's first move"
  keys Space
  wait_move 22 "$term: the computer's move for the other side"
  reached=$(move_number)
  case $input in
    right-click) send_timed "$(hex_of '\033[<2;40;20M')" +100 "$(hex_of '\033[<2;40;20m')" ;;
    *) send_timed "$(hex_of "$input")" ;;
  esac
  wait_move $((reached + 2)) "$term: after '$input'"
  keys C-c
  wait_for '^\$$'
done <<'CASES'
xterm-256color right-click
xterm-256color \033[<
tmux-256color \033[M
CASES

# Malformed extended reports are ignored, and so are left presses with Shift or
# Ctrl or moving with the button held, in either form; a report cut short never swallows
# the one after it, in either form: the next click selects A1, and nothing of
# it acts as keys (no bell, no level chosen, no side handed to the computer).
start_shell xterm-256color
start_game
count_bells
keys x
wait_until "the bell of the refused key" eval '[ "$(bells)" = 1 ]'
wait_for '^ +E5$'
before=$(screen)
for report in '\033[<0;-6;-2M' '\033[<;6;2M' '\033[<-0;6;2M' '\033[<0;6;2<M' '\033[<0;6;2;1M' \
  '\033[<4;6;2M' '\033[<16;6;2M' '\033[<32;6;2M' '\033[M$&"' '\033[M0&"' '\033[M@&"'; do
  send_timed "$(hex_of "$report")" +50
done
keys x
wait_until "the bell of the refused key after the malformed reports" eval '[ "$(bells)" = 2 ]'
wait_until "the screen before the malformed reports" screen_is "$before"
while read -r cut whole release; do
  send_timed "$(hex_of "$cut")" "$(hex_of "$whole")" +100 "$(hex_of "$release")"
  wait_for '^                         A1 A1$'
  click 6 2  # A1 again: the selection goes
  wait_until "the selection to go after '$cut'" eval '! screen | grep -q "A1 A1"'
  sleep 0.3
  [ "$(bells)" = 2 ] || fail "the report after '$cut' rang the bell"
  screen | grep -q 'Space hands level 1' || fail "the report after '$cut' chose a level"
  screen | grep -q 'O: you' || fail "the report after '$cut' handed O to the computer"
done <<'CASES'
\033[<0;6;2 \033[<0;6;2M \033[<0;6;2m
\033[<0;6 \033[<0;6;2M \033[<0;6;2m
\033[M\040 \033[M\040&" \033[M#&"
\033[M\040& \033[M\040&" \033[M#&"
CASES
keys Escape
expect_exit 0

# A paste of 2,000 refused keys neither waits for its bells nor rings one
# each, and the Esc behind it ends the game within a second.
start_shell xterm-256color
start_game
count_bells
printf 'z%.0s' $(seq 2000) >"$work/paste"
tm load-buffer -b paste "$work/paste"
tm paste-buffer -b paste -t t
keys Escape
start=$(date +%s%N)
wait_until "the game to end after the paste" eval 'screen | grep -q "^exit="'
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed" -lt 1000 ] || fail "Esc after the paste took $elapsed ms"
[ "$(bells)" -lt 20 ] || fail "the paste rang $(bells) bells"
expect_exit 0

# A terminal without mouse reports plays as ever with the keys.
start_shell vt100
start_game
[ "$(mouse_flags)" = "000" ] || fail "vt100: mouse reports were asked for"
keys PPage Home Home Home Left Enter PgDn Enter
wait_for 'O   4 pts'
keys Escape
expect_exit 0
echo "PASS"
