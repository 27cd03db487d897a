# Left clicks in both forms of the terminal's mouse reports play on the board.
source "$(dirname "$0")/lib.sh" || exit 1

# Each terminal type asks for the form its description names (the older one for
# all but xterm's), and either form is read under each: a click selects A1's
# piece, the next grows it to B2, each press and release apart. Each case: the
# terminal type, the form it asks for, and the form sent.
while read -r term asked form; do
  start_shell "$term"
  start_game
  [ "$(mouse_flags)" != "000" ] || fail "$term: the game did not ask for mouse reports"
  [ "$(mouse_form)" = "$asked" ] || fail "$term: the game asked for the $(mouse_form) form, not the $asked one"
  click 6 2
  wait_for '^                         A1 A1$'
  click 7 3
  wait_for 'O   4 pts'
  keys Escape
  expect_exit 0
done <<'CASES'
xterm-256color extended extended
xterm-256color extended older
xterm extended extended
tmux-256color older older
tmux-256color older extended
screen older older
rxvt older older
linux older older
CASES
echo "PASS"
