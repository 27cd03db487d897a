#!/usr/bin/env bash
# The real terminal shows the cells the in-memory console holds for the same calls:
# every character of the 25 rows, the cursor, and the colours of a few cells.
# Usage: same_cells_test.sh TERMINAL_SAMPLE MEMORY_SAMPLE
source "$(dirname "$0")/../e2e/lib.sh" "$1" || exit 1
memory_sample=$2

expected=$("$memory_sample")
expected_rows=$(head -25 <<<"$expected" | sed 's/ *$//')
read -r column row < <(tail -1 <<<"$expected")

start_shell xterm-256color
run "$tulka; echo sample=\$?"
wait_for '^ +42 end +[|]'
[ "$(screen | sed 's/ *$//')" = "$expected_rows" ] ||
  fail "the terminal's rows differ from the in-memory screen's: $(diff <(echo "$expected_rows") <(screen | sed 's/ *$//'))"
[ "$(cursor)" = "$((column - 1)) $((row - 1))" ] || fail "the cursor is at $(cursor), not at $column $row"
# Light red, light blue, dark grey and yellow as a 256-colour xterm writes them.
colours | sed -n 6p | grep -q $'\e\\[91mo\e\\[94mx\e\\[90m\\.\e\\[93m!' || fail "the colours of row 6 differ"
keys Enter
wait_for 'sample=0'
