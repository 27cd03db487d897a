// The engine's record: board, counters, current move and history.
#pragma once

#include <cstdint>

namespace tulka {

using Square = std::uint8_t;     // index into board: 22 + 10 * row + column
using CellValue = std::uint8_t;  // see the cell codes below
using Side = std::uint8_t;       // 0 = O, 1 = X
using Score = std::uint16_t;     // 0x8000 is even; compared unsigned

inline constexpr Side kO = 0;
inline constexpr Side kX = 1;

inline constexpr CellValue kEmpty = 0;
inline constexpr CellValue kOPiece = 1;
inline constexpr CellValue kXPiece = 2;
inline constexpr CellValue kBlocked = 4;
inline constexpr CellValue kOffBoard = 12;

inline constexpr int kBoardCells = 133;
inline constexpr Square kFirstSquare = 22;   // A1
inline constexpr Square kCentreSquare = 66;  // E5
inline constexpr Square kLastSquare = 110;   // I9
inline constexpr Square kNoSquare = 0;       // from-square of a grow move or a pass
inline constexpr Square kPassSquare = 1;     // to-square of a pass

// A game may run to kMaxGameMoves moves, so the move number always fits the
// status panel's three digits; the slots above it give a search at the last
// move room for its trial moves and the recorded line its closing 0.
inline constexpr std::uint16_t kMaxGameMoves = 999;
inline constexpr std::uint16_t kMaxSearchPlies = 20;  // the deepest think
inline constexpr int kHistorySlots = 1024;
static_assert(kMaxGameMoves + kMaxSearchPlies + 1 <= kHistorySlots);

// A move as the record holds it in currentFrom/currentTo and in each history slot:
// from is kNoSquare for a grow or a pass, to is kPassSquare for a pass.
struct Move {
    Square from;
    Square to;
    bool operator==(const Move&) const = default;
};

struct GameState {
    // Board and position counters.
    CellValue board[kBoardCells] = {};
    std::uint8_t adjacentCount[2][256] = {};
    std::uint8_t jumpSourceCount[2][256] = {};
    std::uint8_t openNeighbourCount[kBoardCells] = {};
    std::uint8_t moveCount[2] = {};
    std::uint8_t enclosedCount[2] = {};
    std::uint8_t pieceCount[2] = {};
    std::uint8_t blockedCount = 0;
    std::uint8_t displayUpdates = 0;

    // One bit per playable cell (engine/cell_masks.h): the pieces of each side, the
    // empty cells and the cells next to a piece of each side. The piece operations
    // keep them; syncCellMasks rebuilds them after the board is written directly.
    std::uint64_t pieceMask[2] = {};
    std::uint64_t emptyMask = 0;
    std::uint64_t adjacentMask[2] = {};

    // The current move, the side to move and the move history.
    Square currentFrom = 0;
    Square currentTo = 0;
    std::uint8_t currentFlips = 0;
    Side sideToMove = kO;
    std::uint16_t moveNumber = 0;
    Square historyFrom[kHistorySlots] = {};
    Square historyTo[kHistorySlots] = {};
    std::uint8_t historyFlips[kHistorySlots] = {};
};

// The game record, statically allocated: the game's own, and in each helper thread of
// the search a copy of it that the piece operations work on.
[[gnu::tls_model("local-exec")]] extern constinit thread_local GameState game;

}  // namespace tulka
