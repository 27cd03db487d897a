// A full scan of the board: every position table and counter recomputed from
// the cells alone, with its own geometry, to check the incremental ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/game_state.h"

namespace tulka::board_scan {

inline constexpr int kNeighbours[6] = {-11, -10, -1, +11, +10, +1};
inline constexpr int kRing[12] = {-22, -21, -20, -12, -9, -2, +22, +21, +20, +12, +9, +2};

// Returns whether the board index is one of the 61 cells of the hexagon.
constexpr bool onHexagon(int square) {
    const int t = square - 22;
    if (t < 0 || t > 88) return false;
    const int row = t / 10;
    const int column = t % 10;
    return column <= 8 && row - column >= -4 && row - column <= 4;
}

struct Tables {
    std::uint8_t adjacentCount[2][256] = {};
    std::uint8_t jumpSourceCount[2][256] = {};
    std::uint8_t openNeighbourCount[kBoardCells] = {};
    std::uint8_t moveCount[2] = {};
    std::uint8_t enclosedCount[2] = {};
    std::uint8_t pieceCount[2] = {};
    std::uint8_t blockedCount = 0;
};

// Returns the tables as their definitions give them for the board of g.
inline Tables scan(const GameState& g) {
    Tables t;
    for (int c = 0; c < kBoardCells; ++c) {
        const CellValue v = g.board[c];
        if (v == kEmpty || v == kBlocked)
            for (int d : kNeighbours) ++t.openNeighbourCount[c + d];
        if (v == kBlocked) ++t.blockedCount;
        if (v != kOPiece && v != kXPiece) continue;
        const int side = v - 1;
        ++t.pieceCount[side];
        for (int d : kNeighbours) ++t.adjacentCount[side][c + d];
        for (int r : kRing) {
            ++t.jumpSourceCount[side][c + r];
            if (g.board[c + r] == kEmpty) ++t.moveCount[side];
        }
    }
    for (int c = 0; c < kBoardCells; ++c) {
        const CellValue v = g.board[c];
        if (v == kEmpty)
            for (int side = 0; side < 2; ++side)
                if (t.adjacentCount[side][c] != 0) ++t.moveCount[side];
        if ((v == kOPiece || v == kXPiece) && t.openNeighbourCount[c] == 0) ++t.enclosedCount[v - 1];
    }
    return t;
}

// Returns the name of the first cell, table or counter of g that differs from
// the full scan, or an empty string when all agree.
inline std::string mismatch(const GameState& g) {
    for (int c = 0; c < kBoardCells; ++c) {
        const CellValue v = g.board[c];
        const bool valid = onHexagon(c) ? (v == kEmpty || v == kOPiece || v == kXPiece || v == kBlocked)
                                        : v == kOffBoard;
        if (!valid) {
            std::string text = "board[";
            text.append(std::to_string(c));
            text.push_back(']');
            return text;
        }
    }
    const Tables t = scan(g);
    for (int side = 0; side < 2; ++side) {
        const auto named = [side](const char* table) {
            std::string text = table;
            text.append(side == 0 ? "[O]" : "[X]");
            return text;
        };
        if (std::memcmp(t.adjacentCount[side], g.adjacentCount[side], 256) != 0) return named("adjacentCount");
        if (std::memcmp(t.jumpSourceCount[side], g.jumpSourceCount[side], 256) != 0)
            return named("jumpSourceCount");
        if (t.moveCount[side] != g.moveCount[side]) return named("moveCount");
        if (t.enclosedCount[side] != g.enclosedCount[side]) return named("enclosedCount");
        if (t.pieceCount[side] != g.pieceCount[side]) return named("pieceCount");
    }
    if (std::memcmp(t.openNeighbourCount, g.openNeighbourCount, kBoardCells) != 0) return "openNeighbourCount";
    if (t.blockedCount != g.blockedCount) return "blockedCount";
    return {};
}

}  // namespace tulka::board_scan
