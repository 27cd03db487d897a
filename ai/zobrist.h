// Position keys for the transposition table: one random 64-bit number per piece of
// each side on each square and per blocked square, and one for the side to move.
#pragma once

#include <array>
#include <cstdint>

#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

using PositionKey = std::uint64_t;

// Returns the n-th number of a fixed pseudo-random sequence (splitmix64), so the keys are
// the same in every build and run.
constexpr std::uint64_t keyNumber(std::uint64_t n) {
    std::uint64_t z = (n + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Returns a table of keys, one per square, numbered from the given start of the sequence.
constexpr std::array<PositionKey, kBoardCells> squareKeys(std::uint64_t start) {
    std::array<PositionKey, kBoardCells> keys{};
    for (int square = 0; square < kBoardCells; ++square) keys[square] = keyNumber(start + square);
    return keys;
}

inline constexpr std::array<std::array<PositionKey, kBoardCells>, 2> kPieceKey = {squareKeys(0),
                                                                                  squareKeys(kBoardCells)};
inline constexpr std::array<PositionKey, kBoardCells> kBlockedKey = squareKeys(2 * kBoardCells);
inline constexpr PositionKey kXToMoveKey = keyNumber(3 * kBoardCells);
// The evaluation flags of a think change every value, so they are part of the key.
inline constexpr PositionKey kPhaseKey = keyNumber(3 * kBoardCells + 1);
inline constexpr PositionKey kVariantKey = keyNumber(3 * kBoardCells + 2);

// Returns the key of the present position with its side to move and evaluation flags.
PositionKey positionKey();

// Returns the key after the move of the side to move, from the key before it: it reads the
// position before the move (the guard of ai/masks_only_move.h works it out first).
inline PositionKey keyAfterMove(PositionKey key, Move move) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    key ^= kXToMoveKey;
    if (move.to == kPassSquare) return key;
    key ^= kPieceKey[s][move.to];
    if (move.from != kNoSquare) key ^= kPieceKey[s][move.from];
    for (CellMask m = kNeighbourMask[move.to] & g.pieceMask[s ^ 1]; m != 0; m &= m - 1) {
        const Square flipped = lowestSquare(m);
        key ^= kPieceKey[kO][flipped] ^ kPieceKey[kX][flipped];
    }
    return key;
}

}  // namespace tulka
