// What a side checks of the partner's moves: that it is the partner's turn, that
// the move is legal in the position at hand, and that both see the same position
// after it, by a digest of the board, the side to move and the move number.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// Returns the digest of the game's position: its 61 cells, side to move and move number.
std::uint64_t positionDigest();

// Returns the digest of the position before the game's last move, or of the
// position at hand at move 0.
std::uint64_t digestBeforeLastMove();

enum class MoveVerdict : std::uint8_t { legal, outOfTurn, otherPosition, illegal, wrongDigest };

// Returns whether the partner, playing partnerSide, may make the move at moveNumber
// in the game's position, and whether the position after it has the digest. The
// game is as before when it returns; nothing is drawn.
MoveVerdict judgePartnerMove(Side partnerSide, std::uint16_t moveNumber, Move move, std::uint64_t digest);

}  // namespace tulka
