# The game plays in any window of at least 80x13: a move made, the panel
# following it, the legend's title on row 13 saying whether the keys fit, and the
# shell going on at row 13 after Esc with the legend gone, below the line that
# says the game is kept.
source "$(dirname "$0")/lib.sh" || exit 1

# Rows of the window, the row that shows "exit=0" once the shell has printed it
# below the final board and the kept game's line (a 13-row window scrolls two
# rows for them and the prompt), and the legend's title that F1 shows on row 13.
while read -r rows exit_row title; do
  start_shell xterm-256color
  tm resize-window -t t -x 80 -y "$rows"
  run clear
  wait_for '^\$$'
  start_game
  screen | grep -q 'needs' && fail "${rows} rows: the size notice shows"
  wait_cursor "9 5"
  # O grows from A1 to B2: to A1, select, one step down-right, Enter.
  keys PPage Home Home Home Left Enter PgDn Enter
  wait_for '^    \.[( ]o[) ]\. \. \. \. +XXXXXXXXX$'
  wait_for 'O   4 pts'
  keys F1
  wait_for "^$title\$"
  [ "$(screen | grep -En "^$title\$" | cut -d: -f1)" = 13 ] || fail "${rows} rows: the legend's title is not on row 13"
  keys Escape
  expect_exit 0
  [ "$(screen | sed -n "$((exit_row - 1))p")" = "The game is kept: tulka --resume goes on with it." ] &&
    [ "$(screen | sed -n "${exit_row}p")" = "exit=0" ] || fail "${rows} rows: the shell did not go on at row 13"
  screen | grep -q 'Keys' && fail "${rows} rows: the legend stayed after the game"
done <<'CASES'
24 14 Keys \(F1 or \? hides them\)\. Game over\? n for a new game, or Ctrl-PgUp/F5:
13 12 Keys \(F1 or \? hides this\): too short a window for them; see tulka --help
CASES
echo "PASS"
