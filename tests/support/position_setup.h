// Test-only position set-up: a fresh game, edited positions (scripted or random), the
// shuttle game played, the counters checked against the board, and byte-exact
// snapshots of the game record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

#include "console/memory_console.h"
#include "display/screen_state.h"
#include "engine/blocking.h"
#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "engine/pieces.h"
#include "game/settings.h"
#include "savegame/save_state.h"
#include "support/full_scan.h"
#include "support/names.h"
#include "support/shuttle_game.h"

namespace tulka::testing {

// Starts every test from the records as the program starts, the start position and a
// blank in-memory console with no keys queued.
inline void resetGame() {
    game = GameState{};
    settings = Settings{};
    screenState = ScreenState{};
    saveState = SaveState{};
    newGame();
    memory_console::reset();
}

// Returns success when every table and counter equals its board scan, else the first difference.
inline ::testing::AssertionResult countersMatchBoard() {
    const std::string difference = firstCounterDifference();
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

// Removes every piece from the board, leaving an empty board with exact counters.
inline void removeAllPieces() {
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        const CellValue v = game.board[square];
        if (v == kOPiece || v == kXPiece) removePiece(static_cast<Side>(v - 1), static_cast<Square>(square));
    }
}

// Places pieces of one side on the listed squares.
inline void placePieces(Side side, std::initializer_list<Square> squares) {
    for (Square square : squares) placePiece(side, square);
}

// The game record as raw bytes, padding included.
using Snapshot = std::array<unsigned char, sizeof(GameState)>;

inline Snapshot takeSnapshot() {
    Snapshot bytes;
    std::memcpy(bytes.data(), &game, sizeof(GameState));
    return bytes;
}

// Returns the name of the record's field that holds the byte at the offset.
inline std::string fieldAt(std::size_t offset) {
    struct Field {
        const char* name;
        std::size_t offset;
        std::size_t size;
    };
    const Field fields[] = {
        {"board", offsetof(GameState, board), sizeof game.board},
        {"adjacentCount", offsetof(GameState, adjacentCount), sizeof game.adjacentCount},
        {"jumpSourceCount", offsetof(GameState, jumpSourceCount), sizeof game.jumpSourceCount},
        {"openNeighbourCount", offsetof(GameState, openNeighbourCount), sizeof game.openNeighbourCount},
        {"moveCount", offsetof(GameState, moveCount), sizeof game.moveCount},
        {"enclosedCount", offsetof(GameState, enclosedCount), sizeof game.enclosedCount},
        {"pieceCount", offsetof(GameState, pieceCount), sizeof game.pieceCount},
        {"blockedCount", offsetof(GameState, blockedCount), 1},
        {"displayUpdates", offsetof(GameState, displayUpdates), 1},
        {"currentFrom", offsetof(GameState, currentFrom), 1},
        {"currentTo", offsetof(GameState, currentTo), 1},
        {"currentFlips", offsetof(GameState, currentFlips), 1},
        {"sideToMove", offsetof(GameState, sideToMove), 1},
        {"moveNumber", offsetof(GameState, moveNumber), sizeof game.moveNumber},
        {"historyFrom", offsetof(GameState, historyFrom), sizeof game.historyFrom},
        {"historyTo", offsetof(GameState, historyTo), sizeof game.historyTo},
        {"historyFlips", offsetof(GameState, historyFlips), sizeof game.historyFlips},
    };
    for (const Field& field : fields)
        if (offset >= field.offset && offset < field.offset + field.size)
            return std::string(field.name) + "+" + std::to_string(offset - field.offset);
    return "byte " + std::to_string(offset);
}

// Returns success when the two records are equal byte for byte, else names the first difference.
inline ::testing::AssertionResult sameBytes(const Snapshot& now, const Snapshot& before) {
    if (now == before) return ::testing::AssertionSuccess();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i])
            return ::testing::AssertionFailure()
                   << fieldAt(i) << " is " << int{now[i]} << ", was " << int{before[i]};
    return ::testing::AssertionSuccess();
}

// Returns success when the record equals the snapshot byte for byte.
inline ::testing::AssertionResult recordEquals(const Snapshot& before) {
    return sameBytes(takeSnapshot(), before);
}

// Returns success when the record equals the snapshot byte for byte apart from what
// moves made and taken back leave behind: the current move and the history slots
// from firstSlot to lastSlot.
inline ::testing::AssertionResult recordEqualsApartFromMoves(const Snapshot& before, int firstSlot,
                                                             int lastSlot) {
    Snapshot now = takeSnapshot();
    const auto keep = [&](std::size_t offset, int size) {
        if (size > 0) std::memcpy(now.data() + offset, before.data() + offset, size);
    };
    keep(offsetof(GameState, currentFrom), 1);
    keep(offsetof(GameState, currentTo), 1);
    keep(offsetof(GameState, currentFlips), 1);
    const int slots = lastSlot - firstSlot + 1;
    keep(offsetof(GameState, historyFrom) + firstSlot, slots);
    keep(offsetof(GameState, historyTo) + firstSlot, slots);
    keep(offsetof(GameState, historyFlips) + firstSlot, slots);
    return sameBytes(now, before);
}

// Plays the given number of shuttle moves on from the move at hand, each checked for
// legality, as the main loop makes them but without drawing.
inline void playShuttle(int moves) {
    for (int n = game.moveNumber; moves > 0; ++n, --moves) {
        const Move move = shuttleMove(n);
        ASSERT_TRUE(isLegalMove(move.from, move.to)) << "shuttle move " << n;
        game.currentFrom = move.from;
        game.currentTo = move.to;
        playNewMove();
    }
}

// Returns a random playable square.
inline Square randomSquare(std::mt19937& rng) {
    return kCellSquare[std::uniform_int_distribution<int>(0, kPlayableCells - 1)(rng)];
}

// Edits the position at random squares as the editor could, calling afterEach(i, square)
// after edit i and stopping at a fatal failure: an empty cell gets a piece or a block, a
// blocked cell is opened and may get a piece, a piece is removed or flipped.
template <typename AfterEdit>
inline void editRandomly(std::mt19937& rng, int edits, AfterEdit afterEach) {
    for (int i = 0; i < edits; ++i) {
        const Square s = randomSquare(rng);
        const CellValue v = game.board[s];
        const unsigned choice = rng() % 3;
        if (v == kEmpty) {
            if (choice == 2)
                blockCell(s);
            else
                placePiece(static_cast<Side>(choice), s);
        } else if (v == kBlocked) {
            unblockCell(s);
            if (choice != 0) placePiece(static_cast<Side>(choice - 1), s);
        } else if (choice == 0) {
            removePiece(static_cast<Side>(v - 1), s);
        } else {
            flipPiece(static_cast<Side>(2 - v), s);
        }
        afterEach(i, s);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Edits the position at random squares as the editor could.
inline void editRandomly(std::mt19937& rng, int edits) {
    editRandomly(rng, edits, [](int, Square) {});
}

// Edits the position by a script of blank-separated steps, each a mark and a square:
// "oE5" places an O piece, "xE5" an X piece, "~E5" flips the piece, "#E5" blocks the
// empty cell, "-E5" empties the cell (removes its piece or unblocks it); the word
// "clear" removes every piece.
inline void edit(const std::string& script) {
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(script.find(' ', i), script.size());
        const std::string step = script.substr(i, end - i);
        i = end;
        if (step == "clear") {
            removeAllPieces();
            continue;
        }
        const Square s = squareNamed(step.c_str() + 1);
        const CellValue v = game.board[s];
        const bool wantsEmpty = step[0] == 'o' || step[0] == 'x' || step[0] == '#';
        const bool wantsPiece = step[0] == '~';
        if ((wantsEmpty && v != kEmpty) || (wantsPiece && v != kOPiece && v != kXPiece) ||
            (step[0] == '-' && v == kEmpty)) {
            ADD_FAILURE() << "edit step " << step << " does not fit cell value " << int{v};
            continue;
        }
        switch (step[0]) {
        case 'o': placePiece(kO, s); break;
        case 'x': placePiece(kX, s); break;
        case '~': flipPiece(static_cast<Side>(2 - v), s); break;
        case '#': blockCell(s); break;
        case '-':
            if (v == kBlocked)
                unblockCell(s);
            else
                removePiece(static_cast<Side>(v - 1), s);
            break;
        default: ADD_FAILURE() << "bad edit step " << step; break;
        }
    }
}

}  // namespace tulka::testing
