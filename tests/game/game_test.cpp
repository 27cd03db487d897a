// A whole game between two players in a corridor of four cells, with an
// automatic pass, and the history commands over it.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/moves.h"
#include "game/scripted_game.h"
#include "game/squares.h"

namespace tulka::testing {
namespace {

// Blocks every cell but A1 to A4 and puts an X piece on A4: O at A1 then
// jumps to A3, takes A4, and X, left with nothing, must pass.
void queueCorridor(KeyScript& script) {
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (!isPlayable(square) || (square >= A1 && square <= A3)) continue;
        const Square s = static_cast<Square>(square);
        if (s == A4) {
            script.at(A4, kKeyIns);
            script.press({kKeyIns});
            continue;
        }
        script.at(s, kKeyDel);
        if (game.board[s] != kEmpty) script.press({kKeyDel});
    }
}

class Corridor : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        queueCorridor(script);
        runScript();
    }
    // Queues O's jump to A3, X's pass, O's grow to A2, X's pass and O's grow to A1.
    void playCorridorGame() {
        script.move(A1, A3);
        script.move(A3, A2);
        script.move(A2, A1);
    }
    KeyScript script;
};

TEST_F(Corridor, EditorBuildsThePosition) {
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(game.blockedCount, 57);
    EXPECT_EQ(game.pieceCount[kO], 1);
    EXPECT_EQ(game.pieceCount[kX], 1);
    EXPECT_EQ(game.moveCount[kO], 2);
    EXPECT_EQ(game.moveCount[kX], 2);
    EXPECT_EQ(memory_console::textAt(6, 2, 9), "o . . x #");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

TEST_F(Corridor, WholeGameWithAnAutomaticPass) {
    playCorridorGame();
    runScript();
    EXPECT_EQ(game.moveNumber, 5);
    EXPECT_EQ(game.historyTo[1], kPassSquare);
    EXPECT_EQ(game.historyTo[3], kPassSquare);
    EXPECT_EQ(game.historyFrom[1], kNoSquare);
    EXPECT_EQ(game.historyFlips[1], 0);
    EXPECT_TRUE(isGameOver());
    EXPECT_EQ(game.pieceCount[kO], 4);
    EXPECT_EQ(memory_console::textAt(6, 2, 7), "o o o o");
    EXPECT_EQ(memory_console::textAt(33, 4, 7), "O WINS!");
    EXPECT_EQ(memory_console::colourAt(33, 4), kLightRed);
    EXPECT_EQ(memory_console::textAt(22, 10, 12), "  5    A1   ");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

TEST_F(Corridor, PassShowsInTheLastMoveField) {
    script.move(A1, A3);
    runScript();
    EXPECT_EQ(game.moveNumber, 2);
    EXPECT_EQ(game.sideToMove, kO);
    EXPECT_EQ(memory_console::textAt(22, 10, 12), "  2    --   ");
}

TEST_F(Corridor, GameOverStillTakesCommandsButNoComputer) {
    playCorridorGame();
    script.press({kKeyEnter, kKeyCtrlO, kKeySpace});
    runScript();
    EXPECT_EQ(memory_console::errorBeepCount(), 1);  // Enter on the cursor's cell, empty of own pieces
    EXPECT_EQ(settings.computerLevel[game.sideToMove], 0);
    EXPECT_EQ(settings.computerVariant[game.sideToMove], 1);
    memory_console::pushKey(kKeyCtrlLeft);
    runScript();
    EXPECT_EQ(game.moveNumber, 4);
    EXPECT_EQ(memory_console::textAt(33, 4, 7), "       ");
}

TEST_F(Corridor, PassNoticeAndScoreShowBesideTheResult) {
    script.move(A1, A3);
    runScript();
    EXPECT_EQ(memory_console::textAt(57, 4, 13), "X had to pass");
    EXPECT_EQ(memory_console::colourAt(57, 4), kLightBlue);
    script.move(A3, A2);  // X passes again; the notice stays for the new pass
    runScript();
    EXPECT_EQ(memory_console::textAt(57, 4, 13), "X had to pass");
    script.move(A2, A1);
    runScript();
    EXPECT_EQ(memory_console::textAt(33, 4, 7), "O WINS!");
    EXPECT_EQ(memory_console::textAt(57, 4, 24), "O 4 to X 0" + std::string(14, ' '));  // the pass is gone
    EXPECT_EQ(memory_console::colourAt(57, 4), kLightGrey);
    memory_console::pushKey(kKeyCtrlLeft);
    runScript();
    EXPECT_EQ(memory_console::textAt(57, 4, 13), "X had to pass");
}

// Once the game is over nobody plays on: the block hands both sides to the user,
// and the hint has nothing to show.
TEST_F(Corridor, BlockShowsBothSidesAsTheUsersOnceTheGameIsOver) {
    memory_console::pushKeys({kKeySpace});  // O to the computer, which plays to the end
    runScript();
    ASSERT_TRUE(isGameOver());
    EXPECT_EQ(memory_console::textAt(57, 1, 24), "O: you" + std::string(18, ' '));
    EXPECT_EQ(memory_console::textAt(57, 2, 24), "X: you" + std::string(18, ' '));
    memory_console::pushKey('h');
    runScript();
    EXPECT_EQ(memory_console::errorBeepCount(), 1);
}

struct HistoryStep {
    KeyValue key;
    int moveNumber;
    Side sideToMove;
};

TEST_F(Corridor, PassIsTakenBackAndMadeAgainWithTheMoveBeforeIt) {
    playCorridorGame();
    runScript();
    const HistoryStep steps[] = {
        {kKeyCtrlLeft, 4, kO},  {kKeyCtrlLeft, 2, kO},  {kKeyCtrlLeft, 0, kO},  {kKeyCtrlLeft, 0, kO},
        {kKeyCtrlRight, 2, kO}, {kKeyCtrlRight, 4, kO}, {kKeyCtrlRight, 5, kX}, {kKeyCtrlRight, 5, kX},
        {kKeyCtrlPgUp, 0, kO},  {kKeyCtrlPgDn, 5, kX},
    };
    for (const HistoryStep& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << step.key << " to move " << step.moveNumber);
        settings.computerLevel[kO] = settings.computerLevel[kX] = 0;
        memory_console::pushKey(step.key);
        runScript();
        EXPECT_EQ(game.moveNumber, step.moveNumber);
        EXPECT_EQ(game.sideToMove, step.sideToMove);
        EXPECT_TRUE(countersMatchBoard());
    }
    EXPECT_EQ(memory_console::textAt(6, 2, 7), "o o o o");
}

TEST_F(Corridor, HistoryCommandsHandBothSidesToTheUser) {
    playCorridorGame();
    runScript();
    for (KeyValue key : {kKeyCtrlRight, kKeyCtrlPgDn, kKeyCtrlLeft, kKeyCtrlPgUp, kKeyCtrlLeft}) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        settings.computerLevel[game.sideToMove ^ 1] = 3;
        memory_console::pushKey(key);
        runScript();
        EXPECT_EQ(settings.computerLevel[kO], 0);
        EXPECT_EQ(settings.computerLevel[kX], 0);
    }
}

// A load that replaced the game hands both sides back, as the history commands do; one
// that failed leaves the computer playing.
TEST_F(Corridor, LoadHandsBothSidesToTheUserOnlyWhenItReplacedTheGame) {
    const std::filesystem::path saved = std::filesystem::path(::testing::TempDir()) / "corridor-load.sav";
    std::ofstream(saved, std::ios::binary) << "    1 B2\r\n";
    const struct {
        std::string path;
        int level;
    } cases[] = {{saved.string(), 0}, {saved.string() + ".missing", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        settings.computerLevel[kX] = 3;
        memory_console::pushKey(kKeyF3);
        for (char ch : c.path) memory_console::pushKey(static_cast<std::uint8_t>(ch));
        memory_console::pushKey(kKeyEnter);
        runScript();
        EXPECT_EQ(settings.computerLevel[kX], c.level);
    }
    std::filesystem::remove(saved);
}

// With blinking off (Ctrl-B) a move is made at once.
TEST_F(GameTest, MovesBlinkUnlessBlinkingIsOff) {
    for (const bool blink : {true, false}) {
        SCOPED_TRACE(blink);
        startFreshGame();
        KeyScript script;
        if (!blink) script.press({kKeyCtrlB});
        script.move(A1, B2);
        runScript();
        EXPECT_EQ(game.moveNumber, 1);
        EXPECT_EQ(memory_console::clockMillis() > 0, blink);
    }
}

// The main loop's wait wakes for a watched descriptor too, and waits on for the keys.
TEST_F(GameTest, ADescriptorWakingTheLoopLosesNoKey) {
    KeyScript script;
    script.move(A1, B2);
    watchDescriptor(5);
    memory_console::makeDescriptorReadyAt(5000);
    memory_console::makeDescriptorReadyAt(9000);
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(memory_console::clockMillis(), 9000u);
}

TEST_F(Corridor, NewMoveEndsTheRecordedLine) {
    playCorridorGame();
    script.press({kKeyCtrlPgUp});
    script.move(A1, A2);
    script.press({kKeyCtrlRight, kKeyCtrlPgDn});
    runScript();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(game.historyTo[0], A2);
    EXPECT_EQ(game.historyTo[1], 0);
    EXPECT_EQ(game.sideToMove, kX);
}

}  // namespace
}  // namespace tulka::testing
