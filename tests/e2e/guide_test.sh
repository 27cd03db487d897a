# The free space of the screen in a real terminal: the settings block following
# each settings key, the thinking line during a level-8 think, and the key
# legend shown and hidden by F1 and '?'.
source "$(dirname "$0")/lib.sh" || exit 1
crowded=$(realpath "$(dirname "$0")/../fixtures/crowded_middle.sav")

# Waits up to ten seconds for no line of the screen to match an extended regex.
wait_gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    screen | grep -Eq -- "$1" || return 0
    sleep 0.1
  done
  fail "timed out waiting for /$1/ to go"
}

start_shell
start_game
wait_for ' O: you$'
wait_for ' F1 keys$'

# Key, then the line of the block that must show.
while read -r key line; do
  keys "$key"
  wait_for " $line\$"
done <<'CASES'
5 Space hands level 5
C-o Evaluation variant 1
C-n Evaluation variant 0
C-b Blink moves: off
C-b Blink moves: on
C-s Tone: 10 ms
C-s Tone: 100 ms
C-a Analysis line: on
C-a Analysis line: off
CASES

for key in F1 '?'; do
  keys "$key"
  wait_for '^Keys \(F1 or \? hides them\):$'
  wait_for ' Enter +select, move, cancel$'
  keys Right  # other keys work while the legend shows
  wait_for '^ +E6$'
  keys Left "$key"
  wait_gone '^Keys '
  wait_gone 'select, move, cancel'
done

# A level-9 think of a crowded middle game, long enough to be seen, shows its depth
# and time, and the line goes with the computer's move; X's think, stopped by a key,
# takes it away too.
keys F3
wait_for 'Enter the pathname'
keys -l "$crowded"
keys Enter
wait_for ' 54 +C5'
keys 9 Space
wait_for ' [OX]: computer, level 9$'
wait_for 'Thinking: depth [1-9], [0-9]+ s$'
# A sanitizer build thinks for far longer than ten seconds: give the move three minutes.
for ((i = 0; i < 1800; i++)); do
  screen | grep -Eq ' 55 +D8 \+[0-9]' && break
  sleep 0.1
done
wait_for ' 55 +D8 \+[0-9]'
wait_gone 'Thinking'
keys 9 Space  # X's think, stopped by the next key at once
wait_for ' X: computer, level 9$'
keys Right
wait_for ' X: you$'
wait_gone 'Thinking'

keys Escape
expect_exit 0
screen | head -10 | grep -Eq ' (O|X): you$|F1 keys$' && fail "the settings block stayed after the game"
echo "PASS"
