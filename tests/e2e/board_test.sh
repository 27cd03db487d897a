# The board as a newcomer reads it, on a real terminal: rows 1 to 12 of an 80x24
# window as the game has always drawn them, the marks behind the cells, the new
# game key and the keeping of unsaved moves, the block's note when a side goes
# back to the players, a 120x40 window's views against tulka-engine's own think,
# the terminal's own colours, and the typed paths.
source "$(dirname "$0")/lib.sh" || exit 1
engine=$(realpath "$2")
rows_file=$(realpath "$(dirname "$0")")/board_rows.txt

# Prints rows 1 to 12 after each step of a fixed session in an 80x24 window: the
# start, a piece selected, a grow, the computer's answer, the hint, the legend,
# and a save prompt given up. TULKA_RECORD_ROWS=1 writes them to board_rows.txt,
# as they were recorded from the game before the marks were added.
board_rows() {
  start_shell xterm-256color
  tm resize-window -t t -x 80 -y 24
  start_game
  local step
  for step in "" "Right Right Right Right Enter" "Left Enter" "1 Space" "h" "F1" "F2 Escape"; do
    # shellcheck disable=SC2086  # the keys are words
    [ -z "$step" ] || keys $step
    sleep 1
    echo "--- after: ${step:-the start}"
    screen | head -12
  done
  keys Escape
  expect_exit 0
}
if [ -n "$TULKA_RECORD_ROWS" ]; then
  board_rows >"$rows_file"
  exit 0
fi
[ "$(board_rows)" = "$(cat "$rows_file")" ] || {
  diff <(board_rows) "$rows_file"
  fail "rows 1 to 12 at 80x24 differ from the recorded ones"
}

# Prints the SGR codes in front of a square's glyph, as a capture with colours shows them.
glyph_codes() {
  local r=$(($(printf '%d' "'${1:0:1}") - 65)) c=$((${1:1:1} - 1))
  colours | sed -n "$((r + 2))p" | perl -ne '
    my ($n, $col, $codes) = (0, '"$((2 * c - r + 6))"', "");
    while (/\G(\e\[[0-9;]*m)|\G(.)/gs) {
      if (defined $1) { $codes .= $1; next }
      $n++;
      if ($n == $col) { print $codes; exit }
      $codes = "" }'
}

# Returns whether the square's glyph stands on the background of the SGR code 4N:
# 7 grey, 2 green, 6 cyan, 3 brown.
has_background() { glyph_codes "$1" | grep -q "\[4$2m"; }
expect_background() {
  has_background "$1" "$2" || fail "$1 is not on background $2: $(glyph_codes "$1" | cat -v)"
}

# --- The marks: the selected piece on grey, its grow targets on green and jump
# targets on cyan; after the move its cells on brown until the next move.
start_shell xterm-256color
start_game
keys Right Right Right Right Enter
wait_until "the selection" has_background E9 7
expect_background E8 2
expect_background D8 2
expect_background E7 6
expect_background G9 6
! has_background E5 6 && ! has_background E5 2 || fail "E5, three cells away, is marked"
keys Left Left Enter
wait_until "the last move's marks" has_background E7 3
expect_background E9 3
! has_background E8 2 || fail "a grow target stays marked after the move"

# --- The block's note when a key takes the computer's side back.
keys 9 Space a
wait_for 'X: you - Space hands it back'
keys 1 Space
wait_for '^     o \. \. \. x         2 '

# --- n keeps the game with its unsaved moves, says so, and starts again.
keys n
wait_for 'Old game kept: tulka --resume'
wait_for '^     o \. \. \. x '
grep -q '    1 E9-E7    2 ' "$work"/.local/state/tulka/game-*.sav || fail "the kept game lacks its moves"
screen | sed -n 10p | grep -q '^     o \. \. \. x         0  ' || fail "the new game is not at move 0"

# --- Typed paths: ~/ is the home folder; an empty name is refused and row 12 clears at the next move.
keys F2 '~/x.sav' Enter 'a comment' Enter
wait_for 'Game saved'
[ -f "$work/x.sav" ] || fail "~/x.sav is not in the home folder"
keys F3 Enter
wait_for '^FILE ERROR'
wait_for 'no file name'
keys Right Right Enter Left Enter
wait_until "row 12 to clear" eval '[ -z "$(screen | sed -n 12p | tr -d " ")" ]'
keys Escape
expect_exit 0

# --- 120x40: the names, the analysis of the computer's think and the numbered moves,
# with rows 1 to 12 as at 80 columns; the analysis agrees with tulka-engine's think.
# The window grows while the game runs: the next key brings the views.
start_shell xterm-256color
start_game
screen | grep -q 'E1  E2' && fail "names show in an 80-column window"
tm resize-window -t t -x 120 -y 40
# A key that comes before the game has seen the new size draws nothing new: keep moving.
names_after_a_key() {
  keys Right Left
  sleep 0.3
  screen | grep -q 'E1  E2  E3  E4  E5  E6  E7  E8  E9$'
}
wait_until "the names after a key" names_after_a_key
[ "$(screen | sed -n 6p | cut -c82-)" = "E1  E2  E3  E4  E5  E6  E7  E8  E9" ] || fail "row E's names are not at column 82"
screen | sed -n 2p | grep -q ' A1  A2  A3  A4  A5$' || fail "no names beside row A"
keys 3 Space
wait_for 'Moves \(1 made\):'
expected=$("$engine" think 3 --fast --iterations | while read -r word depth _ move _ score _; do
  [ "$word" = iteration ] || continue
  awk -v d="$depth" -v m="$move" -v s=$((16#$score)) 'BEGIN { printf "%5d  %-5s  %+.2f\n", d, m, (s - 32768) / 256 }'
done)
shown=$(screen | sed -n '14,22p' | cut -c 82- | sed 's/ *$//' | grep .)
[ "$shown" = "$expected" ] || fail "the analysis differs from the engine's: $(diff <(echo "$shown") <(echo "$expected") | tr "\n" " ")"
screen | sed -n 12p | grep -q 'Analysis, in pieces for O:' || fail "no analysis title"
move=$("$engine" think 3 --fast | awk '{print $2}')
screen | sed -n 25p | grep -Eq "^ {81} +1 +$move" || fail "the move list does not show move 1 $move"
keys Escape
expect_exit 0

# --- The terminal's own colours: plain text in the default colour, O and X in theirs.
# How the game starts, the SGR code of its plain text, and whether a black background is written.
while read -r how expected_text black; do
  start_shell xterm-256color
  case $how in
    option) run "(stty -g >$work/before; $tulka --terminal-colours; echo exit=\$?; stty -g >$work/after)" ;;
    key) start_game; keys c ;;
    none) start_game ;;
  esac
  wait_for 'TULKA 1\.5'
  [ "$how" = none ] || wait_for 'Blink: on, own colours'
  row=$(colours | sed -n 6p)
  grep -q $'\e\[91mo' <<<"$row" && grep -q $'\e\[94mx' <<<"$row" || fail "$how: O and X lost their colours"
  grep -q "$expected_text" <<<"$(colours | sed -n 6p | cut -c1-400)" || fail "$how: the counter text is not in $expected_text"
  if colours | grep -q $'\e\[40m'; then
    [ "$black" = yes ] || fail "$how: a black background is written"
  else
    [ "$black" = no ] || fail "$how: no black background is written"
  fi
  keys Escape
  expect_exit 0
done <<'CASES'
none \[37m yes
option \[39m no
key \[39m no
CASES

# --- Small things: --help calls h the hint; with the bell off the tone is a pause.
"$tulka" --help | grep -Eq '^  h / v +the hint' || fail "--help does not call h the hint"
start_shell xterm-256color
run "(stty -g >$work/before; $tulka --no-bell; echo exit=\$?; stty -g >$work/after)"
wait_for 'Pause after move 1 ms'
keys Escape
expect_exit 0
echo "PASS"
