// The free space of the screen: the settings block, the thinking line, the key
// legend, and what the game leaves behind when it ends.
#include <string>
#include <vector>

#include "ai/think.h"
#include "game/scripted_game.h"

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
};

TEST_F(Guide, EachSettingsKeyShowsAtOnce) {
    for (const SettingLine& line : kSettingLines) {
        SCOPED_TRACE(line.name);
        runKeysFromStart(line.keys);
        EXPECT_EQ(settingsRow(line.row), padded(line.shown, 24));
    }
}

TEST_F(Guide, ThinkingLineFollowsTheVirtualClock) {
    const std::string blank(24, ' ');
    noteIterationStart(0);
    delayMillis(100);
    keyWaitingDuringThink();
    EXPECT_EQ(settingsRow(3), blank);  // too soon to say anything
    noteIterationStart(4);
    delayMillis(200);
    keyWaitingDuringThink();
    EXPECT_EQ(settingsRow(3), padded("Thinking: depth 5, 0 s", 24));
    delayMillis(100);
    moveCursor(1, 20);
    keyWaitingDuringThink();  // drawn 100 ms ago: not again
    EXPECT_EQ(memory_console::cursorRow(), 20);
    delayMillis(1100);
    keyWaitingDuringThink();
    EXPECT_EQ(settingsRow(3), padded("Thinking: depth 5, 1 s", 24));

    // The computer's move takes the line away.
    memory_console::pushKeys({'1', kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(settingsRow(3), blank);
}

std::string legendTitle() { return memory_console::textAt(1, 14, 26); }

TEST_F(Guide, F1AndQuestionMarkShowAndHideTheLegend) {
    for (KeyValue key : {kKeyF1, kKeyQuestion}) {
        SCOPED_TRACE(key);
        startFreshGame();
        memory_console::pushKeys({key, kKeyRight});
        runScript();
        EXPECT_EQ(legendTitle(), "Keys (F1 or ? hides them):");
        EXPECT_EQ(memory_console::textAt(1, 15, 32),
                  padded("Cursor keys", 16) + padded("move the board cursor", 16));
        EXPECT_EQ(memory_console::textAt(41, 23, 20), padded("Ctrl-Z", 16) + "susp");
        EXPECT_EQ(memory_console::rowText(24), std::string(80, ' '));
        EXPECT_EQ(game.cursorSquare, kCentreSquare + 1);  // other keys work meanwhile
        EXPECT_EQ(memory_console::errorBeepCount(), 0);
        memory_console::pushKey(key);
        runScript();
        for (int row = 14; row <= 24; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
    }
}

TEST_F(Guide, ShortWindowShowsWhatFitsAndSaysSo) {
    memory_console::setWindowRows(17);
    memory_console::pushKey(kKeyF1);
    runScript();
    EXPECT_EQ(memory_console::textAt(1, 14, 64),
              "Keys (F1 or ? hides them); the window is too short for the rest:");
    EXPECT_EQ(memory_console::textAt(1, 17, 6), "Space ");
    EXPECT_EQ(memory_console::textAt(41, 17, 6), "1 to 9");
    for (int row = 18; row <= 25; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));

    startFreshGame();
    memory_console::setWindowRows(13);
    memory_console::pushKey(kKeyF1);
    runScript();
    for (int row = 13; row <= 25; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
}

TEST(GuideAtExit, TheGameClearsEverythingBeyondItsLayout) {
    game = GameState{};
    memory_console::reset();
    memory_console::pushKeys({kKeyF1, kKeyEsc});
    runGame(nullptr);
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(settingsRow(row), std::string(24, ' ')) << row;
    for (int row = 14; row <= 24; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
    EXPECT_EQ(memory_console::textAt(33, 1, 9), "TULKA 1.5");
    EXPECT_EQ(memory_console::cursorColumn(), 1);
    EXPECT_EQ(memory_console::cursorRow(), 13);
}

}  // namespace
}  // namespace tulka::testing
