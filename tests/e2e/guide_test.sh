# The free space of the screen in a real terminal: the settings block following
# each settings key, the thinking line during a level-8 think, the key legend
# shown and hidden by F1 and '?', and the same keys in --help and the manual page.
e2e_limit=240  # a sanitizer build may take three minutes for its level-9 move
source "$(dirname "$0")/lib.sh" || exit 1
long_think=$(realpath "$(dirname "$0")/../fixtures/long_think.sav")

# Waits up to ten seconds for no line of the screen to match an extended regex.
screen_lacks() { ! screen_has "$1"; }
wait_gone() { succeeds_soon screen_lacks "$1" || fail "timed out waiting for /$1/ to go"; }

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
  wait_for '^Keys \(F1 or \? hides them\)\. Game over\? n for a new game, or Ctrl-PgUp/F5:$'
  wait_for ' Enter or click +select, move, cancel$'
  keys Right  # other keys work while the legend shows
  wait_for '^ +E6$'
  keys Left "$key"
  wait_gone '^Keys '
  wait_gone 'select, move, cancel'
done

# The keys --help lists (cut from its fixed key column), the manual page's KEYS
# entries and the legend's entries in reading order are the same, but for the
# legend toggle, which the legend's title names, the key that takes a side back
# during a think, which the block names when it happens, and the keys of a partner
# game, which its notices name.
help_keys=$("$tulka" --help | sed -n '/^Keys:$/,$p' | grep '^  [^ ]' | cut -c3-24 | sed 's/ *$//')
man_keys=$(awk '/^\.SH/ { keys = ($2 == "KEYS") } keys && previous == ".TP" && /^\.B / { print substr($0, 4) }
                { previous = $0 }' "$(dirname "$tulka")/tulka.6" | sed 's/\\-/-/g')
[ -n "$help_keys" ] && [ "$help_keys" = "$man_keys" ] ||
  fail "--help and the manual page list different keys: $(diff <(echo "$help_keys") <(echo "$man_keys"))"
keys F1
wait_for '^Keys \(F1 or \? hides them\)\. Game over\? n for a new game, or Ctrl-PgUp/F5:$'
legend=$(screen | sed -n '14,24p')
slot=0
while read -r key; do
  [ "$key" = "F1 / ?" ] || [ "$key" = "any key" ] || [ "$key" = "y / n, partner game" ] && continue
  text=$(sed -n "$((slot / 2 + 1))p" <<<"$legend" | cut -c$((slot % 2 * 40 + 1))-$((slot % 2 * 40 + 40)))
  [[ "$text" == "$key "* ]] || fail "legend entry $((slot + 1)) is '$text', --help has '$key' there"
  slot=$((slot + 1))
done <<<"$help_keys"
[ $((slot % 2)) = 0 ] || [ -z "$(sed -n "$((slot / 2 + 1))p" <<<"$legend" | cut -c41- | tr -d ' ')" ] ||
  fail "the legend has a key more than --help"
keys F1
wait_gone '^Keys '

# A level-9 think of a crowded middle game shows its depth and time, and the
# line goes with the computer's move; X's think, stopped by a key, takes it away too.
keys F3
wait_for 'Enter the pathname'
keys -l "$long_think"
keys Enter
wait_for ' 76    B5 '
keys 9 Space
wait_for ' [OX]: computer, level 9$'
wait_for 'Thinking: depth [1-9], [0-9]+ s$'
# A sanitizer build thinks for far longer than ten seconds: give the move three minutes.
for ((i = 0; i < 1800; i++)); do
  screen | grep -q ' 77 C4-C6 +[0-9]' && break
  sleep 0.1
done
wait_for ' 77 C4-C6 \+[0-9]'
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
