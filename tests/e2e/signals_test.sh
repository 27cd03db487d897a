# Every way out of a running game gives the tty back in the modes it had:
# Ctrl-C and SIGINT end the game as Esc does, also while the computer thinks;
# SIGTERM and SIGHUP end it, and a crash restores the terminal before the
# signal takes its course (SIGQUIT too). Ended at a save's comment prompt, the
# game leaves no file behind.
source "$(dirname "$0")/lib.sh" || exit 1

# How the game is ended, the exit status the shell then sees, and whether the
# board stays in view above the shell (a crash leaves the cursor at the bottom).
while read -r how status board_stays; do
  start_shell xterm-256color
  start_game
  if [ "${how#comment-}" != "$how" ]; then
    mkdir -p "$work/saves"
    keys F2
    wait_for '^  Enter the pathname where to save the game'
    run "$work/saves/game.sav"
    wait_for '^  Enter a comment line for the game'
    how=${how#comment-}
  elif [ "${how#thinking-}" != "$how" ]; then
    keys 9 Space  # the computer plays O at level 9
    sleep 0.5
    how=${how#thinking-}
  fi
  case $how in
    C-c) keys C-c ;;
    *) kill -s "$how" "$(game_pid)" ;;
  esac
  expect_exit "$status"
  [ -z "$(ls -A "$work/saves" 2>/dev/null)" ] || fail "$how: the save left $(ls -A "$work/saves")"
  [ "$board_stays" = no ] || screen | head -1 | grep -q 'TULKA 1\.5' || fail "$how: the board did not stay in view"
done <<'CASES'
C-c 0 yes
INT 0 yes
thinking-C-c 0 yes
TERM 143 yes
thinking-TERM 143 yes
HUP 129 yes
comment-TERM 143 yes
comment-HUP 129 yes
SEGV 139 no
ABRT 134 no
QUIT 131 no
CASES
echo "PASS"
