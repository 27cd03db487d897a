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

# The start position edited (E5 blocked, an X piece on E4), one move, level 6 selected.
play_edited() {
  keys Delete Left Insert Insert Right
  wait_for '^ x \. \. x.#'
  [ "$1" = edit-only ] && return
  keys Right Right Right Right Enter Left Enter 6
  wait_for '^     o \. \. \. x +1 +E8'
  wait_for 'Space hands level 6'
}

# Prints the kept games' files, one a line.
kept_files() { ls "$work"/state/deep/tulka/*.sav 2>/dev/null; }

# How the game ends (a signal, or HUP2: two HUPs at once), whether moves are
# played, edits made or the game saved first, the exit status, and whether a
# game is kept.
while read -r how moves status kept; do
  name="$how, $moves"
  rm -rf "$work/state"
  start_shell xterm-256color XDG_STATE_HOME="$work/state/deep"
  if [ "$kept" = fails ]; then
    : >"$work/state"  # a file where the folders would go
  fi
  run "$tulka; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  case $moves in
    none | saved | two) [ "$moves" = none ] || play_two_moves ;;
    *) play_edited "$moves" ;;
  esac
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
    HUP2) pid=$(game_pid); kill -HUP "$pid"; kill -HUP "$pid" ;;
    *) kill -s "$how" "$(game_pid)" ;;
  esac
  wait_for '^exit='
  screen | grep -q "^exit=$status\$" || fail "$name: the exit status is not $status"
  folder="$work/state/deep/tulka"
  case $kept in
    yes)
      screen | grep -q "^The game is kept: tulka --resume goes on with it\.$" ||
        fail "$name: the exit line does not name the kept game"
      [ "$(stat -c %a "$work/state" "$work/state/deep" "$work/state/deep/tulka")" = "$(printf '700\n700\n700')" ] ||
        fail "$name: the state folders are not the user's alone"
      [ "$(kept_files | wc -l)" = 1 ] || fail "$name: kept $(kept_files | wc -l) files"
      [ -z "$(ls -A "$folder" | grep '^\.')" ] || fail "$name: left $(ls -A "$folder" | grep '^\.')"
      run "clear; $tulka --resume; echo exit=\$?"
      wait_for 'TULKA 1\.5'
      wait_until "$name: the resumed game to be the one ended" eval '[ "$(position)" = "$before" ]'
      [ "$moves" != edited ] || wait_for 'Space hands level 6'
      screen | grep -q 'loaded' && fail "$name: the resume said it loaded only part of the game"
      keys Escape
      wait_for '^exit=0$'
      ! screen | grep -q 'kept in' || fail "$name: a resumed game with no new move was kept again"
      ;;
    no)
      [ ! -e "$work/state" ] || fail "$name: a game with nothing unsaved was kept"
      ! screen | grep -q 'kept' || fail "$name: the exit line speaks of a kept game"
      ;;
    fails)
      joined | grep -q "^tulka: the game could not be kept in $folder: Not a directory$" ||
        fail "$name: the exit line does not say why the game could not be kept"
      ;;
  esac
done <<'CASES'
Escape two 0 yes
C-c two 0 yes
HUP two 129 yes
HUP2 two 129 yes
TERM two 143 yes
USR1 two 138 yes
USR2 two 140 yes
PIPE two 141 yes
ALRM two 142 yes
VTALRM two 154 yes
PROF two 155 yes
XCPU two 152 yes
Escape edited 0 yes
Escape edit-only 0 yes
Escape none 0 no
Escape saved 0 no
Escape two 1 fails
CASES

# A state folder that another user made, open to all and with a link to a
# victim planted in it, is refused: nothing is written, the exit line says why
# and the status is 1; --resume refuses it too. Only root can give it away.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  rm -rf "$work/state"
  mkdir -p "$work/state/deep/tulka"
  chmod 777 "$work/state/deep/tulka"
  echo victim >"$work/state/victim"
  ln -s "$work/state/victim" "$work/state/deep/tulka/last-game.sav"
  chown -h nobody "$work/state/deep/tulka" "$work/state/deep/tulka/last-game.sav"
  start_shell xterm-256color XDG_STATE_HOME="$work/state/deep"
  run "$tulka; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  play_two_moves
  keys Escape
  wait_for '^exit='
  screen | grep -q '^exit=1$' || fail "a foreign state folder: the exit status is not 1"
  joined | grep -q "could not be kept in .*belongs to another user" || fail "a foreign state folder: no reason given"
  [ "$(cat "$work/state/victim")" = victim ] || fail "a foreign state folder: the victim file was written"
  [ "$(ls -A "$work/state/deep/tulka")" = last-game.sav ] || fail "a foreign state folder: files were written"
  run "clear; $tulka --resume; echo exit=\$?"
  wait_for '^exit=1$'
  joined | grep -q "^tulka: no kept game to resume: .*belongs to another user" ||
    fail "a foreign state folder: --resume did not refuse it"
else
  echo "the foreign state folder is not tried: only root can make a folder another user's"
fi

# With nothing kept, --resume says so and exits 1; --kept lists nothing.
start_shell xterm-256color XDG_STATE_HOME="$work/empty"
run "$tulka --resume; echo exit=\$?"
wait_for '^exit=1$'
screen | grep -q '^tulka: no game is kept$' || fail "--resume with nothing kept did not say so"
run "$tulka --kept; echo exit=\$?"
wait_for '^no game is kept$'

# Two games ended together, each in its window, are both kept; --kept lists
# them newest first and --resume FILE goes on with the older.
rm -rf "$work/state"
start_shell xterm-256color XDG_STATE_HOME="$work/state/deep"
tm new-window -d -t t -n u "env -i PATH='$PATH' HOME='$work' TERM=xterm-256color XDG_STATE_HOME='$work/state/deep' \
  bash --norc --noprofile -c '$tulka; echo exit=\$? >$work/second-exit; sleep 60'"
run "$tulka; echo exit=\$?"
wait_for 'TULKA 1\.5'
wait_until "the second game to start" eval 'tm capture-pane -p -t t:u | grep -q "TULKA 1\.5"'
tm send-keys -t t:u Right Right Right Right Enter Left Enter
play_two_moves
wait_until "the second game's move" eval 'tm capture-pane -p -t t:u | grep -Eq "^     o \. \. \. x +1 +E8"'
second=$(pgrep -x tulka -s "$(tm display -p -t t:u '#{pane_pid}')")
kill -TERM "$(game_pid)" "$second"
wait_for '^exit=143$'
wait_until "the second game to end" test -s "$work/second-exit"
[ "$(cat "$work/second-exit")" = exit=143 ] || fail "two games ended together: the second exited $(cat "$work/second-exit")"
tm capture-pane -p -t t:u | grep -q '^The game is kept' || fail "two games ended together: the second was not kept"
screen | grep -q '^The game is kept' || fail "two games ended together: the first was not kept"
[ "$(kept_files | wc -l)" = 2 ] || fail "two games ended together: kept $(kept_files | wc -l) files"
run "clear; $tulka --kept >$work/listed; echo exit=\$?"
wait_for '^exit=0$'
[ "$(wc -l <"$work/listed")" = 2 ] || fail "--kept listed: $(cat "$work/listed")"
older=$(sed -n 2p "$work/listed")
grep -q '^    1    E8    2    E2' "$older" && want=2 || want=1
run "clear; $tulka --resume '$older'; echo exit=\$?"
wait_for 'TULKA 1\.5'
wait_for "^     o \. \. \. x +$want +E"
keys Escape
wait_for '^exit=0$'
echo "PASS"
