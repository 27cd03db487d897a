/*
 * Turns saved-game text into moves on the live game. A state machine fed byte by byte writes the
 * squares it reads straight into game.currentFrom and game.currentTo, and tries the move when a
 * separator ends the entry. An entry counts only if its number is one above game.moveNumber, so a
 * whole game needs startReplay first and its bytes in order. A separate pass splits the text into
 * words to find the highest entry without touching the game.
 */
#include "savegame/scanner.h"

#include <algorithm>
#include <string_view>

#include "engine/board.h"
#include "engine/moves.h"

namespace tulka {

namespace {

enum ByteClass : std::uint8_t { kOther, kBlank, kLineEnd, kDigit, kRowLetter, kDash };

constexpr ByteClass classOf(std::uint8_t byte) {
    if (byte == ' ' || byte == '\t') return kBlank;
    if (byte == '\r' || byte == '\n') return kLineEnd;
    if (byte >= '0' && byte <= '9') return kDigit;
    if (byte >= 'A' && byte <= 'I') return kRowLetter;
    if (byte == '-') return kDash;
    return kOther;
}

// Entry numbers take a further digit only below this, so they stay within the
// longest game the history holds.
constexpr std::int16_t kEntryNumberDigitLimit = kMaxGameMoves / 10 + 1;

// Makes a scanned entry as the main loop makes a move, without the blinking.
void makeEntry() {
    if (!atMoveLimit()) playNewMove();
}

void tryGrowOrJump() {
    if (isLegalMove(game.currentFrom, game.currentTo)) makeEntry();
}

void tryPass() {
    if (!isLegalMove(kNoSquare, kPassSquare)) return;
    // State 7 is reached only with currentFrom still kNoSquare, so the target alone is set here.
    game.currentTo = kPassSquare;
    makeEntry();
}

}  // namespace

void scanByte(MoveScanner& scanner, std::uint8_t byte) {
    const ByteClass type = classOf(byte);
    const bool separator = type == kBlank || type == kLineEnd;
    std::uint8_t next = 0;
    // State 0 skips to the next separator, 1 stands before a word, 2 reads the entry number, 3
    // waits for a row letter or dash, 4 for the column digit, 5 holds a whole square, 6 and 7 have
    // seen one and two dashes of a pass. Branches that set no next state fall back to 0, which
    // drops the entry. After 12 moves, "13 A5-C5 " goes through 2, 2, 3, 4, 5, 3, 4, 5 and back to
    // 1, where the jump is tried.
    switch (scanner.state) {
    case 0: next = separator ? 1 : 0; break;
    case 1:
        if (type == kDigit) {
            scanner.entryNumber = byte - '0';
            next = 2;
        } else {
            next = separator ? 1 : 0;
        }
        break;
    case 2:
        if (type == kDigit) {
            if (scanner.entryNumber < kEntryNumberDigitLimit) {
                scanner.entryNumber = static_cast<std::int16_t>(scanner.entryNumber * 10 + byte - '0');
                next = 2;
            }
        } else if (type == kBlank) {
            // Only the entry that follows the moves made so far is taken; after another number the
            // next word may be a number again.
            if (scanner.entryNumber == game.moveNumber + 1) {
                game.currentFrom = kNoSquare;
                next = 3;
            } else {
                next = 1;
            }
        } else if (type == kLineEnd) {
            next = 1;
        }
        break;
    case 3:
        if (type == kRowLetter) {
            // For B2, 'B' yields 31 here and the digit '2' makes it 33.
            game.currentTo = squareNamed(static_cast<char>(byte), '0');  // the column digit adds to it
            next = 4;
        } else if (type == kBlank) {
            next = game.currentFrom == kNoSquare ? 3 : 1;
        } else if (type == kLineEnd) {
            next = 1;
        } else if (type == kDash && game.currentFrom == kNoSquare) {
            next = 6;
        }
        break;
    case 4:
        if (byte >= '1' && byte <= '9') {
            game.currentTo = static_cast<Square>(game.currentTo + byte - '0');
            next = 5;
        } else {
            next = separator ? 1 : 0;
        }
        break;
    case 5:
        if (type == kDash) {
            // The dash turns the square just read into the origin, if the mover's own piece stands
            // there; a second dash finds currentFrom set and drops the entry.
            if (game.currentFrom == kNoSquare && game.board[game.currentTo] == pieceOf(game.sideToMove)) {
                game.currentFrom = game.currentTo;
                next = 3;
            }
        } else if (separator) {
            tryGrowOrJump();
            next = 1;
        }
        break;
    case 6:
        if (type == kDash)
            next = 7;
        else
            next = separator ? 1 : 0;
        break;
    case 7:
        if (separator) {
            tryPass();
            next = 1;
        }
        break;
    }
    scanner.state = next;
}

void startReplay() {
    while (game.moveNumber != 0) takeBackMove();
    endRecordedLine();
}

void replaySavedGame(const std::uint8_t* bytes, std::size_t length) {
    startReplay();
    MoveScanner scanner;
    for (std::size_t i = 0; i < length; ++i) scanByte(scanner, bytes[i]);
}

namespace {

// Returns whether the word names a move: a cell, two cells joined by '-', or "--".
bool namesMove(std::string_view word) {
    const auto cell = [](std::string_view w) {
        return w.size() == 2 && classOf(static_cast<std::uint8_t>(w[0])) == kRowLetter && w[1] >= '1' &&
               w[1] <= '9';
    };
    return word == "--" || cell(word) ||
           (word.size() == 5 && word[2] == '-' && cell(word.substr(0, 2)) && cell(word.substr(3)));
}

// Returns the entry number a word gives, 0 when it is none.
int entryNumberOf(std::string_view word) {
    // At most four digits keep the sum below 10000; 0 and numbers above kMaxGameMoves also count
    // as none.
    if (word.empty() || word.size() > 4) return 0;
    int number = 0;
    for (char c : word) {
        if (classOf(static_cast<std::uint8_t>(c)) != kDigit) return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kMaxGameMoves ? number : 0;
}

}  // namespace

GameTextSummary summarizeGameText(const std::uint8_t* bytes, std::size_t length) {
    GameTextSummary summary;
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    int number = 0;  // the entry number the last word gave
    bool lineStart = true;
    for (std::size_t at = 0; at < text.size();) {
        const ByteClass type = classOf(static_cast<std::uint8_t>(text[at]));
        if (type == kBlank || type == kLineEnd) {
            // A blank clears the flag, so an indented ';' does not open a comment line.
            lineStart = type == kLineEnd;
            ++at;
            continue;
        }
        if (lineStart && text[at] == ';') summary.commentLine = true;
        lineStart = false;
        std::size_t end = at;
        while (end < text.size() && classOf(static_cast<std::uint8_t>(text[end])) != kBlank &&
               classOf(static_cast<std::uint8_t>(text[end])) != kLineEnd)
            ++end;
        const std::string_view word = text.substr(at, end - at);
        if (number != 0 && namesMove(word)) summary.lastEntry = std::max(summary.lastEntry, number);
        // Set after the test above, so a number applies to the very next word alone: in "12 B2
        // C3", B2 is entry 12 and C3 has no number.
        number = entryNumberOf(word);
        at = end;
    }
    return summary;
}

}  // namespace tulka
