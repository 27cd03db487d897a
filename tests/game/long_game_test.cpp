// Long games: 300 moves without wrapping, the cap on the game's length, and
// walks of a recorded line that is full or damaged.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/moves.h"
#include "game/scripted_game.h"
#include "game/squares.h"

namespace tulka::testing {
namespace {

using LongGame = GameTest;

// The part of the game that must survive a walk through the history or a save and load. The flips
// are not in it, so a test that needs them has to compare them itself.
struct Snapshot {
    CellValue board[kBoardCells];
    std::uint8_t moveCount[2];
    std::uint16_t moveNumber;
    Square historyFrom[kHistorySlots];
    Square historyTo[kHistorySlots];
};

Snapshot snapshot() {
    Snapshot s;
    std::memset(&s, 0, sizeof s);  // padding too, for the byte comparison
    std::memcpy(s.board, game.board, sizeof s.board);
    std::memcpy(s.moveCount, game.moveCount, sizeof s.moveCount);
    s.moveNumber = game.moveNumber;
    std::memcpy(s.historyFrom, game.historyFrom, sizeof s.historyFrom);
    std::memcpy(s.historyTo, game.historyTo, sizeof s.historyTo);
    return s;
}

// Compares raw bytes, so it is meant for values made by snapshot(); one built another way could
// differ in its padding alone.
bool operator==(const Snapshot& a, const Snapshot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Move numbers above 255 do not fit in a byte, so 300 moves would expose an index or a counter
// that wraps.
TEST_F(LongGame, ThreeHundredMovesByKeysNeverWrap) {
    const Snapshot start = snapshot();
    KeyScript script;
    // shuttleMove(n) counts from 0 like the slots, so slot n must hold exactly this move.
    for (int n = 0; n < 300; ++n) script.move(shuttleMove(n).from, shuttleMove(n).to);
    runScript();
    ASSERT_EQ(game.moveNumber, 300);
    for (int n = 0; n < 300; ++n) {
        ASSERT_EQ(game.historyFrom[n], shuttleMove(n).from) << n;
        ASSERT_EQ(game.historyTo[n], shuttleMove(n).to) << n;
    }
    EXPECT_EQ(game.historyTo[300], 0);
    EXPECT_EQ(memory_console::textAt(22, 10, 12), "300 I7-I9   ");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
    const Snapshot played = snapshot();

    memory_console::pushKeys({kKeyIns, kKeyDel});  // the editor stays closed
    runScript();
    EXPECT_EQ(memory_console::errorBeepCount(), 2);
    EXPECT_TRUE(snapshot() == played);

    // Going back leaves the recorded slots in place, which is why Ctrl-PgDn can bring back the
    // same snapshot, history included.
    memory_console::pushKey(kKeyCtrlPgUp);
    runScript();
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(std::memcmp(game.board, start.board, sizeof game.board), 0);
    memory_console::pushKey(kKeyCtrlPgDn);
    runScript();
    EXPECT_TRUE(snapshot() == played);

    // A computer move this late searches above slot 300 and leaves the game's moves alone.
    memory_console::pushKeys({'4', kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, 301);
    EXPECT_EQ(std::memcmp(game.historyFrom, played.historyFrom, 300), 0);
    EXPECT_EQ(std::memcmp(game.historyTo, played.historyTo, 300), 0);
    // Move 301 went into slot 300. The slot after it must be 0, or what the search left there
    // would read as further moves.
    EXPECT_EQ(game.historyTo[301], 0);
}

// Queues a typed line and Enter.
void type(const std::string& text) {
    for (char c : text) memory_console::pushKey(static_cast<unsigned char>(c));
    memory_console::pushKey(kKeyEnter);
}

// F2 takes two typed lines, the path and a text, while F3 takes the path alone. The process number
// in the file name keeps test runs side by side from sharing a file.
TEST_F(LongGame, F2AndF3SaveAndLoadThreeHundredMovesWhole) {
    playShuttle(300);
    const Snapshot played = snapshot();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tulka-long-game-" + std::to_string(getpid()))).string();
    memory_console::pushKey(kKeyF2);
    type(path);
    type("three hundred");
    // Back at move 0, the board and the move number can match the snapshot again only if F3 really
    // loads the game.
    memory_console::pushKey(kKeyCtrlPgUp);
    runScript();
    ASSERT_EQ(game.moveNumber, 0);
    memory_console::pushKey(kKeyF3);
    type(path);
    runScript();
    std::filesystem::remove(path);
    EXPECT_TRUE(snapshot() == played);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
    EXPECT_TRUE(countersMatchBoard());
}

// The cap is tested from one move below it: the last move must still be accepted without a beep,
// and the next one refused.
TEST_F(LongGame, NoMoveBeyondTheCap) {
    playShuttle(kMaxGameMoves - 1);
    KeyScript script;
    const Move last = shuttleMove(kMaxGameMoves - 1);
    const Move beyond = shuttleMove(kMaxGameMoves);
    // The script works out its arrow keys from its own record of the cursor, so that record must
    // start from the real position.
    script.cursor = screenState.cursorSquare;
    script.move(last.from, last.to);
    runScript();
    ASSERT_EQ(game.moveNumber, kMaxGameMoves);
    EXPECT_EQ(memory_console::textAt(22, 10, 4), "999 ");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);

    script.move(beyond.from, beyond.to);  // selects, then beeps instead of moving
    script.at(beyond.from, kKeyEnter);    // cancels
    script.press({kKeySpace});
    runScript();
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);
    // The one beep belongs to the refused destination. Cancelling the selection and pressing Space
    // at the cap add none.
    EXPECT_EQ(memory_console::errorBeepCount(), 1);
    EXPECT_EQ(settings.computerLevel[game.sideToMove], 0);
    for (const memory_console::Tone& tone : memory_console::tones()) EXPECT_NE(tone.hertz, 880);

    // Space hands the computer the last move, and nothing beyond it.
    memory_console::pushKeys({kKeyCtrlLeft, kKeySpace});
    runScript();
    memory_console::pushKey(kKeySpace);
    runScript();
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);
    // Even a full game needs a 0 behind its last move, so the history must have more slots than
    // kMaxGameMoves.
    EXPECT_EQ(game.historyTo[kMaxGameMoves], 0);
    EXPECT_EQ(memory_console::tones().back().hertz, 880);
    EXPECT_EQ(memory_console::errorBeepCount(), 1);
}

// At the cap the piece count decides, and 3 to 3 is a draw although both sides could still move.
TEST_F(LongGame, TheMoveLimitEndsTheGameWithAReasonAndAResult) {
    playShuttle(kMaxGameMoves - 1);
    KeyScript script;
    script.cursor = screenState.cursorSquare;
    const Move last = shuttleMove(kMaxGameMoves - 1);
    script.move(last.from, last.to);
    runScript();
    ASSERT_EQ(game.moveNumber, kMaxGameMoves);
    EXPECT_EQ(memory_console::rowText(12), "MOVE LIMIT" + std::string(70, ' '));
    EXPECT_EQ(memory_console::textAt(33, 4, 5), "DRAW!");
    EXPECT_EQ(memory_console::textAt(57, 4, 12), "O 3 to X 3  ");

    // Row 12 is shared: a legal move refused, or Space, says why again.
    const Move beyond = shuttleMove(kMaxGameMoves);
    for (KeyValue key : {kKeyEnter, kKeySpace}) {
        // The row is cleared first, so the message found below can only come from this key and not
        // from the last move.
        moveCursor(1, 12);
        clearToLineEnd();
        if (key == kKeyEnter)
            script.move(beyond.from, beyond.to);
        else
            script.press({kKeySpace});
        runScript();
        EXPECT_EQ(memory_console::textAt(1, 12, 10), "MOVE LIMIT") << key;
    }
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);

    // One move back, the limit no longer holds, so the reason, the result and the score must all
    // disappear.
    memory_console::pushKey(kKeyCtrlLeft);
    runScript();
    EXPECT_EQ(memory_console::rowText(12), std::string(80, ' '));
    EXPECT_EQ(memory_console::textAt(33, 4, 5), "     ");
    EXPECT_EQ(memory_console::textAt(57, 4, 8), "        ");
}

// Walking forward normally stops at a slot of 0. With every slot filled there is none, so only the
// cap itself can end the walk and keep it inside the arrays.
TEST_F(LongGame, WalksOfAFullHistoryStopAtTheCap) {
    playShuttle(kMaxGameMoves);
    for (int n = kMaxGameMoves; n < kHistorySlots; ++n) {  // as if every slot held a move
        game.historyFrom[n] = shuttleMove(n).from;
        game.historyTo[n] = shuttleMove(n).to;
    }
    for (KeyValue forward : {kKeyCtrlPgDn, kKeyCtrlRight}) {
        // From 999 the keys lead to 0, 999, 998 and 999, and the last one must then change
        // nothing. Both forward keys get their turn in that place.
        memory_console::pushKeys({kKeyCtrlPgUp, kKeyCtrlPgDn, kKeyCtrlLeft, kKeyCtrlRight, forward});
        runScript();
        EXPECT_EQ(game.moveNumber, kMaxGameMoves);
        EXPECT_TRUE(countersMatchBoard());
    }
}

// One from and to pair that no legal move of O can have in the damaged slot.
struct BadSlot {
    const char* name;
    Square from;
    Square to;
};

// Slot 4 is O's, so A5 to A3, a jump of the right length for X, is wrong there. The last two rows
// hold numbers outside the board, which must be turned down before they are used to look up a
// cell.
const BadSlot kBadSlots[] = {
    {"a jump from an empty cell", E5, C3},
    {"a jump of the opponent's piece", A5, A3},
    {"a jump too far", A1, D1},
    {"a grow onto a piece", kNoSquare, E9},
    {"a grow away from own pieces", kNoSquare, E5},
    {"a pass while the side can move", kNoSquare, kPassSquare},
    {"a to-square off the board", kNoSquare, 5},
    {"a from-square off the board", 130, E5},
};

// Slots 0 to 3 are intact, so the replay makes four moves, meets the bad slot and writes 0 into
// it. The good move in slot 5 is then out of reach, since the line ends before it.
TEST_F(LongGame, ADamagedSlotEndsTheRecordedLine) {
    for (const BadSlot& bad : kBadSlots) {
        SCOPED_TRACE(bad.name);
        startFreshGame();
        playShuttle(6);
        memory_console::pushKey(kKeyCtrlPgUp);
        runScript();
        game.historyFrom[4] = bad.from;  // the slot of O's third move
        game.historyTo[4] = bad.to;
        memory_console::pushKey(kKeyCtrlPgDn);
        runScript();
        EXPECT_EQ(game.moveNumber, 4);
        EXPECT_EQ(game.historyTo[4], 0);
        EXPECT_TRUE(countersMatchBoard());
        // Left goes to move 3 and the first Right back to 4. The second Right must stay there,
        // because slot 4 now ends the line.
        memory_console::pushKeys({kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlRight});
        runScript();
        EXPECT_EQ(game.moveNumber, 4);
    }
}

}  // namespace
}  // namespace tulka::testing
