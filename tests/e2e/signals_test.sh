# Every way out of a running game gives the tty back in the modes it had:
# Ctrl-C and SIGINT end the game as Esc does, also while the computer thinks;
# SIGTERM and SIGHUP end it, and a crash restores the terminal and puts the
# cursor on row 13, below the board, and mouse reports off before the signal
# takes its course (SIGQUIT too).
# Ended at a save's comment prompt, the game leaves no file behind; the key
# legend below the board goes in every case.
source "$(dirname "$0")/lib.sh" || exit 1

# How the game is ended and the exit status the shell then sees; the board
# stays in view above the shell in every case.
while read -r how status; do
  start_shell xterm-256color
  start_game
  if [ "${how#comment-}" != "$how" ]; then
    mkdir -p "$work/saves"
    keys F2
    wait_for '^  Enter the pathname where to save the game'
    run "$work/saves/game.sav"
    wait_for '^  Enter a comment line for the game'
    how=${how#comment-}
  elif [ "${how#legend-}" != "$how" ]; then
    keys F1
    wait_for '^Keys \(F1'
    how=${how#legend-}
  elif [ "${how#thinking-}" != "$how" ]; then
    keys 1 Space  # O at level 1 moves at once; then X at level 9: the computer
    wait_for '^     o . . . x         1 '  # plays both sides and never waits for a key
    keys 9 Space
    wait_thinking
    how=${how#thinking-}
  fi
  case $how in
    C-c) keys C-c ;;
    *) kill -s "$how" "$(game_pid)" ;;
  esac
  expect_exit "$status"
  [ "$(mouse_flags)" = "000" ] || fail "$how: the mouse mode was left on"
  [ -z "$(ls -A "$work/saves" 2>/dev/null)" ] || fail "$how: the save left $(ls -A "$work/saves")"
  screen | head -1 | grep -q 'TULKA 1\.5' || fail "$how: the board did not stay in view"
  screen | grep -Eq '^Keys|select, move' && fail "$how: the key legend stayed below the shell"
done <<'CASES'
C-c 0
INT 0
thinking-C-c 0
TERM 143
thinking-TERM 143
legend-TERM 143
HUP 129
USR1 138
USR2 140
PIPE 141
ALRM 142
VTALRM 154
PROF 155
XCPU 152
thinking-USR1 138
comment-TERM 143
comment-HUP 129
SEGV 139
ABRT 134
QUIT 131
BUS 135
FPE 136
ILL 132
SYS 159
TRAP 133
CASES
echo "PASS"
