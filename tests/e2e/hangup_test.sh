# Closing the window ends the game: by SIGHUP, or, where SIGHUP is ignored, by
# the end of input that the closed terminal gives.
source "$(dirname "$0")/lib.sh" || exit 1

for ignore_hangup in no yes; do
  start_shell xterm-256color
  if [ "$ignore_hangup" = yes ]; then run "(trap '' HUP; $tulka)"; else run "$tulka"; fi
  wait_for 'TULKA 1\.5'
  pid=$(game_pid)
  tm kill-server
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIGHUP ignored: $ignore_hangup: the game is still running after its window closed"
  fi
done
echo "PASS"
