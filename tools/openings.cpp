#include "tools/openings.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/board.h"
#include "engine/move_generation.h"
#include "engine/move_text.h"
#include "engine/moves.h"

namespace tulka {

namespace {

// Returns whether the two characters name one of the 61 cells.
bool isCellName(std::string_view name) {
    return name.size() == 2 && name[0] >= 'A' && name[0] <= 'I' && name[1] >= '1' && name[1] <= '9' &&
           isPlayable(squareNamed(name[0], name[1]));
}

// Returns whether the word is a move's word, with the move in move.
bool parseMoveWord(std::string_view word, Move& move) {
    const bool named =
        word == "--" || isCellName(word) ||
        (word.size() == 5 && word[2] == '-' && isCellName(word.substr(0, 2)) && isCellName(word.substr(3)));
    if (named) move = moveNamed(word);
    return named;
}

// Returns the next number of a splitmix64 sequence, which every platform repeats alike.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Returns the board and the side to move, which tell positions apart.
std::string positionText() {
    std::string text(game.board + kFirstSquare, game.board + kLastSquare + 1);
    text += static_cast<char>(game.sideToMove);
    return text;
}

// Sets up the start position with O to move and no moves made.
void startPosition() {
    game = GameState{};
    newGame();
}

}  // namespace

bool playOpening(const Opening& opening) {
    startPosition();
    for (const Move& move : opening) {
        if (!isLegalMove(move.from, move.to)) return false;
        game.currentFrom = move.from;
        game.currentTo = move.to;
        playNewMove();
    }
    return true;
}

bool readOpenings(const char* path, std::vector<Opening>& openings, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::istringstream words(line);
        Opening opening;
        for (std::string word; words >> word;) {
            if (word.starts_with('#')) break;
            Move move{};
            if (!parseMoveWord(word, move)) {
                error = "line " + std::to_string(lineNumber) + ": not a move: " + word.substr(0, 8);
                return false;
            }
            opening.push_back(move);
        }
        if (opening.empty()) continue;
        if (!playOpening(opening)) {
            error = "line " + std::to_string(lineNumber) + ": a move that is not legal there";
            return false;
        }
        openings.push_back(opening);
    }
    if (openings.empty()) error = "holds no opening";
    return !openings.empty();
}

std::string openingLine(const Opening& opening) {
    std::string line;
    for (const Move& move : opening) {
        if (!line.empty()) line += ' ';
        line += moveWord(moveText(move));
    }
    return line;
}

std::vector<Opening> randomOpenings(int count, std::uint64_t seed, int minPlies, int maxPlies) {
    std::vector<Opening> openings;
    std::set<std::string> reached;
    std::uint64_t state = seed;
    // Far more tries than positions of a few plies would need, so a count too large ends.
    for (int tries = 0; static_cast<int>(openings.size()) < count && tries < 100 * count; ++tries) {
        const int plies = minPlies + static_cast<int>(nextRandom(state) % (maxPlies - minPlies + 1));
        Opening opening;
        startPosition();
        while (static_cast<int>(opening.size()) < plies && !isGameOver()) {
            std::vector<Move> moves;
            if (mustPass()) moves.push_back({kNoSquare, kPassSquare});
            forEachMove(game.sideToMove, [&](Square from, Square to) {
                moves.push_back({from, to});
                return false;
            });
            const Move move = moves[nextRandom(state) % moves.size()];
            game.currentFrom = move.from;
            game.currentTo = move.to;
            playNewMove();
            opening.push_back(move);
        }
        if (reached.insert(positionText()).second) openings.push_back(opening);
    }
    return openings;
}

}  // namespace tulka
