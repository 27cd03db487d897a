# The start screen on a real terminal: layout over a screen full of old text,
# colours on 16- and 8-colour terminals, text clipped at column 80, and a clean
# exit on Esc that leaves the board in view.
source "$(dirname "$0")/lib.sh" || exit 1

# Rows 1 to 11 before the first key: the board cursor's brackets on E5 and its
# name on the selection line.
expected_start=$(cat <<'BOARD'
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
                            E5
BOARD
)
# The layout's columns 1 to 56; the settings block to their right has its own test.
layout() { screen | head -11 | cut -c 1-56 | sed 's/ *$//'; }
# After Esc the brackets are gone and the rest stays.
expected_end=$(head -10 <<<"${expected_start/(.)/ . }")

# TERM, then the SGR codes that must precede an O piece, an X piece and an empty cell.
while read -r term o_colour x_colour empty_colour; do
  start_shell "$term"
  run "printf '%079d\\n' \$(seq 30) | tr 0-9 Z"
  wait_for '^Z{79}$'
  start_game
  [ "$(layout)" = "$expected_start" ] || fail "$term: the start screen differs"
  # Nothing of the old text is left in rows 1 to 12, the settings block's columns included.
  ! screen | head -12 | grep -q Z || fail "$term: old text is left in rows 1 to 12"
  [ -z "$(screen | sed -n 12p | tr -d ' ')" ] || fail "$term: row 12 is not blank"
  [ "$(cursor)" = "9 5" ] || fail "$term: the text cursor is not on E5"
  a_row=$(colours | sed -n 2p)
  grep -q "$o_colour"'o' <<<"$a_row" || fail "$term: the O piece at A1 is not light red"
  grep -q "$x_colour"'x' <<<"$a_row" || fail "$term: the X piece at A5 is not light blue"
  grep -q "$empty_colour"'\.' <<<"$a_row" || fail "$term: the empty cell at A2 is not dark grey"
  # A full line in the save prompt ends at column 80: nothing wraps to row 13.
  # Refused on Enter, that path gives way to FILE ERROR on the whole row, its
  # 80th column included.
  keys F2
  wait_for '^  Enter the pathname where to save the game$'
  keys -l "/nonexistent/$(printf 'a%.0s' {1..72})"
  wait_for '^/nonexistent/a{67}$'
  [ "$(cursor)" = "79 11" ] && [ -z "$(screen | sed -n 13p)" ] || fail "$term: the line did not stop at column 80"
  keys Enter
  wait_for '^FILE ERROR'
  [ "$(screen | sed -n 12p)" = "FILE ERROR" ] || fail "$term: row 12 after the refused path: '$(screen | sed -n 12p)'"
  keys Escape
  expect_exit 0
  [ "$(screen | head -10)" = "$expected_end" ] || fail "$term: the board did not stay on the screen"
  screen | sed -n 13p | grep -q '^exit=0$' || fail "$term: the shell does not continue at row 13"
done <<'CASES'
xterm-256color \[91m \[94m \[90m
xterm \[1m.\[31m \[1m.\[34m \[1m.\[30m
xterm-mono \[1m \[1m \[1m
screen \[1m.\[31m \[1m.\[34m \[1m.\[30m
screen-256color \[91m \[94m \[90m
tmux-256color \[91m \[94m \[90m
CASES
echo "PASS"
