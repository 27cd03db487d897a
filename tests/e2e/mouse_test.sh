# Left clicks, written to the pane as the terminal's SGR mouse reports, play on
# the board: a click on a piece selects it, a click next to it grows there,
# clicks off the board do nothing, and the mouse mode is gone while suspended
# and after the game.
source "$(dirname "$0")/lib.sh" || exit 1

# Writes a left press and its release at a 1-based column and row.
click() { keys -H $(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2" | od -An -tx1); }
mouse_flags() { tm display -p -t t '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}'; }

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

# A terminal without mouse reports plays as ever with the keys.
start_shell vt100
start_game
[ "$(mouse_flags)" = "000" ] || fail "vt100: mouse reports were asked for"
keys PPage Home Home Home Left Enter PgDn Enter
wait_for 'O   4 pts'
keys Escape
expect_exit 0
echo "PASS"
