/*
 * Each operation is the shared piece update with everything kept, redrawing included, so the
 * counters match the board after every call.
 */
#include "engine/pieces.h"

#include "engine/piece_change.h"

namespace tulka {

void placePiece(Side side, Square square) { changePiece<kKeepAll, PieceChange::kPlace>(side, square); }

void removePiece(Side side, Square square) { changePiece<kKeepAll, PieceChange::kRemove>(side, square); }

void flipPiece(Side newSide, Square square) { changePiece<kKeepAll, PieceChange::kFlip>(newSide, square); }

}  // namespace tulka
