# Limits the system sets do not end the game: a save past the file size limit
# is FILE ERROR, with no file left behind, and the game goes on.
source "$(dirname "$0")/lib.sh" || exit 1

start_shell xterm-256color
# A saved game of 400 moves, over 4 KiB, in which each side shuttles a piece.
shuttle=(A1-A3 I9-I7 A3-A1 I7-I9)
{
  printf '; long\r\n\r\n'
  for ((n = 1; n <= 400; n += 2)); do
    printf '%5d %s%5d %s\r\n' "$n" "${shuttle[(n - 1) % 4]}" $((n + 1)) "${shuttle[n % 4]}"
  done
} >"$work/long.sav"
mkdir "$work/saves"
run "(ulimit -f 4; stty -g >$work/before; $tulka $work/long.sav; echo exit=\$?; stty -g >$work/after)"
wait_for 'TULKA 1\.5'
wait_for '400 I7-I9'
keys F2
wait_for '^  Enter the pathname where to save the game'
run "$work/saves/game.sav"
wait_for '^  Enter a comment line for the game'
keys Enter
wait_for '^FILE ERROR'
[ -z "$(ls -A "$work/saves")" ] || fail "the failed save left $(ls -A "$work/saves")"
keys Escape
expect_exit 0
echo "PASS"
