#!/usr/bin/env bash
# Plays tulka in a real 80x25 terminal under tmux with real key names: moves by a
# player, a computer move at level 2, taking it back, an edit at move 0, and Esc
# leaving the final board above the shell prompt.
# Arguments: path of tulka (path of tulka-engine, unused). Exit 77: tmux missing.
set -u

source "$(dirname "$0")/lib.sh" || exit 1

# Prints screen row N (1-based), padded to 80 columns (capture-pane drops trailing blanks).
row() { printf '%-80s' "$(screen | sed -n "${1}p")"; }

# Prints screen row N with the cursor's brackets blanked, leaving only the glyphs.
cells() { row "$1" | tr '()' '  '; }

# Prints LENGTH characters of screen row ROW from COLUMN (1-based).
text_at() { row "$2" | cut -c "$1-$(($1 + $3 - 1))"; }

# Prints LENGTH glyph-row characters from COLUMN, brackets blanked.
cells_at() { cells "$2" | cut -c "$1-$(($1 + $3 - 1))"; }

# Waits until READER COLUMN ROW LENGTH prints TEXT; fails after the timeout.
wait_at() {
    local reader=$1 column=$2 row=$3 text=$4 what=$5 tries=0
    while [ "$($reader "$column" "$row" "${#text}")" != "$text" ]; do
        tries=$((tries + 1))
        if [ "$tries" -ge 100 ]; then
            fail "$what: expected '$text' at column $column, row $row, found '$($reader "$column" "$row" "${#text}")'"
        fi
        sleep 0.1
    done
}

# Waits for text on the screen, brackets included.
expect_text() { wait_at text_at "$@"; }

# Waits for board glyphs, whatever brackets stand between them.
expect_cells() { wait_at cells_at "$@"; }

# Board rows 2 to 10, columns 1 to 19, glyphs only.
board() { for r in 2 3 4 5 6 7 8 9 10; do cells "$r" | cut -c 1-19; done; }

start_shell tmux-256color
start_game
count_bells

# The start screen.
expect_text 33 1 'TULKA 1.5' "title"
expect_cells 1 2 '     o . . . x' "board row A at the start"
expect_text 22 10 '  0 ' "move number 0"

# O grows from A1 to B2: PgUp and Home walk the cursor from E5 to A2, Left to A1.
keys PPage
expect_text 29 11 'D5' "cursor name after PgUp"
keys Home Home Home Left
expect_text 29 11 'A1' "cursor name at A1"
keys Enter
expect_text 26 11 'A1 A1' "selection line with A1 selected"
expect_text 5 2 '(o)' "brackets around the selected piece"
keys PgDn Enter
expect_text 22 10 '  1    B2   ' "last-move field after O's grow"
expect_cells 1 3 '    . o' "B2 taken by O"

# X grows from A5 to A4.
keys Up Right Right Right Enter
expect_text 26 11 'A5 A5' "X's piece A5 selected"
keys Left Enter
expect_text 22 10 '  2    A4   ' "last-move field after X's grow"
expect_cells 1 2 '     o . . x x' "A4 taken by X"
before_computer=$(board)

# Level 2, then Space: the computer makes O's move at once.
keys 2 Space
expect_text 22 10 '  3 ' "the computer's move"
expect_text 22 1 'XXXXXXXXX' "X to move after the computer's move"

# Ctrl-Left takes it back and hands O to the user again.
keys C-Left
expect_text 22 10 '  2    A4   ' "move number after Ctrl-Left"
expect_text 22 1 'OOOOOOOOO' "O to move after Ctrl-Left"
if [ "$(board)" != "$before_computer" ]; then
    fail "the board after Ctrl-Left differs from the board before the computer's move"
fi

# Ins is refused mid-game; back at move 0 Ins and Del edit the cursor's cell (A4).
rung=$(bells)
keys IC
wait_until "the bell of the refused Ins" eval '[ "$(bells)" -gt "$rung" ]'
expect_cells 1 2 '     o . . x x' "Ins refused after the first move"
keys C-PPage
expect_text 22 10 '  0 ' "Ctrl-PgUp back to move 0"
expect_cells 1 2 '     o . . . x' "start position after Ctrl-PgUp"
keys IC
expect_cells 12 2 'o' "Ins puts an O piece on A4"
keys IC
expect_cells 12 2 'x' "Ins again turns it to X"
keys DC
expect_cells 12 2 '.' "Del empties the cell"
keys DC
expect_cells 12 2 '#' "Del on an empty cell blocks it"
expect_text 22 6 'O   3 pts   0 ins   24 mov' "O's counter line after the edit"
expect_text 22 8 'X   3 pts   0 ins   23 mov' "X loses the grow onto the blocked cell"

# F2 asks for a path; Esc at the prompt goes back to the game, which still takes keys.
keys F2
expect_text 1 12 '  Enter the pathname where to save the game' "the save prompt after F2"
keys Escape
wait_prompt_closed
keys Right
expect_text 29 11 'A5' "the cursor moves after Esc at the save prompt"

# Esc ends the game; the board stays and the shell prompt comes below row 13.
final_board=$(board)
keys Escape
expect_exit 0
if [ "$(board)" != "$final_board" ]; then
    fail "the final board is not left on the screen"
fi
prompt_row=$(screen | grep -n '^\$' | tail -1 | cut -d: -f1)
exit_row=$(screen | grep -n '^exit=' | tail -1 | cut -d: -f1)
if [ -z "$prompt_row" ] || [ "$exit_row" -lt 13 ] || [ "$prompt_row" -le 13 ]; then
    fail "shell output should start at row 13 and the prompt come below it (exit text row $exit_row, prompt row ${prompt_row:-none})"
fi
echo "PASS"
