# The start screen on a real terminal: layout, colours on 16- and 8-colour
# terminals, and a clean exit on Esc that leaves the board in view.
source "$(dirname "$0")/lib.sh" || exit 1

# While a key is awaited the board cursor's brackets stand round E5; Esc takes them away.
expected_board=$(cat <<'BOARD'
                     OOOOOOOOO  TULKA 1.5
     o . . . x       OOOOOOOOO
    . . . . . .      OOOOOOOOO
   . . . . . . .     OOOOOOOOO
  . . . . . . . .
 x . . .(.). . . o   O   3 pts   0 ins   24 mov
  . . . . . . . .
   . . . . . . .     X   3 pts   0 ins   24 mov
    . . . . . .
     o . . . x         0
BOARD
)
final_board=$(cat <<'BOARD'
                     OOOOOOOOO  TULKA 1.5
     o . . . x       OOOOOOOOO
    . . . . . .      OOOOOOOOO
   . . . . . . .     OOOOOOOOO
  . . . . . . . .
 x . . . . . . . o   O   3 pts   0 ins   24 mov
  . . . . . . . .
   . . . . . . .     X   3 pts   0 ins   24 mov
    . . . . . .
     o . . . x         0
BOARD
)

# TERM, then the SGR codes that must precede an O piece, an X piece and an empty cell.
while read -r term o_colour x_colour empty_colour; do
  start_shell "$term"
  start_game
  [ "$(screen | head -10)" = "$expected_board" ] || fail "$term: the start screen differs"
  a_row=$(colours | sed -n 2p)
  grep -q "$o_colour"'o' <<<"$a_row" || fail "$term: the O piece at A1 is not light red"
  grep -q "$x_colour"'x' <<<"$a_row" || fail "$term: the X piece at A5 is not light blue"
  grep -q "$empty_colour"'\.' <<<"$a_row" || fail "$term: the empty cell at A2 is not dark grey"
  keys Escape
  expect_exit 0
  [ "$(screen | head -10)" = "$final_board" ] || fail "$term: the board did not stay on the screen"
  screen | sed -n 13p | grep -q '^exit=0$' || fail "$term: the shell does not continue at row 13"
done <<'CASES'
xterm-256color \[91m \[94m \[90m
xterm \[1m.\[31m \[1m.\[34m \[1m.\[30m
xterm-mono \[1m \[1m \[1m
CASES
echo "PASS"
