// The board cursor, the selection rules and the settings keys.
#include <functional>
#include <string>
#include <vector>

#include "engine/moves.h"
#include "game/scripted_game.h"
#include "game/squares.h"

namespace tulka::testing {
namespace {

using Input = GameTest;

// One step of a case: bring the cursor to the cell, then press the key there.
struct Action {
    Square at;
    KeyValue key;
};

// The beeps and moves are totals for the whole case, counted from a fresh game.
struct SelectionCase {
    const char* name;
    std::vector<Action> actions;
    int beeps;
    int moves;
};

// Cancelling gives no beep and no move, so a further Enter has to show it: with A1 still selected,
// Enter on A2 would be a grow move, but after the cancel it beeps on an empty cell. In the case
// with E9, the first Enter there beeps, A1 cancels, E9 is then selected and E8 is its grow move:
// one beep, one move.
const SelectionCase kSelectionCases[] = {
    {"enter on an empty cell beeps", {{E5, kKeyEnter}}, 1, 0},
    {"enter on an opponent piece beeps", {{A5, kKeyEnter}}, 1, 0},
    {"enter on the selected piece cancels", {{A1, kKeyEnter}, {A1, kKeyEnter}, {A2, kKeyEnter}}, 1, 0},
    {"a neighbour is a grow move", {{A1, kKeyEnter}, {B2, kKeyEnter}}, 0, 1},
    {"the second ring is a jump", {{A1, kKeyEnter}, {C3, kKeyEnter}}, 0, 1},
    {"a piece as destination beeps, the selection stays",
     {{A1, kKeyEnter}, {A5, kKeyEnter}, {B2, kKeyEnter}},
     1,
     1},
    {"another own piece beeps until the selection is cancelled",
     {{A1, kKeyEnter}, {E9, kKeyEnter}, {A1, kKeyEnter}, {E9, kKeyEnter}, {E8, kKeyEnter}},
     1,
     1},
    {"three cells away beeps", {{A1, kKeyEnter}, {D1, kKeyEnter}}, 1, 0},
};

// Every case starts a fresh game, so that no selection is carried over from the case before.
TEST_F(Input, SelectionRules) {
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        startFreshGame();
        KeyScript script;
        for (const Action& action : c.actions) script.at(action.at, action.key);
        runScript();
        EXPECT_EQ(memory_console::errorBeepCount(), c.beeps);
        EXPECT_EQ(game.moveNumber, c.moves);
        EXPECT_TRUE(countersMatchBoard());
    }
}

// A grow move is recorded with kNoSquare as its from-square, though the user selected A1 to make
// it, because the piece stays where it is. A jump records both squares.
TEST_F(Input, GrowAndJumpAreRecordedAndDrawn) {
    KeyScript script;
    script.move(A1, B2);
    script.move(A5, A3);
    runScript();
    EXPECT_EQ(game.historyFrom[0], kNoSquare);
    EXPECT_EQ(game.historyTo[0], B2);
    EXPECT_EQ(game.historyFrom[1], A5);
    EXPECT_EQ(game.historyTo[1], A3);
    EXPECT_EQ(game.historyTo[2], 0);
    EXPECT_EQ(game.sideToMove, kO);
    // Column 5 starts the text, so the glyphs of A1 to A5 fall on columns 6, 8, 10, 12 and 14. A1
    // still holds its O after growing, while X's jump has emptied A5 and filled A3.
    EXPECT_EQ(memory_console::textAt(5, 2, 11), " o . x . . ");
    EXPECT_EQ(memory_console::textAt(22, 10, 12), "  2 A5-A3   ");
    // The selection line and every bracket are gone once the key is taken.
    EXPECT_EQ(memory_console::textAt(26, 11, 6), "      ");
}

// The cursor field is where the cursor must end, since a click on a cell takes it along.
struct ClickCase {
    const char* name;
    std::vector<ScreenPosition> clicks;
    int beeps;
    int moves;
    Square cursor;
};

// Glyph columns and rows: A1 (6, 2), A2 (8, 2), B2 (7, 3), C3 (8, 4), E5 (10, 6).
const ClickCase kClickCases[] = {
    {"a piece, then a neighbour: a grow move", {{6, 2}, {7, 3}}, 0, 1, B2},
    {"a piece, then the second ring: a jump", {{6, 2}, {8, 4}}, 0, 1, C3},
    {"a piece twice cancels", {{6, 2}, {6, 2}, {8, 2}}, 1, 0, A2},
    {"an empty cell beeps like Enter", {{10, 6}}, 1, 0, E5},
    {"off the board, between cells and on the panel: nothing", {{7, 2}, {1, 1}, {30, 6}, {10, 12}}, 0, 0, E5},
};

// The clicks of a case are all queued before the script runs. The last case names E5 because that
// is where a fresh game puts the cursor and none of its clicks hits a cell.
TEST_F(Input, ClicksActAsEnterOnTheCell) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        startFreshGame();
        for (const ScreenPosition click : c.clicks) memory_console::pushClick(click.column, click.row);
        runScript();
        EXPECT_EQ(memory_console::errorBeepCount(), c.beeps);
        EXPECT_EQ(game.moveNumber, c.moves);
        EXPECT_EQ(screenState.cursorSquare, c.cursor);
    }
}

struct CursorCase {
    Square start;
    KeyValue key;
    Square end;
};

// Rows are offset by half a cell, so no cell lies straight above or below another. Up goes to the
// upper right, from E1 to D1, and stays at E9, which has no such neighbour; Down goes to the lower
// left, from A1 to B1. Home, PgUp, End and PgDn are the four diagonals.
const CursorCase kCursorCases[] = {
    {A1, kKeyHome, A1}, {A1, kKeyUp, A1},   {A1, kKeyPgUp, A1}, {A1, kKeyLeft, A1},  {A1, kKeyRight, A2},
    {A1, kKeyEnd, B1},  {A1, kKeyDown, B1}, {A1, kKeyPgDn, B2}, {I9, kKeyRight, I9}, {I9, kKeyEnd, I9},
    {I9, kKeyDown, I9}, {I9, kKeyPgDn, I9}, {I9, kKeyHome, H8}, {I9, kKeyLeft, I8},  {E1, kKeyLeft, E1},
    {E1, kKeyHome, E1}, {E1, kKeyEnd, E1},  {E1, kKeyUp, D1},   {E9, kKeyRight, E9}, {E9, kKeyUp, E9},
    {E9, kKeyPgDn, E9}, {E9, kKeyHome, D8},
};

TEST_F(Input, CursorKeysStopAtTheEdgeWithoutABeep) {
    for (const CursorCase& c : kCursorCases) {
        SCOPED_TRACE(::testing::Message() << int(c.start) << " key " << c.key);
        startFreshGame();
        // The cursor is set directly, so that each case tests one key from its own cell.
        screenState.cursorSquare = c.start;
        memory_console::pushKey(c.key);
        runScript();
        EXPECT_EQ(screenState.cursorSquare, c.end);
        EXPECT_EQ(memory_console::errorBeepCount(), 0);
    }
}

TEST_F(Input, UnknownKeysBeep) {
    // '0' is not a level and 'a' has no command. Enter does have one, but it beeps here because
    // the cursor starts on E5, which is empty.
    memory_console::pushKeys({'0', 'a', 0x3E00, kKeyEnter});  // F4 has no command
    runScript();
    EXPECT_EQ(memory_console::errorBeepCount(), 4);
}

// The setting is a function and not a value, because it must be read after the keys have run and
// not when the table is built.
struct SettingCase {
    const char* name;
    std::vector<KeyValue> keys;
    std::function<int()> setting;
    int expected;
};

// Ctrl-S goes round 10, 100, 1000 and back to 1, and the sixth t turns the move time off again.
// Digits and t only change what is selected: the values of O itself stay 0 until Space hands the
// side over.
const SettingCase kSettingCases[] = {
    {"Ctrl-S once", {kKeyCtrlS}, [] { return int(settings.beepMillis); }, 10},
    {"Ctrl-S twice", {kKeyCtrlS, kKeyCtrlS}, [] { return int(settings.beepMillis); }, 100},
    {"Ctrl-S three times", {kKeyCtrlS, kKeyCtrlS, kKeyCtrlS}, [] { return int(settings.beepMillis); }, 1000},
    {"Ctrl-S four times",
     {kKeyCtrlS, kKeyCtrlS, kKeyCtrlS, kKeyCtrlS},
     [] { return int(settings.beepMillis); },
     1},
    {"Ctrl-B", {kKeyCtrlB}, [] { return int(settings.flashMoves); }, 0},
    {"Ctrl-B twice", {kKeyCtrlB, kKeyCtrlB}, [] { return int(settings.flashMoves); }, 1},
    {"a digit", {'7'}, [] { return int(settings.selectedLevel); }, 7},
    {"the last digit counts", {'9', '2'}, [] { return int(settings.selectedLevel); }, 2},
    {"a digit hands nothing to the computer", {'5'}, [] { return int(settings.computerLevel[kO]); }, 0},
    {"Ctrl-A", {kKeyCtrlA}, [] { return int(settings.showAnalysis); }, 1},
    {"Ctrl-O", {kKeyCtrlO}, [] { return int(settings.selectedVariant); }, 1},
    {"Ctrl-O then Ctrl-N", {kKeyCtrlO, kKeyCtrlN}, [] { return int(settings.selectedVariant); }, 0},
    {"t", {kKeyMoveTime}, [] { return int(settings.selectedSeconds); }, 1},
    {"t five times",
     {kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime},
     [] { return int(settings.selectedSeconds); },
     30},
    {"t six times: off again",
     {kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime},
     [] { return int(settings.selectedSeconds); },
     0},
    {"t hands nothing to the computer", {kKeyMoveTime}, [] { return int(settings.computerSeconds[kO]); }, 0},
};

TEST_F(Input, SettingsKeys) {
    for (const SettingCase& c : kSettingCases) {
        SCOPED_TRACE(c.name);
        // The expected values count from the default settings, so no case may see the keys of
        // another. With 10 ms left over, a single Ctrl-S would give 100.
        runKeysFromStart(c.keys);
        EXPECT_EQ(c.setting(), c.expected);
        EXPECT_EQ(memory_console::errorBeepCount(), 0);
        EXPECT_EQ(game.moveNumber, 0);
    }
}

// Blinking spends time on the console's clock, so a clock still at 0 after a move shows that
// nothing blinked.
TEST_F(Input, NoFlashingAfterCtrlB) {
    KeyScript script;
    script.press({kKeyCtrlB});
    script.move(A1, B2);
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(memory_console::clockMillis(), 0u);
}

}  // namespace
}  // namespace tulka::testing
