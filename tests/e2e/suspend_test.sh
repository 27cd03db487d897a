# Ctrl-Z (or SIGTSTP) gives the terminal back to the shell; fg brings the game
# back with the same screen and cursor: board, brackets, status and rows 11 and 12.
# A suspended game that is sent an end (kill %1) ends without coming back.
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

# Stopped by Ctrl-Z (with the legend or the size notice showing), or by
# SIGSTOP, which the game cannot see coming; or continued in the background
# first and only then sent the end, as the shell's kill %1 may do.
# A game with a move made (move-) is kept however it ends while stopped.
for how in C-z legend-C-z small-C-z STOP bg-C-z bg-STOP move-C-z move-bg-C-z move-HUP-C-z; do
  start_shell xterm-256color
  run "stty -g >$work/before; $tulka"
  wait_for 'TULKA 1\.5'
  case $how in
  legend-*) keys F1; wait_for '^Keys' ;;
  small-*) tm resize-window -t t -x 80 -y 12; wait_for 'Tulka needs' ;;
  move-*)
    keys Right Right Right Right Enter Left Enter
    wait_for '^     o \. \. \. x +1 +E8'
    ;;
  esac
  if [ "${how%STOP}" != "$how" ]; then kill -s STOP "$(game_pid)"; else keys C-z; fi
  wait_for 'Stopped'
  case ${how#move-} in
  bg-*) run "kill -CONT $(game_pid); sleep 0.1; kill $(game_pid)" ;;
  HUP-*) run "kill -HUP %1" ;;  # as when the window closes: the shell sends SIGCONT after it
  *) run "kill %1" ;;
  esac
  for ((i = 0; i < 100; i++)); do
    [ -z "$(game_pid)" ] && break
    sleep 0.1
  done
  [ -z "$(game_pid)" ] || fail "$how: kill %1 did not end the stopped game"
  screen | grep -q '^\$ kill ' || fail "$how: the game ending painted over the shell"
  tm resize-window -t t -x 80 -y 25
  screen | grep -Eq '^Keys|select, move|Tulka needs' && fail "$how: the legend or the size notice stayed"
  run "clear; stty -g >$work/after; echo ended"
  wait_for '^ended$'
  cmp -s "$work/before" "$work/after" || fail "$how: kill %1 left the tty modes changed"
  [ "$(mouse_flags)" = "000" ] || fail "$how: kill %1 left the mouse mode on"
  kept=$(cat "$work"/.local/state/tulka/game-*.sav 2>/dev/null)
  if [ "${how#move-}" != "$how" ]; then
    grep -q '^    1    E8' <<<"$kept" || fail "$how: the game ended while stopped was not kept"
  else
    [ -z "$kept" ] || fail "$how: a game without moves was kept"
  fi
done

# Started in the background, the game waits for the foreground without
# stopping at its first write; an end signal meanwhile ends it, and fg plays it.
for how in kill fg; do
  start_shell xterm-256color
  run "stty -g >$work/before; $tulka &"
  wait_until "the game to start in the background" eval '[ -n "$(game_pid)" ]'
  sleep 0.3
  screen | grep -q 'TULKA' && fail "$how: the game in the background painted its board"
  if [ "$how" = kill ]; then
    run "kill %1"
    for ((i = 0; i < 50; i++)); do
      [ -z "$(game_pid)" ] && break
      sleep 0.1
    done
    [ -z "$(game_pid)" ] || fail "tulka & then kill %1 did not end the game"
    run "clear; stty -g >$work/after; echo ended"
    wait_for '^ended$'
    cmp -s "$work/before" "$work/after" || fail "tulka & then kill %1 left the tty modes changed"
  else
    run "fg"
    wait_for 'TULKA 1\.5'
    keys Escape
    wait_until "the game to end after fg" eval '[ -z "$(game_pid)" ]'
  fi
done
echo "PASS"
