// The free space of the screen: the settings block, the thinking line, the key
// legend, and what the game leaves behind when it ends.
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/think.h"
#include "game/scripted_game.h"
#include "game/think_view.h"
#include "support/fixture_games.h"

namespace tulka::testing {
namespace {

using Guide = GameTest;

std::string settingsRow(int row) { return memory_console::textAt(57, row, 24); }

std::string padded(const std::string& text, std::size_t width) {
    std::string shown = text;
    shown.resize(width, ' ');
    return shown;
}

TEST_F(Guide, SettingsBlockShowsTheStartValues) {
    runScript();
    const char* expected[] = {"O: you",
                              "X: you",
                              "",
                              "",
                              "Space hands level 1",
                              "Evaluation variant 0",
                              "Blink moves: on",
                              "Tone: 1 ms",
                              "Analysis line: off",
                              "F1 keys"};
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(settingsRow(row), padded(expected[row - 1], 24)) << row;
    EXPECT_EQ(memory_console::colourAt(57, 1), kLightRed);
    EXPECT_EQ(memory_console::colourAt(57, 2), kLightBlue);
}

struct SettingLine {
    const char* name;
    std::vector<KeyValue> keys;
    int row;
    const char* shown;
};

const SettingLine kSettingLines[] = {
    {"a digit", {'7'}, 5, "Space hands level 7"},
    {"Ctrl-O", {kKeyCtrlO}, 6, "Evaluation variant 1"},
    {"Ctrl-O, Ctrl-N", {kKeyCtrlO, kKeyCtrlN}, 6, "Evaluation variant 0"},
    {"Ctrl-B", {kKeyCtrlB}, 7, "Blink moves: off"},
    {"Ctrl-S", {kKeyCtrlS, kKeyCtrlS, kKeyCtrlS}, 8, "Tone: 1000 ms"},
    {"Ctrl-A", {kKeyCtrlA}, 9, "Analysis line: on"},
    {"Space", {'2', kKeySpace}, 1, "O: computer, level 2"},
    {"Space, then a history key", {'2', kKeySpace, kKeyCtrlLeft}, 1, "O: you"},
    {"t three times", {kKeyMoveTime, kKeyMoveTime, kKeyMoveTime}, 5, "Space hands 5 s a move"},
    {"t, then a digit: the time still goes", {kKeyMoveTime, '7'}, 5, "Space hands 1 s a move"},
    {"t, Space", {kKeyMoveTime, kKeySpace}, 1, "O: computer, 1 s"},
};

TEST_F(Guide, EachSettingsKeyShowsAtOnce) {
    for (const SettingLine& line : kSettingLines) {
        SCOPED_TRACE(line.name);
        runKeysFromStart(line.keys);
        EXPECT_EQ(settingsRow(line.row), padded(line.shown, 24));
    }
}

// The hint at the start, level 1: B2, as the start position's fixture has it.
TEST_F(Guide, HintNamesAndMarksTheMoveUntilTheNextKey) {
    memory_console::pushKeys({kKeyCtrlO, 'h'});
    EXPECT_THROW(mainLoop(), std::logic_error);  // the keys run out: the screen as the next key is awaited
    EXPECT_EQ(settingsRow(10), padded("Hint: B2", 24));
    EXPECT_EQ(memory_console::colourAt(57, 10), kYellow);
    EXPECT_EQ(memory_console::textAt(6, 3, 3), "[.]");  // B2's cell
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(game.historyTo[0], 0);
    EXPECT_EQ(settings.computerLevel[kO], 0);
    EXPECT_EQ(settings.computerVariant[kO], 0);
    EXPECT_EQ(settingsRow(3), std::string(24, ' '));  // the thinking line is gone
    memory_console::pushKey(kKeyRight);
    runScript();
    EXPECT_EQ(settingsRow(10), padded("F1 keys", 24));
    EXPECT_EQ(memory_console::textAt(6, 3, 3), " . ");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

// The hint thinks with the variant the keys chose: late.sav has more than 30
// pieces, where the variants choose different moves (the reference search's at
// level 2), whatever the side to move was handed before.
TEST_F(Guide, HintTakesTheChosenVariant) {
    const struct {
        KeyValue variantKey;
        const char* shown;
    } cases[] = {{kKeyCtrlN, "Hint: C5"}, {kKeyCtrlO, "Hint: H6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        replayFixture("late.sav");
        settings.computerVariant[game.sideToMove] = c.variantKey == kKeyCtrlN ? 1 : 0;
        drawScreen();
        memory_console::pushKeys({'2', c.variantKey, 'h'});
        EXPECT_THROW(mainLoop(), std::logic_error);
        EXPECT_EQ(settingsRow(10), padded(c.shown, 24));
    }
}

// A key waiting stops the hint's think as it takes a side back from the computer:
// taken and dropped, with nothing shown.
TEST_F(Guide, KeyDuringTheHintStopsIt) {
    memory_console::pushKeys({'5', 'h', 'z'});
    runScript();
    EXPECT_EQ(settingsRow(10), padded("F1 keys", 24));
    EXPECT_LT(thinkState.iterationCount, 5);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);  // 'z' alone would beep
    EXPECT_EQ(game.moveNumber, 0);
}

// The bell after a computer move, and the block's line for it.
TEST_F(Guide, NoBellAfterComputerMovesWhenTurnedOff) {
    for (const std::uint8_t bell : {1, 0}) {
        SCOPED_TRACE(bell);
        startFreshGame();
        settings.bellAfterMoves = bell;
        memory_console::pushKeys({'1', kKeySpace});
        runScript();
        ASSERT_EQ(game.moveNumber, 1);
        int bells = 0;
        for (const auto& tone : memory_console::tones()) bells += tone.hertz == 880;
        EXPECT_EQ(bells, bell);
        EXPECT_EQ(settingsRow(8), padded(bell ? "Tone: 1 ms" : "Pause after move 1 ms", 24));
    }
}

TEST_F(Guide, ThinkingLineFollowsTheVirtualClock) {
    const std::string blank(24, ' ');
    delayMillis(5000);  // the seconds count from the think's start, not the clock's
    ThinkView view;
    view.iterationStarted(1);
    delayMillis(100);
    view.stopWanted();
    EXPECT_EQ(settingsRow(3), blank);  // too soon to say anything
    view.iterationStarted(5);
    delayMillis(200);
    view.stopWanted();
    EXPECT_EQ(settingsRow(3), padded("Thinking: depth 5, 0 s", 24));
    delayMillis(100);
    moveCursor(1, 20);
    view.stopWanted();  // drawn 100 ms ago: not again
    EXPECT_EQ(memory_console::cursorRow(), 20);
    delayMillis(1100);
    view.stopWanted();
    EXPECT_EQ(settingsRow(3), padded("Thinking: depth 5, 1 s", 24));

    // The computer's move takes the line away.
    memory_console::pushKeys({'1', kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(settingsRow(3), blank);
}

std::string legendTitle() { return memory_console::textAt(1, 13, 72); }

TEST_F(Guide, F1AndQuestionMarkShowAndHideTheLegend) {
    for (KeyValue key : {kKeyF1, kKeyQuestion}) {
        SCOPED_TRACE(key);
        startFreshGame();
        memory_console::pushKeys({key, kKeyRight});
        runScript();
        EXPECT_EQ(legendTitle(), "Keys (F1 or ? hides them). Game over? n for a new game, or Ctrl-PgUp/F5:");
        EXPECT_EQ(memory_console::textAt(1, 14, 32),
                  padded("Cursor keys", 16) + padded("move the board cursor", 16));
        EXPECT_EQ(memory_console::textAt(41, 20, 23), padded("Esc/Ctrl-C, Ctrl-Z", 19) + "end ");
        EXPECT_EQ(memory_console::textAt(1, 21, 5), "Grow ");
        EXPECT_EQ(memory_console::textAt(1, 23, 6), "Cells:");
        EXPECT_EQ(memory_console::textAt(1, 24, 14), "Analysis line:");
        EXPECT_EQ(memory_console::rowText(25), std::string(80, ' '));
        EXPECT_EQ(screenState.cursorSquare, kCentreSquare + 1);  // other keys work meanwhile
        EXPECT_EQ(memory_console::errorBeepCount(), 0);
        memory_console::pushKey(key);
        runScript();
        for (int row = 13; row <= 24; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
    }
}

// A window's rows, the legend's title, the last row the legend fills and how that row starts.
struct ShortWindow {
    int rows;
    const char* title;
    int lastRow;
    const char* lastRowStart;
};

const ShortWindow kShortWindows[] = {
    {13, "Keys (F1 or ? hides this): too short a window for them; see tulka --help", 13, "Keys"},
    {17, "Keys (F1 or ? hides them); the window is too short for the rest:", 17, "Ctrl-N "},
    {23, "Keys (F1 or ? hides them); the window is too short for the rest:", 23, "Cells:"},
    {24, "Keys (F1 or ? hides them). Game over? n for a new game, or Ctrl-PgUp/F5:", 24, "Analysis "},
};

TEST_F(Guide, ShortWindowShowsWhatFitsAndSaysSo) {
    for (const ShortWindow& window : kShortWindows) {
        SCOPED_TRACE(window.rows);
        startFreshGame();
        memory_console::setWindowRows(window.rows);
        memory_console::pushKey(kKeyF1);
        runScript();
        EXPECT_EQ(memory_console::rowText(13), padded(window.title, 80));
        for (int row = 14; row <= window.lastRow; ++row)
            EXPECT_NE(memory_console::rowText(row), std::string(80, ' ')) << row;
        for (int row = window.lastRow + 1; row <= 25; ++row)
            EXPECT_EQ(memory_console::rowText(row), std::string(80, ' ')) << row;
        const std::string start = window.lastRowStart;
        EXPECT_EQ(memory_console::textAt(1, window.lastRow, static_cast<int>(start.size())), start);
    }
}

// With nothing loaded, and after a FILE ERROR whose reason reaches left of the block.
TEST(GuideAtExit, TheGameClearsEverythingBeyondItsLayout) {
    for (const char* savedGame : {static_cast<const char*>(nullptr), "/nonexistent/x.sav"}) {
        SCOPED_TRACE(savedGame ? savedGame : "nothing loaded");
        game = GameState{};
        memory_console::reset();
        memory_console::pushKeys({kKeyF1, kKeyEsc});
        runGame(savedGame);
        for (int row = 1; row <= 10; ++row) EXPECT_EQ(settingsRow(row), std::string(24, ' ')) << row;
        EXPECT_EQ(memory_console::textAt(35, 10, 22), std::string(22, ' '));
        for (int row = 13; row <= 24; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
        EXPECT_EQ(memory_console::textAt(33, 1, 9), "TULKA 1.5");
        EXPECT_EQ(memory_console::cursorColumn(), 1);
        EXPECT_EQ(memory_console::cursorRow(), 13);
    }
}

}  // namespace
}  // namespace tulka::testing
