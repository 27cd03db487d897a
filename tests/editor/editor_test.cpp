// The position editor: Ins and Del at move 0, and the block/unblock arithmetic.
#include <cstring>
#include <vector>

#include "game/scripted_game.h"
#include "game/squares.h"

namespace tulka::testing {
namespace {

using Editor = GameTest;

// Scripted keys run through the game, and the tests then read the shared game record and the
// console's character cells. A script only queues keys; the state changes in runScript(), so
// expectations come after it. Each case here holds a square, the keys pressed there, and the value
// and glyph they must leave.
struct EditCase {
    Square square;
    std::vector<KeyValue> keys;
    CellValue value;
    char glyph;
};

// Ins turns an empty or blocked cell or an X into O, and an O into X. Del empties a piece or a
// blocked cell and blocks an empty one, so on A1, which starts with O, Del, Del, Ins goes empty,
// blocked, O.
const EditCase kEditCases[] = {
    {E5, {kKeyIns}, kOPiece, 'o'},
    {E5, {kKeyIns, kKeyIns}, kXPiece, 'x'},
    {E5, {kKeyIns, kKeyIns, kKeyIns}, kOPiece, 'o'},
    {A5, {kKeyIns}, kOPiece, 'o'},
    {A5, {kKeyDel}, kEmpty, '.'},
    {E5, {kKeyDel}, kBlocked, '#'},
    {E5, {kKeyDel, kKeyDel}, kEmpty, '.'},
    {E5, {kKeyDel, kKeyIns}, kOPiece, 'o'},
    {A1, {kKeyDel, kKeyDel, kKeyIns}, kOPiece, 'o'},
};

TEST_F(Editor, InsAndDelOnTheCursorsCell) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(::testing::Message() << int(c.square) << " after " << c.keys.size() << " keys");
        // Without a reset the cases would build on each other: the O left on E5 by the first would
        // make the second end in O, not X.
        startFreshGame();
        KeyScript script;
        script.walkTo(c.square);
        for (KeyValue key : c.keys) script.press({key});
        runScript();
        EXPECT_EQ(game.board[c.square], c.value);
        // Puts the cell's console position into screenState, which the next line reads.
        locateCell(c.square);
        EXPECT_EQ(memory_console::charAt(screenState.cellColumn, screenState.cellRow), c.glyph);
        EXPECT_TRUE(countersMatchBoard());
        EXPECT_EQ(game.sideToMove, kO);
        EXPECT_EQ(memory_console::errorBeepCount(), 0);
    }
}

TEST_F(Editor, DelOnAnXPieceAtTheStart) {
    KeyScript script;
    script.at(A5, kKeyDel);
    runScript();
    EXPECT_EQ(game.pieceCount[kX], 2);
    EXPECT_EQ(memory_console::charAt(14, 2), '.');
}

TEST_F(Editor, BlockingCountsOffEveryMoveOntoTheCell) {
    KeyScript script;
    script.at(A3, kKeyIns);  // B2 has A1 next to it and A3, D3 in its second ring
    script.at(D3, kKeyIns);
    runScript();
    // Read after the two pieces are placed, so the differences below come from B2 alone.
    const int o = game.moveCount[kO];
    const int x = game.moveCount[kX];
    script.at(B2, kKeyDel);
    runScript();
    EXPECT_EQ(game.board[B2], kBlocked);
    EXPECT_EQ(game.blockedCount, 1);
    // One grow from A1 and two jumps, from A3 and D3; no X piece stands within two cells of B2.
    EXPECT_EQ(game.moveCount[kO], o - 3);
    EXPECT_EQ(game.moveCount[kX], x);
    script.press({kKeyDel});
    runScript();
    EXPECT_EQ(game.board[B2], kEmpty);
    EXPECT_EQ(game.blockedCount, 0);
    EXPECT_EQ(game.moveCount[kO], o);
    EXPECT_EQ(game.moveCount[kX], x);
}

TEST_F(Editor, InsOnABlockedCellIsInsOnAnEmptyOne) {
    KeyScript script;
    script.at(B2, kKeyIns);
    runScript();
    // Copied because startFreshGame() resets the shared record.
    const GameState direct = game;
    startFreshGame();
    KeyScript again;
    again.at(B2, kKeyDel);
    again.press({kKeyIns});
    runScript();
    EXPECT_EQ(std::memcmp(game.board, direct.board, sizeof game.board), 0);
    EXPECT_EQ(std::memcmp(game.moveCount, direct.moveCount, sizeof game.moveCount), 0);
    EXPECT_EQ(std::memcmp(game.enclosedCount, direct.enclosedCount, sizeof game.enclosedCount), 0);
    EXPECT_EQ(std::memcmp(game.openNeighbourCount, direct.openNeighbourCount, sizeof game.openNeighbourCount),
              0);
    EXPECT_EQ(game.blockedCount, 0);
}

TEST_F(Editor, RefusedAfterTheFirstMoveAndOpenAgainAtMoveZero) {
    KeyScript script;
    script.move(A1, B2);
    script.at(E5, kKeyIns);
    script.press({kKeyDel});
    runScript();
    // One beep for each refused key, Ins and Del.
    EXPECT_EQ(memory_console::errorBeepCount(), 2);
    EXPECT_EQ(game.board[E5], kEmpty);
    EXPECT_EQ(game.moveNumber, 1);
    // Back at move 0 the editor opens, and an edit cuts the recorded line.
    script.press({kKeyCtrlPgUp, kKeyIns, kKeyCtrlRight});
    runScript();
    EXPECT_EQ(game.board[E5], kOPiece);
    // Ctrl+Right finds no move left to replay, so the game stays at move 0, without a further
    // beep.
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(game.historyTo[0], 0);
    EXPECT_EQ(memory_console::errorBeepCount(), 2);
}

}  // namespace
}  // namespace tulka::testing
