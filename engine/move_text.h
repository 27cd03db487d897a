// Moves as text: five characters as the status panel and the saved game's entries
// show them ("A5-C5", "   B2" for a grow, "   --" for a pass), or the same word
// without its leading blanks, as the engine program and the tests write moves.
#pragma once

#include <array>
#include <string_view>

#include "engine/board.h"
#include "engine/game_state.h"

namespace tulka {

// The five characters of a move and a closing NUL.
using MoveText = std::array<char, 6>;

// Returns the move's text: the source's name, '-' for a jump or else a blank, the
// destination's name.
constexpr MoveText moveText(Move move) {
    const auto from = squareName(move.from);
    const auto to = squareName(move.to);
    return {from[0], from[1], move.from != kNoSquare ? '-' : ' ', to[0], to[1], '\0'};
}

// Returns the move's word within its text: "A5-C5", "B2" or "--".
constexpr const char* moveWord(const MoveText& text) { return text.data() + (text[2] == ' ' ? 3 : 0); }

// Returns the move a word names, "A5-C5", "B2" or "--"; the names are not checked.
constexpr Move moveNamed(std::string_view word) {
    if (word.starts_with('-')) return {kNoSquare, kPassSquare};
    if (word.size() >= 5 && word[2] == '-')
        return {squareNamed(word[0], word[1]), squareNamed(word[3], word[4])};
    return {kNoSquare, squareNamed(word[0], word[1])};
}

}  // namespace tulka
