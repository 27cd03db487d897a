#include "game/input.h"

#include "console/console.h"
#include "display/board_marks.h"
#include "display/colour_setting.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "display/legend.h"
#include "display/screen_state.h"
#include "display/wide_view.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "game/hint.h"
#include "game/partner_game.h"
#include "game/settings.h"
#include "game/side_notice.h"
#include "game/think_view.h"
#include "savegame/saved_game.h"

namespace tulka {

namespace {

constexpr int kSelectionWidth = 6;
// The computer gives up its sides at the start of every turn from this move on.
constexpr std::uint16_t kComputerMoveLimit = 200;
constexpr std::uint16_t kComputerToneHertz = 880;
constexpr std::uint16_t kLongestBeep = 1000;

// Returns the next key once the game loop's one wait has found it, or what the
// partner's side of a shared game brings, which wakes the wait as a key does.
KeyValue awaitKey() {
    for (;;) {
        drawSharedGame();
        const WaitResult result = waitForInput(sharedGameDeadline());
        if (result == WaitResult::key || result == WaitResult::ended) return readKeyValue();
        if (const KeyValue key = stepSharedGame(); key != kKeyNone) return key;
    }
}

// Returns the next key, with the selection and the board cursor shown while it is awaited.
KeyValue readUserKey() {
    GameState& g = game;
    drawBoardMarks(g.currentFrom);
    drawWideViews();  // at every key, so a window made larger shows them without a move
    if (g.currentFrom != kNoSquare) {
        locateCell(g.currentFrom);
        drawBrackets(true);
        moveCursor(kFromNameColumn, kSelectionRow);
        printSquareName(g.currentFrom);
    }
    moveCursor(kToNameColumn, kSelectionRow);
    printSquareName(screenState.cursorSquare);
    locateCell(screenState.cursorSquare);
    drawBrackets(true);
    const KeyValue key = awaitKey();
    if (g.currentFrom != kNoSquare) {
        locateCell(g.currentFrom);
        drawBrackets(false);
    }
    moveCursor(kFromNameColumn, kSelectionRow);
    for (int i = 0; i < kSelectionWidth; ++i) putChar(' ');
    locateCell(screenState.cursorSquare);
    drawBrackets(false);
    return key;
}

// Returns whether Enter at the cursor's square completed a move; otherwise selects,
// cancels or beeps.
bool enterAt(Square cursor) {
    GameState& g = game;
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
            settings.computerLevel[g.sideToMove] = settings.selectedLevel;
    }
    settings.computerVariant[g.sideToMove] = settings.selectedVariant;
    settings.computerSeconds[g.sideToMove] = settings.selectedSeconds;
}

// Returns whether the computer found its move at the level; a waiting key hands the
// side back instead.
bool computerTurn(std::uint8_t level) {
    GameState& g = game;
    clearFileText();  // the analysis line may take the message row
    thinkOnScreen(level, settings.computerVariant[g.sideToMove], settings.computerSeconds[g.sideToMove]);
    clearThinkingLine();
    showThinkInViews(g.sideToMove);
    if (!keyWaiting()) {
        if (settings.bellAfterMoves) toneOn(kComputerToneHertz);
        delayMillis(settings.beepMillis);  // the same pace with the bell off
        toneOff();
        return true;
    }
    readKeyValue();
    g.currentFrom = kNoSquare;
    settings.computerLevel[g.sideToMove] = 0;
    noteSidesHandedBack(g.sideToMove == kO, g.sideToMove == kX);
    return false;
}

}  // namespace

KeyValue readMoveOrCommand() {
    GameState& g = game;
    g.currentFrom = kNoSquare;
    if (g.moveNumber >= kComputerMoveLimit || atMoveLimit()) settings.computerLevel[g.sideToMove] = 0;
    if (isGameOver()) settings.computerLevel[g.sideToMove] = 0;
    if (mustPass() && !atMoveLimit() && !partnersTurn()) {  // the partner's pass comes as a move
        g.currentTo = kPassSquare;
        return kKeyEnter;
    }
    for (;;) {
        drawSettings(settings);
        KeyValue key = kKeyNone;
        if (settings.computerLevel[g.sideToMove] != 0) {
            if (computerTurn(settings.computerLevel[g.sideToMove])) return kKeyEnter;
        } else {
            drawHintMarks();  // beneath the cursor's and the selection's brackets
            key = readUserKey();
            clearHint();  // a notice lasts until the next key
        }
        if (takeSharedGameKey(key)) continue;
        switch (key) {
        case kKeyPartnerMove: return kKeyEnter;
        case kKeyPartnerTakeBack: return kKeyCtrlLeft;
        case kKeyPartnerEnded: return kKeyEsc;
        case kKeyEnter:
            if (enterAt(screenState.cursorSquare)) return kKeyEnter;
            break;
        case kKeyEsc:
        case kKeyNewGame:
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
        case kKeyCtrlB: settings.flashMoves ^= 1; break;
        case kKeyColours: setTerminalColours(colourSetting.terminalColours == 0); break;
        case kKeyViews: toggleViewsBelowBoard(); break;
        case kKeySpace: handSideToComputer(); break;
        case kKeyHint: showHint(); break;
        case kKeyCtrlA: settings.showAnalysis ^= 1; break;
        case kKeyMoveTime: settings.selectedSeconds = nextMoveSeconds(settings.selectedSeconds); break;
        case kKeyCtrlN:
        case kKeyCtrlO: settings.selectedVariant = key == kKeyCtrlO ? 1 : 0; break;
        case kKeyClick: {
            const ScreenPosition click = lastClick();
            if (const Square square = squareAt(click.column, click.row); square != kNoSquare) {
                screenState.cursorSquare = square;
                if (enterAt(square)) return kKeyEnter;
            }
            break;
        }
        case kKeyCtrlS:
            settings.beepMillis = settings.beepMillis >= kLongestBeep
                                      ? 1
                                      : static_cast<std::uint16_t>(settings.beepMillis * 10);
            break;
        default:
            if (key >= kKeyDigit1 && key <= kKeyDigit9) {
                settings.selectedLevel = static_cast<std::uint8_t>(key - '0');
            } else if (const int offset = cursorOffsetOf(key); offset != 0) {
                const int target = screenState.cursorSquare + offset;
                if ((g.board[target] & 8) == 0) screenState.cursorSquare = static_cast<Square>(target);
            } else {
                errorBeep();
            }
            break;
        }
    }
}

}  // namespace tulka
