# Ctrl-Z (or SIGTSTP) gives the terminal back to the shell; fg brings the game
# back with the same screen and cursor: board, brackets, status and rows 11 and 12.
source "$(dirname "$0")/lib.sh" || exit 1

for how in C-z TSTP; do
  start_shell xterm-256color
  start_game
  fill_rows
  before=$(screen)
  before_cursor=$(cursor)
  if [ "$how" = C-z ]; then keys C-z; else kill -s TSTP "$(game_pid)"; fi
  wait_for 'Stopped'
  run "stty -g >$work/suspended"
  wait_for '^\$$'
  cmp -s "$work/before" "$work/suspended" || fail "$how: the tty modes were not restored while suspended"
  run "clear; fg"
  wait_for 'TULKA 1\.5'
  wait_until "$how: the screen before the suspension" screen_is "$before"
  pieces_coloured || fail "$how: after fg the pieces lost their colours"
  [ "$(cursor)" = "$before_cursor" ] || fail "$how: the cursor moved from $before_cursor"
  keys Escape
  expect_exit 0
done
echo "PASS"
