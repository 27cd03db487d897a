// Feeds arbitrary bytes to the saved-game reader, on the start position or on a
// position edited as the position editor would, and checks the game it leaves:
// every table equals its full board scan, the recorded line is exactly the moves
// made, and each of those moves replays legally from the position before move 1.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "savegame/scanner.h"
#include "support/full_scan.h"

namespace tulka::testing {
namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "load_fuzz: %s\n", what);
    std::abort();
}

void requireScanAgrees(const char* when) {
    const std::string wrong = firstCounterDifference();
    if (wrong.empty()) return;
    std::fprintf(stderr, "load_fuzz: %s differs from its board scan %s\n", wrong.c_str(), when);
    std::abort();
}

// Applies one editor change: Ins when bit 7 is set, else Del, on a cell chosen by the low bits.
void editCell(std::uint8_t code) {
    const Square square = kPlayableSquares[(code & 0x7F) % kPlayableSquares.size()];
    if (code & 0x80)
        insertAt(square);
    else
        deleteAt(square);
}

// Edits the start position as the selector byte says and returns the number of
// input bytes the edits used: 0x80 to 0xBF make one to eight changes chosen by a
// fixed generator; 0xC0 to 0xFF take one change from each of the next
// (selector AND 0x3F) bytes, so that any position can be built.
std::size_t editPosition(std::uint8_t selector, const std::uint8_t* rest, std::size_t size) {
    if (selector >= 0xC0) {
        const std::size_t edits = std::min<std::size_t>(selector & 0x3F, size);
        for (std::size_t i = 0; i < edits; ++i) editCell(rest[i]);
        return edits;
    }
    std::uint32_t seed = selector & 0x3F;
    const int edits = 1 + (seed & 7);
    for (int i = 0; i < edits; ++i) {
        seed = seed * 1103515245u + 12345u;
        editCell(static_cast<std::uint8_t>(seed >> 16));
    }
    return 0;
}

// Returns whether the move is legal for the side to move, judged from the cells
// alone so that a wrong counter cannot vouch for itself.
bool legalOnBoard(Square from, Square to) {
    const CellValue own = pieceOf(game.sideToMove);
    if (to == kPassSquare) {
        const ScannedCounters scan = scanBoard();
        return from == kNoSquare && scan.moveCount[game.sideToMove] == 0 &&
               scan.moveCount[game.sideToMove ^ 1] != 0;
    }
    if (to < kFirstSquare || to > kLastSquare || game.board[to] != kEmpty) return false;
    if (from == kNoSquare) {
        for (int d : kNeighbourOffsets)
            if (game.board[to + d] == own) return true;
        return false;
    }
    if (from < kFirstSquare || from > kLastSquare || game.board[from] != own) return false;
    for (int r : kRingOffsets)
        if (to - from == r) return true;
    return false;
}

bool sameTables(const GameState& a, const GameState& b) {
    return std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
           std::memcmp(a.adjacentCount, b.adjacentCount, sizeof a.adjacentCount) == 0 &&
           std::memcmp(a.jumpSourceCount, b.jumpSourceCount, sizeof a.jumpSourceCount) == 0 &&
           std::memcmp(a.openNeighbourCount, b.openNeighbourCount, sizeof a.openNeighbourCount) == 0 &&
           std::memcmp(a.moveCount, b.moveCount, sizeof a.moveCount) == 0 &&
           std::memcmp(a.enclosedCount, b.enclosedCount, sizeof a.enclosedCount) == 0 &&
           std::memcmp(a.pieceCount, b.pieceCount, sizeof a.pieceCount) == 0 &&
           a.blockedCount == b.blockedCount;
}

GameState start;
GameState loaded;

}  // namespace
}  // namespace tulka::testing

using namespace tulka;
using namespace tulka::testing;

// A first byte of 0x80 or more selects an edited position and is not part of
// the file; any other input is a file replayed on the start position.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game = GameState{};
    newGame();
    if (size > 0 && data[0] >= 0x80) {
        const std::size_t used = 1 + editPosition(data[0], data + 1, size - 1);
        data += used;
        size -= used;
    }
    requireScanAgrees("after the edits");
    start = game;

    game.displayUpdates = 1;
    replaySavedGame(data, size);
    requireScanAgrees("after loading");
    const std::uint16_t moves = game.moveNumber;
    require(moves <= kMaxGameMoves, "game longer than the history allows");
    require(game.historyTo[moves] == 0, "recorded line runs on past the game");
    require(game.sideToMove == (moves & 1), "side to move does not alternate from O");
    loaded = game;

    // Loading again over the loaded game takes it back and gives the same game.
    replaySavedGame(data, size);
    require(sameTables(game, loaded) && game.moveNumber == moves, "second load differs");
    require(std::memcmp(game.historyFrom, loaded.historyFrom, moves) == 0 &&
                std::memcmp(game.historyTo, loaded.historyTo, moves) == 0 &&
                std::memcmp(game.historyFlips, loaded.historyFlips, moves) == 0,
            "second load recorded other moves");

    // Every recorded move, replayed from the position before move 1, is legal
    // there and captures what the load recorded.
    game = start;
    game.displayUpdates = 0;
    for (std::uint16_t slot = 0; slot < moves; ++slot) {
        const Square from = loaded.historyFrom[slot];
        const Square to = loaded.historyTo[slot];
        require(to != 0, "recorded line ends before the last move made");
        require(legalOnBoard(from, to), "a loaded move was not legal");
        game.currentFrom = from;
        game.currentTo = to;
        playMove();
        require(game.historyFlips[slot] == loaded.historyFlips[slot], "flips differ on replay");
    }
    requireScanAgrees("on replay");
    require(sameTables(game, loaded), "replayed position differs from the loaded one");
    return 0;
}
