// The keys that replace the game (n, F3) keep one with unsaved moves first and say
// so; the notes when sides go back from the computer to the players; the message
// row cleared at the next move.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "display/display_guide.h"
#include "display/layout.h"
#include "game/scripted_game.h"
#include "game/settings.h"
#include "game/squares.h"
#include "savegame/save_state.h"
#include "savegame/savegame_helpers.h"

namespace tulka::testing {
namespace {

// Runs the main loop until the scripted keys run out, leaving the screen as it is
// while the next key is awaited.
void runUntilKeysRunOut() { EXPECT_THROW(mainLoop(), std::logic_error); }

// Returns the block's notice as the screen shows it.
std::string shownNotice() {
    const std::string row = memory_console::textAt(35, kHintRow, 46);
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1);
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplacedGame : public SavegameTest {
  protected:
    void SetUp() override {
        SavegameTest::SetUp();
        const char* state = getenv("XDG_STATE_HOME");
        hadState = state != nullptr;
        savedState = hadState ? state : "";
        setenv("XDG_STATE_HOME", dir.c_str(), 1);
        drawScreen();
    }
    void TearDown() override {
        if (hadState)
            setenv("XDG_STATE_HOME", savedState.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        SavegameTest::TearDown();
    }
    // Returns the kept game's file, or a path that does not exist while none is kept.
    std::filesystem::path kept() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "tulka", error))
            if (entry.path().extension() == ".sav") return entry.path();
        return dir / "tulka/none.sav";
    }
    std::string savedState;
    bool hadState = false;
};

constexpr char kKeptLine[] = "; the game as it stood when tulka ended\r\n\r\n    1    B2\r\n";

// n and F3 follow the one rule: unsaved moves are kept before the game is replaced.
TEST_F(ReplacedGame, UnsavedMovesAreKeptBeforeNOrF3) {
    for (KeyValue key : {kKeyNewGame, kKeyF3}) {
        SCOPED_TRACE(key);
        resetGame();
        drawScreen();
        std::filesystem::remove(kept());
        KeyScript script;
        script.move(A1, B2);
        script.press({key});
        if (key == kKeyF3) script.press({kKeyEsc});  // the load prompt given up: the game stays
        runUntilKeysRunOut();
        EXPECT_EQ(fileText(kept()), kKeptLine);
        EXPECT_EQ(shownNotice(), "Old game kept: tulka --resume");
        EXPECT_EQ(saveState.unsavedMoves, 0);
        EXPECT_EQ(game.moveNumber, key == kKeyNewGame ? 0 : 1);
        EXPECT_EQ(recordedLine(), key == kKeyNewGame ? "" : "B2");
    }
}

TEST_F(ReplacedGame, NewGameStartsFromTheStartPositionAndKeepsAnEdit) {
    KeyScript script;
    script.at(E5, kKeyDel);  // an edit is kept as a move is
    script.press({'2', kKeyNewGame});
    runScript();
    EXPECT_TRUE(std::filesystem::exists(kept()));
    EXPECT_EQ(memory_console::textAt(57, kHintRow, 7), "F1 keys");
    EXPECT_EQ(game.board[E5], kEmpty);
    EXPECT_EQ(memory_console::charAt(10, 6), '.');
    EXPECT_EQ(game.pieceCount[kO], 3);
    EXPECT_EQ(game.sideToMove, kO);
    EXPECT_EQ(settings.selectedLevel, 2);  // the settings stay
    EXPECT_TRUE(countersMatchBoard());
}

// Where the game cannot be kept the block says so, and the same key again replaces it.
TEST_F(ReplacedGame, AGameThatCannotBeKeptIsReplacedOnlyOnTheSecondPress) {
    std::ofstream(dir / "tulka") << "a file where the folder should be";
    KeyScript script;
    script.move(A1, B2);
    script.press({kKeyNewGame});
    runUntilKeysRunOut();
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(shownNotice().rfind("Not kept (", 0), 0u) << shownNotice();
    EXPECT_EQ(memory_console::errorBeepCount(), 1);
    memory_console::pushKeys({kKeyNewGame, kKeyNewGame});
    runScript();
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(saveState.unsavedMoves, 0);  // the dropped game's moves are not the new one's
}

// Keys during a think take its side back; a step through the moves hands every side to
// the players: the block says which and how Space gives it back.
TEST_F(ReplacedGame, TheBlockSaysWhichSidesThePlayersHaveNowAndHowToUndoIt) {
    memory_console::pushKeys({'9', kKeySpace});
    memory_console::pushKeyAfterPolls(2, 'a');
    runUntilKeysRunOut();
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(shownNotice(), "O: you - Space hands it back");

    // X plays as the computer and answers O's move; a step back gives X to the players.
    resetGame();
    drawScreen();
    settings.computerLevel[kX] = 1;
    KeyScript script;
    script.move(A1, B2);
    runScript();
    ASSERT_EQ(game.moveNumber, 2);
    memory_console::pushKey(kKeyCtrlLeft);
    runUntilKeysRunOut();
    EXPECT_EQ(game.sideToMove, kX);
    EXPECT_EQ(shownNotice(), "X: you - Space hands it back");

    // With O to move, Space would hand O over, so the note says when it hands X back.
    memory_console::pushKey(kKeyCtrlLeft);
    runScript();
    settings.computerLevel[kX] = 1;
    memory_console::pushKey(kKeyCtrlPgUp);
    runUntilKeysRunOut();
    EXPECT_EQ(game.sideToMove, kO);
    EXPECT_EQ(shownNotice(), "X: you - Space on X's turn hands it back");
}

// A typed name or FILE ERROR left on the message row goes at the next move.
TEST_F(ReplacedGame, TheMessageRowClearsAtTheNextMove) {
    for (bool fileError : {false, true}) {
        SCOPED_TRACE(fileError);
        resetGame();
        drawScreen();
        memory_console::pushKey(kKeyF3);
        typeLine(fileError ? (dir / "missing.sav").string() : "half typed", fileError);
        if (!fileError) memory_console::pushKey(kKeyEsc);
        runScript();
        ASSERT_NE(memory_console::rowText(kMessageRow), std::string(80, ' '));
        KeyScript script;
        script.move(A1, B2);
        runScript();
        EXPECT_EQ(game.moveNumber, 1);
        EXPECT_EQ(memory_console::rowText(kMessageRow), std::string(80, ' '));
    }
}

}  // namespace
}  // namespace tulka::testing
