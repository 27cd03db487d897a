#include "game/input.h"

#include "engine/board.h"
#include "engine/moves.h"
#include "console/console.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "display/legend.h"
#include "game/hint.h"
#include "game/think_view.h"

namespace tulka {

namespace {

constexpr int kSelectionWidth = 6;
// The computer gives up its sides at the start of every turn from this move on.
constexpr std::uint16_t kComputerMoveLimit = 200;
constexpr std::uint16_t kComputerToneHertz = 880;
constexpr std::uint16_t kLongestBeep = 1000;

// Returns the next key, with the selection and the board cursor shown while it is awaited.
KeyValue readUserKey() {
    GameState& g = game;
    if (g.currentFrom != kNoSquare) {
        locateCell(g.currentFrom);
        drawBrackets(true);
        moveCursor(kFromNameColumn, kSelectionRow);
        printSquareName(g.currentFrom);
    }
    moveCursor(kToNameColumn, kSelectionRow);
    printSquareName(g.cursorSquare);
    locateCell(g.cursorSquare);
    drawBrackets(true);
    const KeyValue key = readKeyValue();
    if (g.currentFrom != kNoSquare) {
        locateCell(g.currentFrom);
        drawBrackets(false);
    }
    moveCursor(kFromNameColumn, kSelectionRow);
    for (int i = 0; i < kSelectionWidth; ++i) putChar(' ');
    locateCell(g.cursorSquare);
    drawBrackets(false);
    return key;
}

// Returns whether Enter completed a move; otherwise selects, cancels or beeps.
bool enterAtCursor() {
    GameState& g = game;
    const Square cursor = g.cursorSquare;
    if (g.currentFrom == kNoSquare) {
        if (g.board[cursor] == pieceOf(g.sideToMove))
            g.currentFrom = cursor;
        else
            errorBeep();
        return false;
    }
    g.currentTo = cursor;
    const int offset = cursor - g.currentFrom;
    if (offset == 0) {
        g.currentFrom = kNoSquare;
        return false;
    }
    const bool grow = isNeighbourOffset(offset);
    if (!isLegalMove(grow ? kNoSquare : g.currentFrom, cursor)) {
        errorBeep();
        return false;
    }
    if (atMoveLimit()) {
        errorBeep();
        showMoveLimit();
        return false;
    }
    if (grow) g.currentFrom = kNoSquare;
    return true;
}

// Hands the side to move to the computer at the selected level while a move can still
// be made; at the move limit it says why not.
void handSideToComputer() {
    GameState& g = game;
    if (!isGameOver()) {
        if (atMoveLimit())
            showMoveLimit();
        else
            g.computerLevel[g.sideToMove] = g.selectedLevel;
    }
    g.computerVariant[g.sideToMove] = g.selectedVariant;
}

// Returns whether the computer found its move; a waiting key hands the side back instead.
bool computerTurn() {
    GameState& g = game;
    thinkOnScreen(g.computerLevel[g.sideToMove], g.computerVariant[g.sideToMove]);
    clearThinkingLine();
    if (!keyWaiting()) {
        if (g.bellAfterMoves) toneOn(kComputerToneHertz);
        delayMillis(g.beepMillis);  // the same pace with the bell off
        toneOff();
        return true;
    }
    readKeyValue();
    g.currentFrom = kNoSquare;
    g.computerLevel[g.sideToMove] = 0;
    return false;
}

}  // namespace

KeyValue readMoveOrCommand() {
    GameState& g = game;
    g.currentFrom = kNoSquare;
    if (g.moveNumber >= kComputerMoveLimit || atMoveLimit()) g.computerLevel[g.sideToMove] = 0;
    if (isGameOver()) g.computerLevel[g.sideToMove] = 0;
    if (mustPass() && !atMoveLimit()) {
        g.currentTo = kPassSquare;
        return kKeyEnter;
    }
    for (;;) {
        drawSettings();
        KeyValue key = kKeyNone;
        if (g.computerLevel[g.sideToMove] != 0) {
            if (computerTurn()) return kKeyEnter;
        } else {
            drawHintMarks();  // beneath the cursor's and the selection's brackets
            key = readUserKey();
            clearHint();  // a notice lasts until the next key
        }
        switch (key) {
        case kKeyEnter:
            if (enterAtCursor()) return kKeyEnter;
            break;
        case kKeyEsc:
        case kKeyF2:
        case kKeyF3:
        case kKeyCtrlLeft:
        case kKeyCtrlRight:
        case kKeyCtrlPgDn:
        case kKeyCtrlPgUp: return key;
        case kKeyIns:
        case kKeyDel:
            if (g.moveNumber == 0) return key;
            errorBeep();
            break;
        case kKeyF1:
        case kKeyQuestion: toggleLegend(); break;
        case kKeyCtrlB: g.flashMoves ^= 1; break;
        case kKeySpace: handSideToComputer(); break;
        case kKeyHint: showHint(); break;
        case kKeyCtrlA: g.showAnalysis ^= 1; break;
        case kKeyCtrlN:
        case kKeyCtrlO: g.selectedVariant = key == kKeyCtrlO ? 1 : 0; break;
        case kKeyClick: {
            const ScreenPosition click = lastClick();
            if (const Square square = squareAt(click.column, click.row); square != kNoSquare) {
                g.cursorSquare = square;
                if (enterAtCursor()) return kKeyEnter;
            }
            break;
        }
        case kKeyCtrlS:
            g.beepMillis = g.beepMillis >= kLongestBeep ? 1 : static_cast<std::uint16_t>(g.beepMillis * 10);
            break;
        default:
            if (key >= kKeyDigit1 && key <= kKeyDigit9) {
                g.selectedLevel = static_cast<std::uint8_t>(key - '0');
            } else if (const int offset = cursorOffsetOf(key); offset != 0) {
                const int target = g.cursorSquare + offset;
                if ((g.board[target] & 8) == 0) g.cursorSquare = static_cast<Square>(target);
            } else {
                errorBeep();
            }
            break;
        }
    }
}

}  // namespace tulka
