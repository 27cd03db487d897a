// A game shared with a partner on another terminal: the link to the partner, the
// side each plays, the requests under way, and what the screen says of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "engine/game_state.h"

namespace tulka {

// What the partner's side of the game makes the loop do, given as keys no keyboard
// sends so that they come out of the one wait as a key does.
inline constexpr KeyValue kKeyPartnerMove = 0xFD00;      // the partner's move is in currentFrom/currentTo
inline constexpr KeyValue kKeyPartnerTakeBack = 0xFD01;  // both agreed to take a move back
inline constexpr KeyValue kKeyPartnerEnded = 0xFD02;     // the shared game is over: end as Esc does

// Starts hosting a game for a partner playing partnerSide at the typed "[ADDRESS:]PORT";
// returns 0 or what went wrong.
const char* hostSharedGame(std::string_view typedAddress, Side partnerSide);

// Starts joining the host's game at the typed "HOST:PORT" with its code; returns 0 or
// what went wrong.
const char* joinSharedGame(std::string_view typedAddress, std::string_view typedCode);

// Returns whether the game is shared with a partner.
bool gameShared();

// Returns whether the side to move is the partner's, or no partner is there to play:
// the keys make no move then.
bool partnersTurn();

// Returns the side the partner plays.
Side partnerSide();

// Returns the time the game loop's wait must end by to keep the link going and the
// partner's turn time on the screen: at once when events wait to be taken.
std::uint64_t sharedGameDeadline();

// Steps the link and acts on what it brings; returns one of the partner's keys
// above, or kKeyNone when the loop waits on.
KeyValue stepSharedGame();

// Steps the link during a think, between its iterations, so that pings and the
// handshake of a partner coming back go on; its events wait for the loop.
void serviceSharedGame();

// Draws the state of the shared game: the join code and the partner's command while
// the host waits, whose turn it is and for how long.
void drawSharedGame();

// Returns whether the key is one the shared game takes, having acted on it: a
// request, an answer, a key refused with a notice. A take-back accepted here turns
// the key into kKeyPartnerTakeBack for the loop.
bool takeSharedGameKey(KeyValue& key);

// Tells the partner of a move made on this terminal.
void notePlayedMove();

// Tells the partner of the position after a take-back both agreed to, and starts
// the turn's clock again.
void notePositionChanged();

// Tells the partner this side saved the game.
void noteSaved();

// Ends the shared game, telling the partner; a no-op when it is not shared.
void leaveSharedGame();

// Returns why the shared game ended, for the exit line, or 0 when it ended by Esc.
const char* sharedGameEnding();

// Returns whether the shared game ended by a fault or a partner that never came,
// for the exit status.
bool sharedGameFailed();

}  // namespace tulka
