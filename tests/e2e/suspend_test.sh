# Ctrl-Z (or SIGTSTP) gives the terminal back to the shell; fg brings the game
# back with the same screen and cursor.
source "$(dirname "$0")/lib.sh" || exit 1

for how in C-z TSTP; do
  start_shell xterm-256color
  start_game
  before=$(colours)
  before_cursor=$(cursor)
  if [ "$how" = C-z ]; then keys C-z; else kill -s TSTP "$(game_pid)"; fi
  wait_for 'Stopped'
  run "stty -g >$work/suspended"
  wait_for '^\$$'
  cmp -s "$work/before" "$work/suspended" || fail "$how: the tty modes were not restored while suspended"
  run "clear; fg"
  wait_for 'TULKA 1\.5'
  sleep 0.3
  [ "$(colours)" = "$before" ] || fail "$how: the screen after fg differs"
  [ "$(cursor)" = "$before_cursor" ] || fail "$how: the cursor moved from $before_cursor"
  keys Escape
  expect_exit 0
done
echo "PASS"
