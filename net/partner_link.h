// The connection to a partner on another terminal: the host listens and waits for
// a partner who knows its join code, the joiner connects with it. Nothing here
// blocks: the game watches one descriptor (readable when the link has something to
// do), calls stepPartnerLink with the time when it is readable or its deadline has
// come, and takes the events it leaves. The link checks every move it receives
// against the game's position, so the game only plays what it is given.
#pragma once

#include <sys/socket.h>
#include <cstdint>

#include "engine/game_state.h"
#include "net/frames.h"
#include "net/join_code.h"
#include "net/messages.h"
#include "net/partner_address.h"
#include "net/session.h"

namespace tulka {

// The bounds of a link. A refused code is answered after refusalDelayMillis, and
// after wrongCodeLimit of them the host stops listening for the rest of the game.
struct LinkSettings {
    KeyCost keyCost;
    std::uint32_t handshakeMillis = 10000;
    std::uint32_t pingMillis = 5000;
    std::uint32_t silenceMillis = 30000;
    std::uint32_t refusalDelayMillis = 1500;
    std::uint32_t rejoinMillis = 2000;
    std::uint16_t wrongCodeLimit = 20;
    std::uint16_t messagesPerSecond = 50;
};

enum class PartnerEventKind : std::uint8_t {
    joined,     // the partner proved the code and told its position: samePosition says whether it is
                // ours, or one move from it after a drop, the lost move sent again or awaited
    position,   // the partner's position after a take-back, the editor or a load
    move,       // the partner's move, legal here and with the same position after it: play it
    request,    // the partner asks for message.request
    answer,     // the partner accepts or refuses message.request
    saved,      // the partner saved the game
    left,       // the partner ended the game
    dropped,    // the connection is lost: the host listens on, the joiner rejoins on its own
    refused,    // the host refused this joiner: see refusal
    wrongCode,  // someone tried a wrong code (host)
    closed,     // the wrong codes reached the limit: the host listens no more
    fault,      // the partner broke the rules (see fault): the connection is closed, end the game
};

enum class LinkFault : std::uint8_t {
    none,
    unreachable,       // the host cannot be reached (joiner)
    handshakeTimeout,  // the handshake did not end in time
    silent,            // nothing heard for silenceMillis
    impostor,          // the host does not know the code (joiner)
    garbage,           // a message that is not one
    oversized,         // a frame longer than any message
    forged,            // a message that fails its seal: forged, replayed or reordered
    flooding,          // more messages than the rate allows
    outOfTurn,
    otherPosition,  // a move for another move number
    illegalMove,
    wrongDigest,
};

struct PartnerEvent {
    PartnerEventKind kind = PartnerEventKind::dropped;
    LinkFault fault = LinkFault::none;
    Refusal refusal = Refusal::busy;
    Message message;
    bool samePosition = false;
};

enum class LinkRole : std::uint8_t { none, host, joiner };

enum class ConnectionState : std::uint8_t {
    closed,
    awaitingHostHello,  // joiner: connecting, or connected and waiting for the host to speak
    awaitingJoinHello,  // host
    awaitingHostProof,  // joiner
    refusing,           // host: a wrong code, answered at refuseMillis
    joined,
};

struct Connection {
    int socket = -1;
    ConnectionState state = ConnectionState::closed;
    bool positionHeard = false;
    std::uint64_t openedMillis = 0;
    std::uint64_t heardMillis = 0;
    std::uint64_t sentMillis = 0;
    std::uint64_t refuseMillis = 0;
    std::uint64_t rateWindowMillis = 0;
    std::uint32_t rateWindowCount = 0;
    FrameReader reader;
    KeyPair keyPair;
    HostHello hostHello;
    JoinHello joinHello;
    Session session;
};

inline constexpr int kConnectionSlots = 4;  // the host's handshakes under way, the partner's among them
inline constexpr int kEventSlots = 16;
inline constexpr int kAddressSlots = 4;

struct PartnerLink {
    LinkRole role = LinkRole::none;
    LinkSettings settings;
    Side hostSide = kO;
    Side partnerSide = kX;
    JoinCode code;
    CodeKey codeKey;
    bool codeKeyKnown = false;  // joiner: for the salt and cost below, kept for rejoining
    std::uint8_t salt[kSaltBytes] = {};
    KeyCost keyCost;
    int poller = -1;
    int listener = -1;
    sockaddr_storage addresses[kAddressSlots] = {};
    socklen_t addressLengths[kAddressSlots] = {};
    int addressCount = 0;
    int addressTried = 0;
    std::uint64_t rejoinMillis = 0;  // joiner: when to connect again, 0 for never
    Connection connections[kConnectionSlots];
    std::uint32_t wrongCodes = 0;
    std::uint32_t strangersTurnedAway = 0;  // connections closed before proving the code
    PartnerEvent events[kEventSlots];
    int eventFirst = 0;
    int eventCount = 0;
    // An answer is queued that the game has not taken: an accepted take-back changes the
    // position, so the partner's next move waits to be judged until the game has it.
    bool answerPending = false;
    char error[320] = {};
};

// Starts a game for a partner playing partnerSide: listens on the address (every
// interface, IPv4 and IPv6, when its host is empty) with a new join code in
// link.code. Derives the code's key once here, which takes a tenth of a second at
// the default cost. Returns 0, or what went wrong (the link is then unused).
const char* hostPartnerGame(PartnerLink& link, const PartnerAddress& address, Side partnerSide,
                            const LinkSettings& settings = {});

// Joins the game of the host at the address with its code; the handshake goes on in
// stepPartnerLink, which derives the code's key when the host first speaks.
// Returns 0, or what went wrong.
const char* joinPartnerGame(PartnerLink& link, const PartnerAddress& address, const JoinCode& code,
                            std::uint64_t now, const LinkSettings& settings = {});

// Returns the descriptor to watch for reading: one for the whole link.
inline int partnerDescriptor(const PartnerLink& link) { return link.poller; }

// Returns the port the host listens on, or 0.
std::uint16_t partnerPort(const PartnerLink& link);

// Returns the time at which stepPartnerLink must run even if nothing is readable.
std::uint64_t partnerDeadline(const PartnerLink& link);

// Does all the link can do now without waiting: reads what has come, answers the
// handshakes, sends keep-alive pings and closes what timed out. Call it outside a think.
void stepPartnerLink(PartnerLink& link, std::uint64_t now);

// Takes the oldest event into event; returns false when there is none.
bool takePartnerEvent(PartnerLink& link, PartnerEvent& event);

// Returns whether a partner is joined now.
bool partnerJoined(const PartnerLink& link);

// Sends the move just played, the one in history slot moveNumber - 1, with the
// digest of the position it left; returns false when no partner is joined.
bool sendPlayedMove(PartnerLink& link, std::uint64_t now);

// Sends the move number and digest of the game's position, after a take-back, an
// edit or a load.
bool sendPosition(PartnerLink& link, std::uint64_t now);

bool sendRequest(PartnerLink& link, RequestKind request, std::uint64_t now);
bool sendAnswer(PartnerLink& link, RequestKind request, bool accepted, std::uint64_t now);
bool sendSaveNotice(PartnerLink& link, std::uint64_t now);

// Tells the partner the game is over, if one is joined, and closes everything.
void leavePartnerGame(PartnerLink& link);

}  // namespace tulka
