# Closing the window ends the game: by SIGHUP, or, where SIGHUP is ignored, by
# the end of input that the closed terminal gives, also while the computer plays
# both sides and never waits for a key; a game with moves made is kept.
source "$(dirname "$0")/lib.sh" || exit 1

# In the sanitizer build the leak check at exit stops the process with SIGSTOP,
# which the SIGCONT of the closing terminal can cancel, hanging the check: the
# test runs the game without it.
# Whether SIGHUP is ignored, and who plays: people, or the computer on both sides.
kept_games() { cat "$work"/.local/state/tulka/game-*.sav 2>/dev/null; }
while read -r ignore_hangup players; do
  rm -rf "$work/.local"
  start_shell xterm-256color ASAN_OPTIONS=detect_leaks=0
  if [ "$ignore_hangup" = yes ]; then run "(trap '' HUP; $tulka)"; else run "$tulka"; fi
  wait_for 'TULKA 1\.5'
  if [ "$players" = computer ]; then
    keys 1 Space  # O at level 1 moves at once; then X at level 9, thinking long
    wait_for '^     o . . . x         1 '
    keys 9 Space
    wait_thinking
  fi
  pid=$(game_pid)
  tm kill-server
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIGHUP ignored: $ignore_hangup, $players playing: the game is still running after its window closed"
  fi
  if [ "$players" = computer ]; then
    kept_games | grep -q '^    1 ' || fail "SIGHUP ignored: $ignore_hangup: the game's moves were not kept"
  else
    [ -z "$(kept_games)" ] || fail "SIGHUP ignored: $ignore_hangup: a game without moves was kept"
  fi
done <<'CASES'
no people
yes people
yes computer
CASES
echo "PASS"
