# The hint key h names and marks the move the computer would play, the one the
# reference search finds for the same position, level and variant, and plays
# nothing: the recorded line saved afterwards is the one loaded, the sides stay
# the user's, and the marks go at the next key.
source "$(dirname "$0")/lib.sh" || exit 1
fixtures=$(realpath "$(dirname "$0")/../fixtures")

# Prints screen row N (1-based), padded to 80 columns.
row() { printf '%-80s' "$(screen | sed -n "${1}p")"; }

# Prints the screen column and row of a square's glyph: rows A to I from row 2,
# each further letter a column left, each further digit two columns right.
glyph_position() {
  local r=$(($(printf '%d' "'${1:0:1}") - 65)) c=$((${1:1:1} - 1))
  echo "$((2 * c - r + 6)) $((r + 2))"
}

# Fails unless the cell of the square shows the hint's yellow brackets.
expect_marked() {
  read -r column line < <(glyph_position "$1")
  local cell
  cell=$(row "$line" | cut -c "$((column - 1))-$((column + 1))")
  [[ $cell == \[?\] ]] || fail "$name: $1 is not marked, its cell shows '$cell'"
  colours | sed -n "${line}p" | grep -q $'\e\[93m\[' || fail "$name: the marks are not yellow"
}

# The saved game loaded (none: the start), the level, the variant key's variant,
# and the move the reference search plays there. late.sav has enclosed pieces and
# more than 30 on the board, where the two variants choose different moves.
while read -r fixture level variant expected; do
  name="$fixture at level $level, variant $variant"
  start_shell xterm-256color
  file=
  [ "$fixture" = none ] || file="$fixtures/$fixture"
  run "$tulka $file; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  variant_key=C-n
  [ "$variant" = 1 ] && variant_key=C-o
  keys "$level" "$variant_key" h
  wait_for 'Hint: '
  shown=$(screen | sed -n 's/.*Hint: \([A-I1-9-]*\) *$/\1/p')
  [ "$shown" = "$expected" ] || fail "$name: the hint is '$shown', the reference search plays '$expected'"
  expect_marked "${expected: -2}"
  [ "${#expected}" = 2 ] || expect_marked "${expected:0:2}"
  screen | grep -q 'O: you' && screen | grep -q 'X: you' || fail "$name: a side was handed to the computer"

  keys F2  # the next key takes the hint away; the save shows the recorded line
  wait_for '^  Enter the pathname where to save the game'
  ! screen | grep -q 'Hint: ' || fail "$name: the hint's name outlived the next key"
  ! screen | sed -n 2,10p | grep -q '\[' || fail "$name: the hint's marks outlived the next key"
  run "$work/after.sav"
  wait_for '^  Enter a comment line for the game'
  run "after"
  wait_for 'Game saved$'
  if [ -z "$file" ]; then
    [ "$(tail -n +2 "$work/after.sav")" = $'\r' ] || fail "$name: the hint made a move"
  else  # the same entries, two a line as the game writes them
    [ "$(tail -n +3 "$work/after.sav" | tr -d '\r\n')" = "$(tail -n +3 "$file" | tr -d '\r\n')" ] ||
      fail "$name: the recorded line changed"
  fi
  keys Escape
  wait_for '^exit=0$'
done <<'CASES'
middle.sav 2 0 A1-C1
middle.sav 3 0 G5-F3
late.sav 2 0 C5
late.sav 2 1 H6
none 2 1 B2
CASES
echo "PASS"
