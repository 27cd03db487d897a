// The computer's turn: hand-over with Space, computer against computer, the stop
// at move 200, interruption by a key and the analysis line.
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "ai/think.h"
#include "ai/transposition_table.h"
#include "engine/moves.h"
#include "game/scripted_game.h"
#include "game/squares.h"

namespace tulka::testing {
namespace {

using Computer = GameTest;

// Counts the 880 Hz tones among all tones recorded so far. The tests expect one for each move the
// computer chooses, so the count tells its moves from the user's. The comparison adds 1 for a
// match and 0 otherwise.
int computerTones() {
    int count = 0;
    for (const memory_console::Tone& tone : memory_console::tones()) count += tone.hertz == 880;
    return count;
}

// Starts a new game with an empty table: a deep think earlier in the process would
// leave the next one too little to do for a key to come during it.
void startColdGame() {
    startFreshGame();
    clearTable();
}

// Slots 0 to moveNumber - 1 hold the moves made. Slot moveNumber is left out because it holds
// either the 0 that ends the line or a move that was taken back.
int passesBelow(int moveNumber) {
    int passes = 0;
    for (int n = 0; n < moveNumber; ++n) passes += game.historyTo[n] == kPassSquare;
    return passes;
}

// '2' only selects a level; Space gives it to the side to move, here O, and X stays with the user
// at 0. So the computer makes one move and then waits. The tone lasts 1 ms, the setting before any
// Ctrl-S.
TEST_F(Computer, SpaceHandsTheSideToMoveOverForItsMove) {
    memory_console::pushKeys({'2', kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(settings.computerLevel[kO], 2);
    EXPECT_EQ(settings.computerLevel[kX], 0);
    ASSERT_EQ(computerTones(), 1);
    EXPECT_EQ(memory_console::tones().back().millis, 1u);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

// Each Ctrl-S steps the tone length, here from 1 to 10 to 100 ms.
TEST_F(Computer, ToneLastsBeepMillis) {
    memory_console::pushKeys({kKeyCtrlS, kKeyCtrlS, kKeySpace});
    runScript();
    ASSERT_EQ(computerTones(), 1);
    EXPECT_EQ(memory_console::tones().back().hertz, 880);
    EXPECT_EQ(memory_console::tones().back().millis, 100u);
}

// The parameter is the level that both sides play at.
class ComputerAgainstComputer : public Computer, public ::testing::WithParamInterface<int> {};

TEST_P(ComputerAgainstComputer, PlaysToTheEndOrMove200) {
    settings.computerLevel[kO] = settings.computerLevel[kX] = static_cast<std::uint8_t>(GetParam());
    runScript();
    // Either end is valid: which one comes first depends on the moves chosen.
    EXPECT_TRUE(game.moveNumber == 200 || isGameOver()) << game.moveNumber;
    if (isGameOver()) {
        EXPECT_TRUE(
            std::regex_match(memory_console::textAt(33, 4, 22), std::regex("(DRAW!|O WINS!|X WINS!) +")));
    }
    // However play stopped, the side to move must be back with the user, or the main loop would
    // think again.
    EXPECT_EQ(settings.computerLevel[game.sideToMove], 0);
    // A pass takes a move number but sounds no tone. With 60 moves made and 2 of them passes, 58
    // tones are expected.
    EXPECT_EQ(computerTones(), game.moveNumber - passesBelow(game.moveNumber));
    EXPECT_TRUE(countersMatchBoard());
    EXPECT_EQ(game.historyTo[game.moveNumber], 0);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ComputerAgainstComputer, ::testing::Values(1, 2));

TEST_F(Computer, StopsAtMove200AndSpaceThenGivesOneMove) {
    // Playing 196 moves first leaves the computer four before the stop, hence four tones. Move 201
    // is then O's, asked for with Space, and X must belong to the user by that time or the
    // computer would go on to answer it.
    playShuttle(196);
    settings.computerLevel[kO] = settings.computerLevel[kX] = 2;
    runScript();
    EXPECT_EQ(game.moveNumber, 200);
    EXPECT_EQ(computerTones(), 4);
    memory_console::pushKey(kKeySpace);
    runScript();
    EXPECT_EQ(game.moveNumber, 201);
    EXPECT_EQ(computerTones(), 5);
    EXPECT_EQ(settings.computerLevel[kX], 0);
}

// At level 9 and with 30 s a move alike: a think that kept on would end in a move.
TEST_F(Computer, KeyDuringADeepThinkHandsTheSideBack) {
    // Two ways to get a long think: level 9, or five steps of the move time, which end at 30
    // seconds.
    const std::vector<KeyValue> handOvers[] = {
        {'9', kKeySpace},
        {kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeyMoveTime, kKeySpace},
    };
    for (const std::vector<KeyValue>& handOver : handOvers) {
        SCOPED_TRACE(handOver.size() == 2 ? "level 9" : "30 s a move");
        startColdGame();
        for (const KeyValue key : handOver) memory_console::pushKey(key);
        memory_console::pushKeyAfterPolls(50, 'a');
        runScript();
        EXPECT_EQ(game.moveNumber, 0);
        EXPECT_EQ(settings.computerLevel[kO], 0);
        EXPECT_EQ(game.currentFrom, kNoSquare);
        EXPECT_EQ(computerTones(), 0);
        // 'a' has no command, so the key that stops the think is expected to give one error beep
        // and to leave nothing queued.
        EXPECT_EQ(memory_console::errorBeepCount(), 1);
        EXPECT_EQ(memory_console::keysQueued(), 0u);
        // The search writes its line into the history slots from the current move on. After an
        // interruption they must be 0 again, or Ctrl-Right would take search moves for recorded
        // ones.
        for (int n = 0; n < kMaxSearchPlies; ++n) EXPECT_EQ(game.historyTo[n], 0) << n;
        // The side is the user's again: the next key is a move of the user.
        KeyScript script;
        script.move(A1, B2);
        runScript();
        EXPECT_EQ(game.moveNumber, 1);
        EXPECT_EQ(computerTones(), 0);
    }
}

// On the user's turn this click would select A1 and take the cursor there. During a think it only
// stops the computer, so the cursor stays in the centre and nothing is selected.
TEST_F(Computer, ClickDuringAThinkHandsTheSideBackWithoutSelecting) {
    startColdGame();
    memory_console::pushKeys({'9', kKeySpace});
    memory_console::pushClick(6, 2, 50);  // A1, an O piece
    runScript();
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(settings.computerLevel[kO], 0);
    EXPECT_EQ(game.currentFrom, kNoSquare);
    EXPECT_EQ(screenState.cursorSquare, kCentreSquare);
    EXPECT_EQ(computerTones(), 0);
    EXPECT_EQ(memory_console::keysQueued(), 0u);
}

// Two Ctrl-Left steps go from move 4 to move 2, so slots 2 and 3 hold moves that can still be made
// again, and the search writes to those same slots. Ctrl-PgDn reaches move 4 with the same board
// only if the interrupted think put them back.
TEST_F(Computer, InterruptedThinkLeavesTheTakenBackMovesToReplay) {
    KeyScript script;
    script.move(A1, B2);
    script.move(A5, A4);
    script.move(E9, E8);
    script.move(E1, E2);
    runScript();
    ASSERT_EQ(game.moveNumber, 4);
    const GameState played = game;
    memory_console::pushKeys({kKeyCtrlLeft, kKeyCtrlLeft, '3', kKeySpace});
    memory_console::pushKeyAfterPolls(2, 'a');  // after two iterations, which write slots 2 and 3
    memory_console::pushKeyAfterPolls(2, kKeyCtrlPgDn);
    runScript();
    EXPECT_EQ(memory_console::errorBeepCount(), 1);
    EXPECT_EQ(computerTones(), 0);
    EXPECT_EQ(game.moveNumber, 4);
    EXPECT_EQ(std::memcmp(game.board, played.board, sizeof game.board), 0);
    EXPECT_EQ(std::memcmp(game.moveCount, played.moveCount, sizeof game.moveCount), 0);
    EXPECT_EQ(std::memcmp(game.historyFrom, played.historyFrom, sizeof game.historyFrom), 0);
    EXPECT_EQ(std::memcmp(game.historyTo, played.historyTo, sizeof game.historyTo), 0);
    EXPECT_EQ(std::memcmp(game.historyFlips, played.historyFlips, sizeof game.historyFlips), 0);
}

TEST_F(Computer, AnalysisLineOfALevel3Think) {
    memory_console::pushKeys({kKeyCtrlA, '3', kKeySpace});
    runScript();
    ASSERT_EQ(game.moveNumber, 1);
    const std::string line = memory_console::rowText(12);
    // A field is from-square, to-square, four hex digits and a space, 9 characters; a grow move
    // has a blank from-square. The leading score takes 5, three fields 27 and the blanks 48, which
    // fills the 80 columns.
    const std::string field = "(  |[A-I][1-9])[A-I][1-9][0-9A-F]{4} ";
    EXPECT_TRUE(std::regex_match(line, std::regex("[0-9A-F]{4} (" + field + "){3} {48}"))) << line;
    // The third field starts at 5 + 2 * 9 = 23 and comes from the deepest think, so its move must
    // be the one played.
    EXPECT_EQ(line.substr(23, 4), nameOf(game.historyFrom[0]) + nameOf(game.historyTo[0]));
    EXPECT_EQ(line,
              "8000   B28109   B28000   A2820E" + std::string(49, ' '));  // the start's thinks at 1 to 3
}

TEST_F(Computer, AnalysisLineShowsXScoresInOsView) {
    KeyScript script;
    script.move(A1, B2);
    script.press({kKeyCtrlA, '1', kKeySpace});
    runScript();
    ASSERT_EQ(game.moveNumber, 2);
    EXPECT_EQ(memory_console::textAt(10, 12, 4), "8000");  // X's level-1 think after B2, in O's view
}

// The same level 3 think without Ctrl-A must leave row 12 blank.
TEST_F(Computer, NoAnalysisLineWhenItIsOff) {
    memory_console::pushKeys({'3', kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(memory_console::rowText(12), std::string(80, ' '));
}

}  // namespace
}  // namespace tulka::testing
