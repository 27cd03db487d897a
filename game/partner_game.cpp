/*
 * Runs a game shared over a network link, keeping its state in one static record beside the global
 * game. The game loop draws the state, waits no longer than sharedGameDeadline allows and calls
 * stepSharedGame, which steps the link and turns its events into keys for the loop. Keys typed
 * here pass through takeSharedGameKey before the loop acts on them, so a move out of turn or a
 * one-sided command stops there. The loop, not this code, makes moves and take-backs; the note
 * functions then tell the partner. Either hostSharedGame or joinSharedGame must succeed first,
 * since until then most calls here do nothing.
 */
#include "game/partner_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "game/settings.h"
#include "net/partner_link.h"
#include "net/partner_moves.h"

namespace tulka {

namespace {

// The row below the legend where the host shows the command that joins its game.
constexpr int kJoinCommandRow = kScreenRows;
// Both end columns count, hence the 1: with 80 columns and the block starting at column 50, the
// line is 31 wide.
constexpr int kTurnLineWidth = kScreenColumns - kSettingsColumn + 1;

struct SharedGame {
    bool shared = false;
    bool everJoined = false;       // a joiner that never reached the host gives up at once
    bool askedTakeBack = false;    // this side asked, no answer yet
    bool offeredTakeBack = false;  // the partner asked, this side has not answered
    // Tells drawSharedGame that the command's row still holds text to be wiped once the command is
    // no longer wanted.
    bool commandShown = false;
    // Stays null unless endShared sets it; the texts passed there are string literals, so nothing
    // has to be freed.
    const char* ending = nullptr;
    bool failed = false;           // ended by a fault, not by either side's Esc
    std::uint64_t turnMillis = 0;  // when the side to move got the turn
    // The last drawing's time, from which sharedGameDeadline works out when the seconds shown need
    // drawing again.
    std::uint64_t drawnMillis = 0;
    char joinHost[256] = {};
    PartnerLink link;
};

// Initialised at compile time, so it is ready before any code runs that might use it.
constinit SharedGame shared;

// Returns why the link ended the game, for the exit line.
const char* faultText(LinkFault fault) {
    // With no default, a compiler can warn of a fault left without a text; the return below the
    // switch serves a value that no case names.
    switch (fault) {
    case LinkFault::none: return "the connection to the host was lost";
    case LinkFault::unreachable: return "the host cannot be reached";
    case LinkFault::handshakeTimeout: return "the partner's handshake did not end in time";
    case LinkFault::silent: return "the partner fell silent";
    case LinkFault::impostor: return "the host does not know the code";
    case LinkFault::garbage: return "the partner sent something that is no message";
    case LinkFault::oversized: return "the partner sent an oversized message";
    case LinkFault::forged: return "a message from the partner failed its seal";
    case LinkFault::flooding: return "the partner sent too many messages";
    case LinkFault::outOfTurn: return "the partner moved out of turn";
    case LinkFault::otherPosition: return "the partner moved in another position";
    case LinkFault::illegalMove: return "the partner made an illegal move";
    case LinkFault::wrongDigest: return "the partner's position differs from this one";
    }
    return "the partner broke the rules";
}

// Returns why the host turned this joiner away.
const char* refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::wrongCode: return "the host refused the code";
    case Refusal::busy: return "the host already has a partner";
    case Refusal::closed: return "the host takes no partner any more";
    }
    return "the host refused";
}

// Returns the loop's key that ends the game for the reason, closing the link.
KeyValue endShared(const char* reason, bool failed = true) {
    // The reason and the flag outlive the link: leaveSharedGame does not reset them, and the exit
    // line and exit status read them after the terminal is closed.
    shared.ending = reason;
    shared.failed = failed;
    leaveSharedGame();
    return kKeyPartnerEnded;
}

void startTurnClock() { shared.turnMillis = clockMillis(); }

// Returns the loop's key for one event of the link, or kKeyNone.
KeyValue actOn(const PartnerEvent& event) {
    GameState& g = game;
    switch (event.kind) {
    case PartnerEventKind::joined:
        if (!event.samePosition) return endShared("the partner's game is not this one");
        shared.everJoined = true;
        shared.askedTakeBack = shared.offeredTakeBack = false;
        startTurnClock();
        showNotice("partner joined");
        break;
    case PartnerEventKind::position:
        // Compared now: a take-back agreed in the same read has been made since.
        if (event.message.moveNumber != g.moveNumber || event.message.digest != positionDigest())
            return endShared("the partner's position differs from this one");
        break;
    case PartnerEventKind::move:
        // The partner's move ends the partner's turn, so the clock now counts this side's. The
        // move is just laid in currentFrom and currentTo; the key returned has the loop take it as
        // a completed Enter.
        startTurnClock();
        g.currentFrom = event.message.move.from;
        g.currentTo = event.message.move.to;
        return kKeyPartnerMove;
    case PartnerEventKind::request:
        // At move 0 there is nothing to take back, so such a request is refused at once without
        // asking the user, as is a request of any other kind.
        if (event.message.request == RequestKind::takeBack && g.moveNumber != 0) {
            shared.offeredTakeBack = true;
            showNotice("partner asks to take back: y/n");
        } else {
            sendAnswer(shared.link, event.message.request, false, clockMillis());
        }
        break;
    case PartnerEventKind::answer:
        // An answer to a question this side is not asking is ignored, so a repeated or late one
        // cannot take back a second move.
        if (event.message.request != RequestKind::takeBack || !shared.askedTakeBack) break;
        shared.askedTakeBack = false;
        if (event.message.accepted) return kKeyPartnerTakeBack;
        showNotice("partner refused the take-back");
        break;
    case PartnerEventKind::saved: showNotice("partner saved the game"); break;
    case PartnerEventKind::left: return endShared("partner left", false);
    case PartnerEventKind::dropped:
        // A joiner that had joined before waits to rejoin, and a host waits for its partner;
        // neither ends the game here.
        if (shared.link.role == LinkRole::joiner && !shared.everJoined)
            return endShared(faultText(event.fault));
        // Questions lapse with the connection: an answer typed now is no longer taken as one, and
        // askedTakeBack no longer holds back this side's moves.
        shared.askedTakeBack = shared.offeredTakeBack = false;
        showNotice(shared.link.role == LinkRole::host ? "partner lost: waiting" : "link lost: rejoining");
        break;
    case PartnerEventKind::refused: return endShared(refusalText(event.refusal));
    case PartnerEventKind::wrongCode: showNotice("a wrong code was tried"); break;
    case PartnerEventKind::closed:
        // A partner already in the game plays on; the closing then matters just for a later
        // rejoin.
        if (!partnerJoined(shared.link)) return endShared("too many wrong codes: no partner can join");
        showNotice("too many wrong codes: no rejoin");
        break;
    case PartnerEventKind::fault: return endShared(faultText(event.fault));
    }
    return kKeyNone;
}

// Marks the partner's side for the block.
void showSides() {
    // The sides serve as indexes that differ in the lowest bit, so ^ 1 gives the other side. Both
    // entries are written because the joiner's side may change after the first call.
    settings.partnerPlays[shared.link.partnerSide] = 1;
    settings.partnerPlays[shared.link.partnerSide ^ 1] = 0;
}

// Starts the shared game's bookkeeping once the link is up.
void beginShared() {
    shared.shared = true;
    showSides();
    // Lets traffic from the partner wake the loop's wait for a key; leaveSharedGame undoes it with
    // -1.
    watchDescriptor(partnerDescriptor(shared.link));
    startTurnClock();
}

}  // namespace

const char* hostSharedGame(std::string_view typedAddress, Side partner) {
    PartnerAddress address;
    if (const char* problem = readHostAddress(typedAddress, address)) return problem;
    if (const char* problem = hostPartnerGame(shared.link, address, partner)) return problem;
    // The join command shows the address typed, or else this machine's name, or else a placeholder
    // word. gethostname may leave a name it cuts short without a terminator, so it is given one
    // byte less and the zero already in the last byte ends the string.
    if (address.host[0] != '\0')
        std::snprintf(shared.joinHost, sizeof shared.joinHost, "%s", address.host.data());
    else if (gethostname(shared.joinHost, sizeof shared.joinHost - 1) != 0)
        std::snprintf(shared.joinHost, sizeof shared.joinHost, "HOST");
    beginShared();
    return nullptr;
}

const char* joinSharedGame(std::string_view typedAddress, std::string_view typedCode) {
    PartnerAddress address;
    if (const char* problem = readJoinAddress(typedAddress, address)) return problem;
    JoinCode code;
    if (!readJoinCode(typedCode, code)) return "a join code is eight letters and digits, such as K7QD-M3XA";
    if (const char* problem = joinPartnerGame(shared.link, address, code, clockMillis())) return problem;
    beginShared();
    return nullptr;
}

bool gameShared() { return shared.shared; }

Side partnerSide() { return shared.link.partnerSide; }

bool partnersTurn() {
    // While no partner is joined, neither side may move here, so the two positions cannot drift
    // apart during a wait.
    return shared.shared && (game.sideToMove == shared.link.partnerSide || !partnerJoined(shared.link));
}

std::uint64_t sharedGameDeadline() {
    if (!shared.shared) return kNoDeadline;
    // Time 0 has already passed, so the wait returns at once. Otherwise the nearer time wins: a
    // drawing at 5000 and a link deadline of 9000 give 6000, and the turn's seconds advance
    // without a key.
    if (shared.link.eventCount > 0) return 0;
    return std::min(partnerDeadline(shared.link), shared.drawnMillis + 1000);
}

KeyValue stepSharedGame() {
    if (!shared.shared) return kKeyNone;
    // Events still queued were read before the loop acted on the one before them:
    // nothing more is read until they are taken.
    if (shared.link.eventCount == 0) stepPartnerLink(shared.link, clockMillis());
    showSides();  // the joiner learns its side from the host's first message
    PartnerEvent event;
    // The first event that yields a key ends the loop and leaves the rest queued. The loop must
    // act on that key first, because a later position event is compared with the board as it then
    // stands.
    while (takePartnerEvent(shared.link, event))
        if (const KeyValue key = actOn(event); key != kKeyNone) return key;
    drawSettings(settings);  // the sides and the notices the events left
    drawSharedGame();
    return kKeyNone;
}

void serviceSharedGame() {
    if (shared.shared) stepPartnerLink(shared.link, clockMillis());
}

void drawSharedGame() {
    if (!shared.shared) return;
    const std::uint64_t now = clockMillis();
    shared.drawnMillis = now;
    char line[64];
    const bool joined = partnerJoined(shared.link);
    const auto code = groupedJoinCode(shared.link.code);
    // Whole seconds, rounded down: a turn begun at 10000 shows 3 s at 13999.
    if (joined)
        std::snprintf(line, sizeof line, "%c: %s, %llu s", sideLetter(game.sideToMove),
                      game.sideToMove == shared.link.partnerSide ? "partner's turn" : "your turn",
                      static_cast<unsigned long long>((now - shared.turnMillis) / 1000));
    else if (shared.link.role == LinkRole::host)
        std::snprintf(line, sizeof line, "Code %s, waiting", code.data());
    else
        std::snprintf(line, sizeof line, "Joining the host...");
    // The empty text is still printed at full width below, which wipes the last turn line.
    if (gameFinished()) line[0] = '\0';
    moveCursor(kSettingsColumn, kThinkingRow);
    setTextColour(kLightGrey);
    // Pads and cuts to exactly the width, so a short line covers a longer one before it and none
    // runs past the edge.
    printFormatted("%-*.*s", kTurnLineWidth, kTurnLineWidth, line);
    const bool commandWanted = shared.link.role == LinkRole::host && !joined;
    // Runs once more after the command stops being wanted: nothing is printed then, and clearing
    // the line empties the row.
    if (commandWanted || shared.commandShown) {
        moveCursor(1, kJoinCommandRow);
        if (commandWanted) {
            // A host with a colon in it, as in an IPv6 address, is bracketed to keep its colons
            // apart from the one before the port.
            const bool bracket = std::string_view(shared.joinHost).find(':') != std::string_view::npos;
            printFormatted("The partner joins with: tulka --join %s%s%s:%u %s", bracket ? "[" : "",
                           shared.joinHost, bracket ? "]" : "", partnerPort(shared.link), code.data());
        }
        clearToLineEnd();
        shared.commandShown = commandWanted;
    }
}

bool takeSharedGameKey(KeyValue& key) {
    if (!shared.shared) return false;
    GameState& g = game;
    if (shared.offeredTakeBack && (key == 'y' || key == 'n')) {
        shared.offeredTakeBack = false;
        // The move number is checked again because the game may have changed since the offer; a y
        // at move 0 goes out as a refusal.
        const bool accepted = key == 'y' && g.moveNumber != 0;
        sendAnswer(shared.link, RequestKind::takeBack, accepted, clockMillis());
        clearNotice();
        if (!accepted) return true;
        // Returning false with the key changed lets the loop go on to take the move back. The
        // partner's loop gets the same key from the answer, and as it is not kKeyCtrlLeft, neither
        // side asks again.
        key = kKeyPartnerTakeBack;
        return false;
    }
    switch (key) {
    case kKeyEnter:
    case kKeyClick:
    case kKeyHint:
        // A move made while this side's take-back is unanswered could cross the
        // partner's take-back on the line.
        if (!partnersTurn() && (!shared.askedTakeBack || key == kKeyHint)) return false;
        errorBeep();
        showNotice(shared.askedTakeBack         ? "waiting for the partner's answer"
                   : partnerJoined(shared.link) ? "the partner's turn"
                                                : "no partner yet");
        return true;
    case kKeyCtrlLeft:
        if (!partnerJoined(shared.link) || g.moveNumber == 0) {
            errorBeep();
        } else {
            shared.askedTakeBack = sendRequest(shared.link, RequestKind::takeBack, clockMillis());
            showNotice("asked the partner to take back");
        }
        return true;
    case kKeyNewGame:
    case kKeyF3:
    case kKeyIns:
    case kKeyDel:
    case kKeyCtrlRight:
    case kKeyCtrlPgDn:
    case kKeyCtrlPgUp:
    case kKeySpace:
        // Swallowed here, these never reach the loop's switch, where Space, for one, would hand
        // the side to move to the computer.
        errorBeep();
        showNotice("not in a partner game");
        return true;
    default: return false;
    }
}

void notePlayedMove() {
    if (!shared.shared) return;
    sendPlayedMove(shared.link, clockMillis());
    startTurnClock();
}

void notePositionChanged() {
    if (!shared.shared) return;
    sendPosition(shared.link, clockMillis());
    startTurnClock();
}

void noteSaved() {
    if (shared.shared) sendSaveNotice(shared.link, clockMillis());
}

void leaveSharedGame() {
    // Makes a second call harmless, such as one after endShared has already left the game.
    if (!shared.shared) return;
    leavePartnerGame(shared.link);
    shared.shared = false;
    watchDescriptor(-1);
}

const char* sharedGameEnding() { return shared.ending; }

bool sharedGameFailed() { return shared.failed; }

}  // namespace tulka
