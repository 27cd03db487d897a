// Test-only recomputation of the position counters from the board alone, and a
// move generator and move-tree count that never read the counters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "support/names.h"

namespace tulka::testing {

// Every table and counter that the piece operations keep, as a scan of the board gives it.
struct ScannedCounters {
    std::uint8_t adjacentCount[2][256] = {};
    std::uint8_t jumpSourceCount[2][256] = {};
    std::uint8_t openNeighbourCount[kBoardCells] = {};
    std::uint8_t moveCount[2] = {};
    std::uint8_t enclosedCount[2] = {};
    std::uint8_t pieceCount[2] = {};
    std::uint8_t blockedCount = 0;
};

// Returns whether the cell value is a piece of either side.
inline bool holdsPiece(CellValue value) { return value == kOPiece || value == kXPiece; }

// The 61 playable squares in increasing order.
inline constexpr auto kPlayableSquares = [] {
    std::array<Square, 61> squares{};
    std::size_t n = 0;
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if (isPlayable(square)) squares[n++] = static_cast<Square>(square);
    return squares;
}();

// Returns the counters recomputed from game.board: each piece counts on its six
// neighbours and twelve ring cells, each playable cell without a piece (empty or
// blocked) counts as open for its six neighbours.
inline ScannedCounters scanBoard() {
    const CellValue* board = game.board;
    const int* neighbours = kNeighbourOffsets.data();
    const int* ring = kRingOffsets.data();
    ScannedCounters scan;
    for (int p : kPlayableSquares) {
        const CellValue v = board[p];
        if (holdsPiece(v)) {
            const int side = v - 1;
            ++scan.pieceCount[side];
            for (int i = 0; i < 6; ++i) ++scan.adjacentCount[side][p + neighbours[i]];
            for (int i = 0; i < 12; ++i) {
                ++scan.jumpSourceCount[side][p + ring[i]];
                if (board[p + ring[i]] == kEmpty) ++scan.moveCount[side];
            }
        } else {
            for (int i = 0; i < 6; ++i) ++scan.openNeighbourCount[p + neighbours[i]];
            if (v == kBlocked) ++scan.blockedCount;
        }
    }
    for (int p : kPlayableSquares) {
        const CellValue v = board[p];
        if (v == kEmpty) {
            if (scan.adjacentCount[kO][p] != 0) ++scan.moveCount[kO];
            if (scan.adjacentCount[kX][p] != 0) ++scan.moveCount[kX];
        } else if (holdsPiece(v) && scan.openNeighbourCount[p] == 0) {
            ++scan.enclosedCount[v - 1];
        }
    }
    return scan;
}

// Returns a readable name for a table entry: its board name, or its number for frame cells.
inline std::string entryName(const char* table, const char* side, int square) {
    std::string name = table;
    if (side) {
        name += '[';
        name += side;
        name += ']';
    }
    name += '[';
    if (isPlayable(square)) {
        name += nameOf(static_cast<Square>(square));
    } else {
        name += std::to_string(square);
    }
    name += ']';
    return name;
}

// Returns the first cell mask that does not mirror the board, or "" when all do.
inline std::string firstMaskDifference() {
    std::uint64_t pieces[2] = {};
    std::uint64_t empty = 0;
    std::uint64_t adjacent[2] = {};
    for (std::size_t cell = 0; cell < kPlayableSquares.size(); ++cell) {
        const Square square = kPlayableSquares[cell];
        const std::uint64_t bit = std::uint64_t{1} << cell;
        if (game.board[square] == kEmpty) empty |= bit;
        for (int side : {0, 1}) {
            if (game.board[square] == side + 1) pieces[side] |= bit;
            if (game.adjacentCount[side][square] != 0) adjacent[side] |= bit;
        }
    }
    if (game.emptyMask != empty) return "emptyMask does not mirror the board";
    for (int side : {0, 1}) {
        if (game.pieceMask[side] != pieces[side]) return "pieceMask does not mirror the board";
        if (game.adjacentMask[side] != adjacent[side]) return "adjacentMask does not mirror adjacentCount";
    }
    return "";
}

// Returns the first counter that differs from its board scan, or "" when all agree.
inline std::string firstCounterDifference() {
    const ScannedCounters scan = scanBoard();
    if (std::memcmp(game.adjacentCount, scan.adjacentCount, sizeof scan.adjacentCount) == 0 &&
        std::memcmp(game.jumpSourceCount, scan.jumpSourceCount, sizeof scan.jumpSourceCount) == 0 &&
        std::memcmp(game.openNeighbourCount, scan.openNeighbourCount, sizeof scan.openNeighbourCount) == 0 &&
        std::memcmp(game.moveCount, scan.moveCount, 2) == 0 &&
        std::memcmp(game.enclosedCount, scan.enclosedCount, 2) == 0 &&
        std::memcmp(game.pieceCount, scan.pieceCount, 2) == 0 && game.blockedCount == scan.blockedCount)
        return "";
    const auto differs = [](std::string what, int actual, int expected) {
        what += " is ";
        what += std::to_string(actual);
        what += ", the board gives ";
        what += std::to_string(expected);
        return what;
    };
    const char* sideName[2] = {"O", "X"};
    for (int side : {0, 1}) {
        for (int q = 0; q < 256; ++q) {
            if (game.adjacentCount[side][q] != scan.adjacentCount[side][q])
                return differs(entryName("adjacentCount", sideName[side], q), game.adjacentCount[side][q],
                               scan.adjacentCount[side][q]);
            if (game.jumpSourceCount[side][q] != scan.jumpSourceCount[side][q])
                return differs(entryName("jumpSourceCount", sideName[side], q), game.jumpSourceCount[side][q],
                               scan.jumpSourceCount[side][q]);
        }
    }
    for (int q = 0; q < kBoardCells; ++q)
        if (game.openNeighbourCount[q] != scan.openNeighbourCount[q])
            return differs(entryName("openNeighbourCount", nullptr, q), game.openNeighbourCount[q],
                           scan.openNeighbourCount[q]);
    for (int side : {0, 1}) {
        if (game.moveCount[side] != scan.moveCount[side])
            return differs(std::string("moveCount ") + sideName[side], game.moveCount[side],
                           scan.moveCount[side]);
        if (game.enclosedCount[side] != scan.enclosedCount[side])
            return differs(std::string("enclosedCount ") + sideName[side], game.enclosedCount[side],
                           scan.enclosedCount[side]);
        if (game.pieceCount[side] != scan.pieceCount[side])
            return differs(std::string("pieceCount ") + sideName[side], game.pieceCount[side],
                           scan.pieceCount[side]);
    }
    if (game.blockedCount != scan.blockedCount)
        return differs("blockedCount", game.blockedCount, scan.blockedCount);
    return firstMaskDifference();
}

struct ScannedMove {
    Square from;
    Square to;
};

// Returns every legal grow and jump of the side, found on the board alone: a grow
// once per empty cell next to an own piece, a jump once per (own piece, empty ring cell).
inline std::vector<ScannedMove> generateMoves(Side side) {
    const CellValue own = pieceOf(side);
    std::vector<ScannedMove> moves;
    for (int t : kPlayableSquares) {
        if (game.board[t] != kEmpty) continue;
        for (int d : kNeighbourOffsets) {
            if (game.board[t + d] == own) {
                moves.push_back({kNoSquare, static_cast<Square>(t)});
                break;
            }
        }
        for (int r : kRingOffsets)
            if (game.board[t + r] == own)
                moves.push_back({static_cast<Square>(t + r), static_cast<Square>(t)});
    }
    return moves;
}

// Makes the move for the side to move, then counts it and passes the turn.
inline void makeScannedMove(Square from, Square to) {
    game.currentFrom = from;
    game.currentTo = to;
    makeMove();
    ++game.moveNumber;
    game.sideToMove ^= 1;
}

// Takes back the last move made.
inline void unmakeScannedMove() {
    game.sideToMove ^= 1;
    --game.moveNumber;
    unmakeMove();
}

// Returns the leaves of the move tree to the depth, with moves generated from the
// board alone: a forced pass is the one move, and none once neither side can move.
inline std::uint64_t scanPerft(int depth) {
    if (depth == 0) return 1;
    const std::vector<ScannedMove> moves = generateMoves(game.sideToMove);
    if (moves.empty()) {
        if (generateMoves(game.sideToMove ^ 1).empty()) return 0;
        makeScannedMove(kNoSquare, kPassSquare);
        const std::uint64_t leaves = scanPerft(depth - 1);
        unmakeScannedMove();
        return leaves;
    }
    if (depth == 1) return moves.size();
    std::uint64_t leaves = 0;
    for (const ScannedMove& move : moves) {
        makeScannedMove(move.from, move.to);
        leaves += scanPerft(depth - 1);
        unmakeScannedMove();
    }
    return leaves;
}

}  // namespace tulka::testing
