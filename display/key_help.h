// The one description of the game's keys, from which the legend below the board,
// `tulka --help` and the manual page's KEYS section are all made.
#pragma once

namespace tulka {

// One row of kKeyHelp. The pointers refer to string literals, so the table is constexpr and
// legend.cpp checks its layout at compile time; no entry owns or frees anything. The legend fills
// its two columns row by row in table order: the first entry goes left, the second right, the
// third left again. Its height is used up: 14 entries with a brief take 7 rows, and with the 4
// notes that makes 11, just what rows 14 to 24 hold. A fifteenth such entry would need an eighth
// row and stop the build at the static_assert, unless a note goes.
struct KeyHelp {
    // The legend pads this text to 16 columns, or to its own length plus one blank when it is
    // longer, so long keys take room from the brief. "Ctrl-Left/Right F6/F7" has 21 characters, so
    // its brief starts at offset 22 of the 40-column entry and may have at most 17. The length is
    // counted in bytes, which matches the columns for plain ASCII only. It must not be null where
    // brief is set, since a string_view is built from it.
    const char* keys;    // the keys, as every form of the help names them
    // Text offset plus length must stay below 40, so that a blank parts the entry from the next
    // column: after keys of up to 15 characters, 23 fit. A longer text fails legendFits and with
    // it the build. An entry with nullptr is passed over before the legend counts it, so it leaves
    // no gap and uses up no place in a short window: with 16 rows there are 3 below the title,
    // room for 6 entries, and the sixth is "h / v" although "any key" stands before it. An empty
    // string would still be counted and take a place.
    const char* brief;   // the legend's text; nullptr: the legend leaves the keys out (its title
                         // names F1 and ?; the block says when a key took a side back)
    const char* detail;  // the text of --help and of the manual page
};

// The keys, the most needed first: a short window's legend shows the first ones.
inline constexpr KeyHelp kKeyHelp[] = {
    {"Cursor keys", "move the board cursor",
     "move the board cursor; the keypad's 7 9 4 6 1 3 point the six ways; at the edge nothing happens"},
    {"Enter or click", "select, move, cancel",
     "on one of your pieces: select it; on the selected piece: cancel; on an empty cell next to it: grow "
     "there; two cells away: jump there; anything else beeps. The selected piece shows on grey, the cells "
     "it can grow to on green and those it can jump to on cyan; the last move's cells show on brown until "
     "the next move. A left click on a cell, where the terminal reports the mouse, moves the cursor there "
     "and presses Enter"},
    {"Home, Up/PgUp", "up-left, up-right", "move the cursor up-left / up-right"},
    {"End/Down, PgDn", "down-left, down-right", "move the cursor down-left / down-right"},
    {"1 to 9, t, Space", "level, time, it plays",
     "select the computer's level (the plies it searches) / select a time per move instead of the level: "
     "off, 1, 2, 5, 10, 30 s, then off again; the computer then searches as deep as the time allows (up to "
     "20 plies), each depth whole or not at all, and begins no depth it cannot finish in the time left / "
     "the computer plays the side to move at that level or time and the selected variant (not once the "
     "game is over)"},
    {"any key", nullptr,
     "while the computer thinks: take its side back (beeps); the block says so, and Space hands it back"},
    {"h / v", "hint / names, analysis",
     "the hint: think as the computer would for the side to move, at the selected level and variant, and "
     "show the move it finds without playing it: its cells marked on the board and named in the block "
     "until the next key; any key during the think stops it / show or hide, below the board while the "
     "legend is hidden, the map of the cells' names and the last think's move and score for each depth, in "
     "pieces for the side that thought (a wider or taller window shows them in its extra room in any case)"},
    {"Ctrl-N / Ctrl-O", "evaluation variant 0/1", "select evaluation variant 0 / 1 for the next Space"},
    {"Ctrl-A / Ctrl-B", "analysis line, blinking",
     "show or hide the analysis line on row 12 / blink moves on or off"},
    {"Ctrl-S / c", "tone x10 / own colours",
     "the tone after a computer move (a pause after it where no tone sounds): 1, 10, 100, 1000 ms, then 1 "
     "again / show the text in the terminal's own background and colour, or in light grey on black again; "
     "O and X keep their colours (--terminal-colours starts with it)"},
    {"Ins / Del", "edit a cell at move 0",
     "before the first move only: add an O piece, or flip a piece to the other side / remove a piece, or "
     "block or unblock an empty cell"},
    {"n / F2 / F3", "new / save / load game",
     "start a new game from the start position / save the game: asks for a path name, then a comment line "
     "/ load a saved game and replay it over the position before the first move. A path name may start "
     "with ~/ for the home folder. Before n or F3 replaces a game with moves not saved, the game is kept "
     "as Esc keeps it (tulka --resume goes back to it) and the block says so; where it cannot be kept, "
     "the block says why and the same key pressed again replaces it"},
    {"Ctrl-Left/Right F6/F7", "back / forward",
     "Ctrl-Left or F6 takes one move back, Ctrl-Right or F7 makes it again; a pass goes with the move "
     "before it"},
    {"Ctrl-PgUp/PgDn F5/F8", "to start / to end",
     "Ctrl-PgUp or F5 goes back to the start, Ctrl-PgDn or F8 forward to the end of the recorded moves. F5 "
     "to F8 work on every terminal, also where the Ctrl forms do not exist, such as the Linux console"},
    {"Esc/Ctrl-C, Ctrl-Z", "end / suspend",
     "end the game; the final board stays on the screen, and a game with moves not saved is kept for "
     "tulka --resume / Ctrl-Z: suspend to the shell; fg brings the game back as it was"},
    {"F1 / ?", nullptr, "show or hide the key legend below the board"},
    {"y / n, partner game", nullptr,
     "with a partner on another terminal (tulka --host, --join): Enter and clicks move only your side on "
     "your turn, and h gives the hint then; Ctrl-Left or F6 asks the partner to take the last move back, "
     "which the partner grants with y or refuses with n; F2 saves on either side and tells the other; n, "
     "F3, Ins, Del, Space and the other history keys are refused with a notice, so that both boards stay "
     "one; Esc ends the game on both sides, and each keeps it"},
};

// What the legend says below the keys: the rules and what the panel's figures mean.
inline constexpr const char* kLegendNotes[] = {
    "Grow a piece next to yours or jump one two cells away; foes next to it flip.",
    "pts pieces, ins pieces with no empty neighbour, mov moves the side could make.",
    "Cells: letters A to I down the rows, digits 1 to 9 to the right: A1 top left.",
    "Analysis line: O's score now, then each depth's move and score (hex, 8000 even)",
};

}  // namespace tulka
