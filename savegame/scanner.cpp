#include "savegame/scanner.h"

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
    game.currentTo = kPassSquare;
    makeEntry();
}

}  // namespace

void scanByte(MoveScanner& scanner, std::uint8_t byte) {
    const ByteClass type = classOf(byte);
    const bool separator = type == kBlank || type == kLineEnd;
    std::uint8_t next = 0;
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

}  // namespace tulka
