// Square and move names as the tests write and read them, free of the test
// framework so that the fuzzer's board scan uses them too.
#pragma once

#include <string>

#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/move_text.h"

namespace tulka::testing {

// Returns a square's two-character name as a string.
inline std::string nameOf(Square square) {
    const auto name = squareName(square);
    return {name[0], name[1]};
}

// Returns a move as files and the engine program write it: "B2", "A1-A3" or "--".
inline std::string moveText(Square from, Square to) { return moveWord(tulka::moveText({from, to})); }

// Returns the square of a move's source or destination as the tests write it: "" for
// none (a grow's source), "--" for the pass, else a name such as "E5".
constexpr Square squareOf(const char* name) {
    if (name[0] == '\0') return kNoSquare;
    if (name[0] == '-') return kPassSquare;
    return squareNamed(name);
}

}  // namespace tulka::testing
