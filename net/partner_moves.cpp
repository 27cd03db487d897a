/*
 * Compares the two sides' games by digest. A digest taken after a move comes from really playing
 * it on the one global game, and one from before it by taking the move back. Both trials copy the
 * game to beforeTrial first and restore it after, so they must not nest.
 */
#include "net/partner_moves.h"

#include <sodium.h>

#include "engine/board.h"
#include "engine/moves.h"

namespace tulka {

std::uint64_t positionDigest() {
    // Board cells go in square order, then the side, then the move number high byte first, so 300
    // adds 1 and 44. Both sides must agree on this order.
    std::uint8_t bytes[61 + 3];
    int size = 0;
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if (isPlayable(square)) bytes[size++] = game.board[square];
    bytes[size++] = game.sideToMove;
    bytes[size++] = static_cast<std::uint8_t>(game.moveNumber >> 8);
    bytes[size++] = static_cast<std::uint8_t>(game.moveNumber);
    std::uint8_t hash[8];
    crypto_generichash(hash, sizeof hash, bytes, static_cast<unsigned long long>(size), nullptr, 0);
    std::uint64_t digest = 0;
    for (std::uint8_t b : hash) digest = digest << 8 | b;
    return digest;
}

namespace {

// The game as it was before a trial of the partner's move, which is put back after.
constinit GameState beforeTrial;

}  // namespace

std::uint64_t digestBeforeLastMove() {
    if (game.moveNumber == 0) return positionDigest();
    beforeTrial = game;
    game.displayUpdates = 0;
    takeBackMove();
    const std::uint64_t digest = positionDigest();
    game = beforeTrial;
    return digest;
}

MoveVerdict judgePartnerMove(Side partnerSide, std::uint16_t moveNumber, Move move, std::uint64_t digest) {
    if (game.sideToMove != partnerSide) return MoveVerdict::outOfTurn;
    if (moveNumber != game.moveNumber) return MoveVerdict::otherPosition;
    if (gameFinished() || !isLegalMove(move.from, move.to)) return MoveVerdict::illegal;
    beforeTrial = game;
    // Zeroed after the copy, so restoring the game brings its value back too.
    game.displayUpdates = 0;
    game.currentFrom = move.from;
    game.currentTo = move.to;
    playMove();
    const bool same = positionDigest() == digest;
    game = beforeTrial;
    return same ? MoveVerdict::legal : MoveVerdict::wrongDigest;
}

}  // namespace tulka
