# The hint key h names and marks the move the computer would play, the one that
# tulka-engine think finds for the same position, level and variant, and plays
# nothing: the recorded line saved afterwards is the one loaded, the sides stay
# the user's, and the marks go at the next key.
source "$(dirname "$0")/lib.sh" || exit 1
engine=$(realpath "$2")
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

# A game of 46 moves with enclosed pieces, where the two variants choose different moves.
late=$(mktemp)
trap 'tm kill-server 2>/dev/null; sleep 0.2; rm -rf "$work" "$late"' EXIT
printf '%s\r\n' '; enclosed pieces' '' \
  '    1    B2    2    B5    3 B2-B4    4 A5-C5    5 A1-B3    6    C4    7    H5    8    C3' \
  '    9    G5   10    C2   11    F4   12 E1-F3   13    G4   14 C2-E3   15 G4-E4   16    G4' \
  '   17    F5   18    D3   19 F5-D4   20 F3-F5   21 D3-F3   22    D3   23 C4-E5   24    D5' \
  '   25 E4-C4   26    E4   27 G4-G6   28    G4   29    H6   30 G4-I6   31    G4   32    F6' \
  '   33    E6   34 B5-D6   35 E5-E7   36 F5-F7   37 G5-E5   38    F5   39    G5   40    H4' \
  '   41    G7   42 I6-H7   43    G3   44 C5-A3   45 F6-H8   46 H6-F6' >"$late"

# The saved game loaded (none: the start), the level, and the variant keys.
while read -r fixture level variant; do
  name="$fixture at level $level, variant $variant"
  start_shell xterm-256color
  file=
  case $fixture in
    none) ;;
    late) file=$late ;;
    *) file="$fixtures/$fixture" ;;
  esac
  run "$tulka $file; echo exit=\$?"
  wait_for 'TULKA 1\.5'
  variant_key=C-n
  [ "$variant" = 1 ] && variant_key=C-o
  keys "$level" "$variant_key" h
  wait_for 'Hint: '
  expected=$("$engine" think "$level" --variant "$variant" $file | sed -n 's/^move \([^ ]*\) .*/\1/p')
  [ -n "$expected" ] || fail "$name: tulka-engine found no move"
  shown=$(screen | sed -n 's/.*Hint: \([A-I1-9-]*\) *$/\1/p')
  [ "$shown" = "$expected" ] || fail "$name: the hint is '$shown', tulka-engine think plays '$expected'"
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
middle.sav 2 0
middle.sav 3 0
late 2 0
late 2 1
none 2 1
CASES
echo "PASS"
