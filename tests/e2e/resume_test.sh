# A game ended with moves not saved, by Esc, Ctrl-C or a signal, is kept in the
# state folder and tulka --resume brings it back; a game with nothing unsaved
# keeps nothing, and a folder that cannot be made never holds up the exit.
source "$(dirname "$0")/lib.sh" || exit 1

# The board and the move line, without the cursor's brackets: what a resumed game must repeat.
position() { screen | sed -n 2,10p | cut -c1-34 | tr '()' '  '; }
# The screen with the lines the terminal wrapped joined again.
joined() { tm capture-pane -p -J -t t; }

# Two moves by the keys from the start cursor E5: O grows from E9 to E8, X from E1 to E2.
play_two_moves() {
  keys Right Right Right Right Enter Left Enter
  wait_for '^     o \. \. \. x +1 +E8'
  keys Left Left Left Left Left Left Left Enter Right Enter
  wait_for '^     o \. \. \. x +2 +E2'
}

# How the game ends, whether moves are played and saved first, the exit status,
# and whether a game is kept.
while read -r how moves status kept; do
  name="$how, $moves"
  rm -rf "$work/state"
  start_shell xterm-256color XDG_STATE_HOME="$work/state/deep"
  if [ "$kept" = fails ]; then
    : >"$work/state"  # a file where the folders would go
  fi
  run "$tulka; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  [ "$moves" = none ] || play_two_moves
  if [ "$moves" = saved ]; then
    keys F2
    wait_for '^  Enter the pathname where to save the game'
    run "$work/saved.sav"
    wait_for '^  Enter a comment line for the game'
    run "two moves"
    wait_for 'Game saved$'
  fi
  before=$(position)
  case $how in
    Escape | C-c) keys "$how" ;;
    *) kill -s "$how" "$(game_pid)" ;;
  esac
  wait_for '^exit='
  screen | grep -q "^exit=$status\$" || fail "$name: the exit status is not $status"
  file="$work/state/deep/tulka/last-game.sav"
  case $kept in
    yes)
      screen | grep -q "^The game is kept: tulka --resume goes on with it\.$" ||
        fail "$name: the exit line does not name the kept game"
      [ "$(stat -c %a "$work/state" "$work/state/deep" "$work/state/deep/tulka")" = "$(printf '700\n700\n700')" ] ||
        fail "$name: the state folders are not the user's alone"
      run "clear; $tulka --resume; echo exit=\$?"
      wait_for 'TULKA 1\.5'
      wait_for '^     o \. \. \. x +2 +E2'
      [ "$(position)" = "$before" ] || fail "$name: the resumed game is not the one ended"
      keys Escape
      wait_for '^exit=0$'
      ! screen | grep -q 'kept in' || fail "$name: a resumed game with no new move was kept again"
      ;;
    no)
      [ ! -e "$work/state" ] || fail "$name: a game with nothing unsaved was kept"
      ! screen | grep -q 'kept' || fail "$name: the exit line speaks of a kept game"
      ;;
    fails)
      joined | grep -q "^tulka: the game could not be kept in $file: Not a directory$" ||
        fail "$name: the exit line does not say why the game could not be kept"
      ;;
  esac
done <<'CASES'
Escape two 0 yes
C-c two 0 yes
HUP two 129 yes
TERM two 143 yes
Escape none 0 no
Escape saved 0 no
Escape two 0 fails
CASES

# With nothing kept, --resume loads nothing and says why.
start_shell xterm-256color XDG_STATE_HOME="$work/empty"
run "$tulka --resume; echo exit=\$?"
wait_for '^FILE ERROR$'
wait_for 'No such file or directory$'
keys Escape
wait_for '^exit=0$'
echo "PASS"
