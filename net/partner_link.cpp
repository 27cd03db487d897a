/*
 * Runs the network side of a partner game for host and joiner, with non-blocking sockets on one
 * epoll instance. stepPartnerLink drives it: it accepts connections, reads frames and runs the
 * timers, and each frame goes by the connection's state to a handshake reader or, once joined, to
 * readMessage. What the game must know is queued as events for takePartnerEvent, while the send
 * functions write straight to the joined connection. Received moves and positions are judged
 * against the global game, so the game has to act on the events it takes before the next step.
 */
#include "net/partner_link.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/partner_moves.h"

namespace tulka {

namespace {

// The epoll tag of the listener; a connection's tag is its slot.
constexpr std::uint32_t kListenerTag = kConnectionSlots;

// Returns the error text after filling it in, for the setup functions.
const char* failed(PartnerLink& link, const char* what, int error) {
    std::snprintf(link.error, sizeof link.error, "%s: %s", what, std::strerror(error));
    return link.error;
}

void pushEvent(PartnerLink& link, const PartnerEvent& event) {
    if (link.eventCount == kEventSlots) return;  // never: reading stops while the queue is full
    link.events[(link.eventFirst + link.eventCount) % kEventSlots] = event;
    ++link.eventCount;
}

void pushEvent(PartnerLink& link, PartnerEventKind kind, LinkFault fault = LinkFault::none) {
    PartnerEvent event;
    event.kind = kind;
    event.fault = fault;
    pushEvent(link, event);
}

// Frees the slot whatever state it is in; with socket at -1 no descriptor is touched. The
// assignment at the end empties the reader and the state too, so a caller that needs an old value,
// such as whether the connection was joined, has to read it first.
void closeConnection(PartnerLink& link, Connection& connection) {
    if (connection.socket >= 0) {
        epoll_ctl(link.poller, EPOLL_CTL_DEL, connection.socket, nullptr);
        close(connection.socket);
    }
    endSession(connection.session);
    // sodium_memzero is not optimised away, as a plain clearing ahead of the assignment could be.
    sodium_memzero(&connection.keyPair, sizeof connection.keyPair);
    connection = Connection{};
}

// Watches a socket for reading; a connection's socket sends each frame at once too,
// rather than holding a small one back until the last is acknowledged.
bool watch(PartnerLink& link, int socket, std::uint32_t tag) {
    if (tag != kListenerTag) {
        const int yes = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    epoll_event wanted{};
    // Without EPOLLET the watch is level-triggered: a socket left with unread bytes, as when the
    // event queue is full, is reported again at the next step.
    wanted.events = EPOLLIN;
    wanted.data.u32 = tag;
    return epoll_ctl(link.poller, EPOLL_CTL_ADD, socket, &wanted) == 0;
}

// Writes one frame whole, or closes the connection: frames are far smaller than any
// socket buffer, so a frame that does not fit means a peer that reads nothing.
bool sendFrame(PartnerLink& link, Connection& connection, const std::uint8_t* body, std::size_t length,
               std::uint64_t now) {
    std::uint8_t bytes[kFrameLengthBytes + kMaxFrameBytes];
    const std::size_t size = writeFrame(body, length, bytes);
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would end
    // the program. A short count is a failure too, since the rest of the frame would be lost and
    // the peer would read the next one out of step.
    const ssize_t sent = send(connection.socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent != static_cast<ssize_t>(size)) {
        closeConnection(link, connection);
        return false;
    }
    connection.sentMillis = now;
    return true;
}

// On false the connection is already closed and reset, with no event queued; reporting it is up to
// the caller.
bool sendHandshake(PartnerLink& link, Connection& connection, const HandshakeFrame& frame,
                   std::uint64_t now) {
    std::uint8_t body[kMaxHandshakeBytes];
    return sendFrame(link, connection, body, encodeHandshake(frame, body), now);
}

bool sendMessage(PartnerLink& link, Connection& connection, const Message& message, std::uint64_t now) {
    std::uint8_t plain[kMaxMessageBytes];
    std::uint8_t sealed[kMaxMessageBytes + kSealBytes];
    const std::size_t length = encodeMessage(message, plain);
    return sendFrame(link, connection, sealed, sealMessage(connection.session, plain, length, sealed), now);
}

// At most one connection is joined at a time: acceptConnections and hostReadsJoinHello turn others
// away while there is one, and the joiner uses a single slot.
Connection* joinedConnection(PartnerLink& link) {
    for (Connection& c : link.connections)
        if (c.state == ConnectionState::joined) return &c;
    return nullptr;
}

// Returns false without an event when no partner is joined. When the write fails the connection is
// already closed, so the drop is reported here and a joiner sets its time to come back.
bool sendToPartner(PartnerLink& link, const Message& message, std::uint64_t now) {
    Connection* partner = joinedConnection(link);
    if (partner == nullptr) return false;
    if (sendMessage(link, *partner, message, now)) return true;
    pushEvent(link, PartnerEventKind::dropped);
    if (link.role == LinkRole::joiner) link.rejoinMillis = now + link.settings.rejoinMillis;
    return false;
}

Message positionMessage() {
    Message message;
    message.kind = MessageKind::position;
    message.moveNumber = game.moveNumber;
    message.digest = positionDigest();
    return message;
}

// Closes a connection that lost its peer, and has the joiner come back later.
void dropConnection(PartnerLink& link, Connection& connection, std::uint64_t now, LinkFault fault) {
    const bool wasJoined = connection.state == ConnectionState::joined;
    closeConnection(link, connection);
    // The host reports only a partner that had joined and leaves coming back to the joiner; a
    // stranger's lost handshake is just counted.
    if (link.role == LinkRole::host) {
        if (wasJoined)
            pushEvent(link, PartnerEventKind::dropped, fault);
        else
            ++link.strangersTurnedAway;
        return;
    }
    // The joiner has one connection, so its loss is news at any stage, and a new attempt is timed.
    pushEvent(link, PartnerEventKind::dropped, fault);
    link.rejoinMillis = now + link.settings.rejoinMillis;
}

// Ends the connection of a partner that broke the rules; neither side comes back.
void faultConnection(PartnerLink& link, Connection& connection, LinkFault fault) {
    const bool wasJoined = connection.state == ConnectionState::joined;
    closeConnection(link, connection);
    if (link.role == LinkRole::host && !wasJoined) {
        ++link.strangersTurnedAway;
        return;
    }
    pushEvent(link, PartnerEventKind::fault, fault);
    // 0 means no attempt is due, so runTimers does not connect again.
    link.rejoinMillis = 0;
}

// Stops listening and closes the handshakes under way, after the last wrong code.
void stopListening(PartnerLink& link) {
    if (link.listener < 0) return;
    epoll_ctl(link.poller, EPOLL_CTL_DEL, link.listener, nullptr);
    close(link.listener);
    link.listener = -1;
    // The connection whose wrong code led here is already in refusing, so it is left to get its
    // refusal from runTimers.
    for (Connection& c : link.connections)
        if (c.state == ConnectionState::awaitingJoinHello) closeConnection(link, c);
    pushEvent(link, PartnerEventKind::closed);
}

// Opens the handshake of a new connection with the host's hello.
void greet(PartnerLink& link, Connection& connection, std::uint64_t now) {
    // The state and times are set before the hello goes out, since a failed send resets the slot
    // and nothing may be written to it after that.
    connection.state = ConnectionState::awaitingJoinHello;
    connection.openedMillis = now;
    connection.heardMillis = now;
    // Each connection gets a key pair and nonce of its own, while the salt and key cost belong to
    // the link, so the key from the code is derived once for all handshakes.
    newKeyPair(connection.keyPair);
    // The hello is kept in the connection because the transcript needs it when the joiner's answer
    // arrives.
    HostHello& hello = connection.hostHello;
    hello.hostSide = link.hostSide;
    hello.keyPasses = link.keyCost.passes;
    hello.keyMemoryKiB = link.keyCost.memoryKiB;
    std::memcpy(hello.salt, link.salt, kSaltBytes);
    std::memcpy(hello.publicKey, connection.keyPair.publicKey, kKeyBytes);
    randomBytes(hello.nonce, kNonceBytes);
    HandshakeFrame frame;
    frame.kind = HandshakeKind::hostHello;
    frame.hostHello = hello;
    sendHandshake(link, connection, frame, now);
}

// Takes over the socket: it is closed here whatever the send does, so a caller that holds it in a
// connection must set that to -1 before closeConnection, or the number would be closed twice.
void refuseAtOnce(int socket, Refusal refusal) {
    HandshakeFrame frame;
    frame.kind = HandshakeKind::refusal;
    frame.refusal = refusal;
    std::uint8_t body[kMaxHandshakeBytes];
    std::uint8_t bytes[kFrameLengthBytes + kMaxHandshakeBytes];
    const std::size_t size = writeFrame(body, encodeHandshake(frame, body), bytes);
    [[maybe_unused]] const ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(socket);
}

// Takes the connections waiting at the listener: one partner at a time, and a few
// handshakes at once, so that a stranger who stalls cannot keep the partner out.
void acceptConnections(PartnerLink& link, std::uint64_t now) {
    // The bound keeps a rush of connections from holding up a step; any still waiting keep the
    // listener ready for the next round.
    for (int i = 0; i < 2 * kConnectionSlots && link.listener >= 0; ++i) {
        const int socket = accept4(link.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) return;
        Connection* free = nullptr;
        // Takes the first closed slot; one in refusing still counts as taken until its answer is
        // sent.
        for (Connection& c : link.connections)
            if (c.state == ConnectionState::closed && free == nullptr) free = &c;
        if (joinedConnection(link) != nullptr || free == nullptr) {
            ++link.strangersTurnedAway;
            refuseAtOnce(socket, Refusal::busy);
            continue;
        }
        free->socket = socket;
        if (!watch(link, socket, static_cast<std::uint32_t>(free - link.connections))) {
            close(socket);
            free->socket = -1;
            continue;
        }
        greet(link, *free, now);
    }
}

// Begins a joined connection: both sides first tell their position.
void beginSession(PartnerLink& link, Connection& connection, std::uint64_t now) {
    connection.state = ConnectionState::joined;
    connection.heardMillis = now;
    connection.rateWindowMillis = now;
    connection.rateWindowCount = 0;
    // startSession has used the one-time pair by now, so it is wiped here instead of staying in
    // memory until the close.
    sodium_memzero(&connection.keyPair, sizeof connection.keyPair);
    if (!sendMessage(link, connection, positionMessage(), now))
        dropConnection(link, connection, now, LinkFault::none);
}

void hostReadsJoinHello(PartnerLink& link, Connection& connection, const HandshakeFrame& frame,
                        std::uint64_t now) {
    if (frame.kind != HandshakeKind::joinHello) return faultConnection(link, connection, LinkFault::garbage);
    connection.joinHello = frame.joinHello;
    const Transcript transcript = handshakeTranscript(connection.hostHello, connection.joinHello);
    // The joiner proves the code first; the host's own proof goes out only after this test, so
    // someone without the code gets none to work on.
    if (!proofHolds(link.codeKey, transcript, Prover::joiner, frame.joinHello.proof)) {
        // Answered later, without holding up the game; nothing more is read from it.
        connection.state = ConnectionState::refusing;
        connection.refuseMillis = now + link.settings.refusalDelayMillis;
        // Out of the poller, a level-triggered socket with unread bytes cannot keep reporting
        // itself until runTimers sends the refusal.
        epoll_ctl(link.poller, EPOLL_CTL_DEL, connection.socket, nullptr);
        ++link.wrongCodes;
        pushEvent(link, PartnerEventKind::wrongCode);
        // wrongCodes adds up over the whole link, not per connection, so connecting again does not
        // start a new count.
        if (link.wrongCodes >= link.settings.wrongCodeLimit) stopListening(link);
        return;
    }
    if (joinedConnection(link) != nullptr ||
        !startSession(Prover::host, connection.keyPair, frame.joinHello.publicKey, link.codeKey, transcript,
                      connection.session)) {
        refuseAtOnce(connection.socket, Refusal::busy);
        // The socket is closed by now; -1 keeps closeConnection from closing a number the system
        // may have given out again.
        connection.socket = -1;
        closeConnection(link, connection);
        ++link.strangersTurnedAway;
        return;
    }
    HandshakeFrame proof;
    proof.kind = HandshakeKind::hostProof;
    proveCode(link.codeKey, transcript, Prover::host, proof.hostProof);
    if (!sendHandshake(link, connection, proof, now)) return;
    // The partner's place is filled, so handshakes still waiting for an answer are ended; those in
    // refusing keep their timer.
    for (Connection& c : link.connections)
        if (&c != &connection && c.state == ConnectionState::awaitingJoinHello) {
            ++link.strangersTurnedAway;
            closeConnection(link, c);
        }
    beginSession(link, connection, now);
}

void joinerReadsHostHello(PartnerLink& link, Connection& connection, const HandshakeFrame& frame,
                          std::uint64_t now) {
    // A refusal is final for the joiner: no new attempt is timed, unlike after a drop.
    if (frame.kind == HandshakeKind::refusal) {
        PartnerEvent event;
        event.kind = PartnerEventKind::refused;
        event.refusal = frame.refusal;
        closeConnection(link, connection);
        link.rejoinMillis = 0;
        return pushEvent(link, event);
    }
    const HostHello& hello = frame.hostHello;
    // The host names the cost of the key, so it is checked before any work is spent on deriving
    // it.
    if (frame.kind != HandshakeKind::hostHello || !keyCostAccepted(hello.keyPasses, hello.keyMemoryKiB))
        return faultConnection(link, connection, LinkFault::garbage);
    const KeyCost cost = {hello.keyPasses, hello.keyMemoryKiB};
    // The key depends on the code, salt and cost. When the joiner comes back to the same hosted
    // game these are unchanged, and the key is used again instead of being derived anew.
    const bool sameKey = link.codeKeyKnown && std::memcmp(link.salt, hello.salt, kSaltBytes) == 0 &&
                         link.keyCost.passes == cost.passes && link.keyCost.memoryKiB == cost.memoryKiB;
    if (!sameKey) {
        // Cleared first because deriveCodeKey writes into codeKey, and after a failure the old
        // salt must not vouch for what is there.
        link.codeKeyKnown = false;
        if (!deriveCodeKey(link.code, hello.salt, cost, link.codeKey))
            return faultConnection(link, connection, LinkFault::garbage);
        std::memcpy(link.salt, hello.salt, kSaltBytes);
        link.keyCost = cost;
        link.codeKeyKnown = true;
    }
    connection.hostHello = hello;
    link.hostSide = hello.hostSide;
    link.partnerSide = hello.hostSide;
    newKeyPair(connection.keyPair);
    HandshakeFrame answer;
    answer.kind = HandshakeKind::joinHello;
    JoinHello& join = answer.joinHello;
    std::memcpy(join.publicKey, connection.keyPair.publicKey, kKeyBytes);
    randomBytes(join.nonce, kNonceBytes);
    // join.proof is still all zero here but filled in when the host builds its transcript, so the
    // transcript must not cover the proof field.
    const Transcript transcript = handshakeTranscript(hello, join);
    proveCode(link.codeKey, transcript, Prover::joiner, join.proof);
    connection.joinHello = join;
    connection.state = ConnectionState::awaitingHostProof;
    sendHandshake(link, connection, answer, now);
}

void joinerReadsHostProof(PartnerLink& link, Connection& connection, const HandshakeFrame& frame,
                          std::uint64_t now) {
    // The refusal of a wrong code comes in place of the proof, after the host's delay; the hello
    // reader already handles refusals.
    if (frame.kind == HandshakeKind::refusal) return joinerReadsHostHello(link, connection, frame, now);
    const Transcript transcript = handshakeTranscript(connection.hostHello, connection.joinHello);
    if (frame.kind != HandshakeKind::hostProof ||
        !proofHolds(link.codeKey, transcript, Prover::host, frame.hostProof) ||
        !startSession(Prover::joiner, connection.keyPair, connection.hostHello.publicKey, link.codeKey,
                      transcript, connection.session))
        return faultConnection(link, connection, LinkFault::impostor);
    beginSession(link, connection, now);
}

LinkFault faultOf(MoveVerdict verdict) {
    switch (verdict) {
    case MoveVerdict::outOfTurn: return LinkFault::outOfTurn;
    case MoveVerdict::otherPosition: return LinkFault::otherPosition;
    case MoveVerdict::illegal: return LinkFault::illegalMove;
    case MoveVerdict::wrongDigest: return LinkFault::wrongDigest;
    case MoveVerdict::legal: break;
    }
    return LinkFault::none;
}

// Returns whether a partner back after a drop is one move from this side, the
// move the line lost being the last one made: this side sends its own again,
// or waits for the partner's, which is checked as any move is.
bool catchUp(PartnerLink& link, const Message& position, std::uint64_t now) {
    // In both cases below it must be the partner's turn here: either its move never arrived, or
    // ours has been made and it has not seen it.
    if (game.sideToMove != link.partnerSide) return false;
    // The partner is a move ahead, say 12 against 11 here: nothing is sent and its move is
    // awaited.
    if (position.moveNumber == game.moveNumber + 1) return true;
    // The partner is a move behind, say 10 against 11 here. Its digest must match the position
    // before our last move, otherwise sending that move again would not fit its game.
    return position.moveNumber + 1 == game.moveNumber && position.digest == digestBeforeLastMove() &&
           sendPlayedMove(link, now);
}

void readMessage(PartnerLink& link, Connection& connection, const std::uint8_t* body, std::size_t length,
                 std::uint64_t now) {
    // Starts a new count once a second has passed. Pings count too, and the first message over the
    // limit in a window ends the connection.
    if (now - connection.rateWindowMillis >= 1000) {
        connection.rateWindowMillis = now;
        connection.rateWindowCount = 0;
    }
    if (++connection.rateWindowCount > link.settings.messagesPerSecond)
        return faultConnection(link, connection, LinkFault::flooding);
    std::uint8_t plain[kMaxMessageBytes];
    std::size_t plainLength = 0;
    if (!openMessage(connection.session, body, length, plain, plainLength))
        return faultConnection(link, connection, LinkFault::forged);
    PartnerEvent event;
    // The first message of a session tells the position; any other is out of place.
    if (!decodeMessage(plain, plainLength, event.message) ||
        (!connection.positionHeard && event.message.kind != MessageKind::position))
        return faultConnection(link, connection, LinkFault::garbage);
    const Message& message = event.message;
    switch (message.kind) {
    // A ping needs no answer: readFrame has already noted the time the partner was heard.
    case MessageKind::ping: return;
    case MessageKind::position:
        // positionHeard is still false for the session's first position, which makes it the joined
        // event; later ones are plain position events.
        event.kind = connection.positionHeard ? PartnerEventKind::position : PartnerEventKind::joined;
        event.samePosition = message.moveNumber == game.moveNumber && message.digest == positionDigest();
        if (!connection.positionHeard && !event.samePosition)
            event.samePosition = catchUp(link, message, now);
        connection.positionHeard = true;
        break;
    case MessageKind::move: {
        const MoveVerdict verdict =
            judgePartnerMove(link.partnerSide, message.moveNumber, message.move, message.digest);
        if (verdict != MoveVerdict::legal) return faultConnection(link, connection, faultOf(verdict));
        event.kind = PartnerEventKind::move;
        break;
    }
    case MessageKind::request: event.kind = PartnerEventKind::request; break;
    case MessageKind::answer:
        event.kind = PartnerEventKind::answer;
        // Stops reading until takePartnerEvent hands the answer over, because frames behind it may
        // fit only the game as the answer leaves it.
        link.answerPending = true;
        break;
    case MessageKind::saved: event.kind = PartnerEventKind::saved; break;
    case MessageKind::leave:
        closeConnection(link, connection);
        link.rejoinMillis = 0;
        event.kind = PartnerEventKind::left;
        break;
    }
    pushEvent(link, event);
}

void readFrame(PartnerLink& link, Connection& connection, const std::uint8_t* body, std::size_t length,
               std::uint64_t now) {
    connection.heardMillis = now;
    if (connection.state == ConnectionState::joined) return readMessage(link, connection, body, length, now);
    // decodeHandshake fills this separate copy, so the readers may close the connection, which
    // clears its buffer, and go on using the frame.
    HandshakeFrame frame;
    if (!decodeHandshake(body, length, frame)) return faultConnection(link, connection, LinkFault::garbage);
    switch (connection.state) {
    case ConnectionState::awaitingJoinHello: return hostReadsJoinHello(link, connection, frame, now);
    case ConnectionState::awaitingHostHello: return joinerReadsHostHello(link, connection, frame, now);
    case ConnectionState::awaitingHostProof: return joinerReadsHostProof(link, connection, frame, now);
    default: return;
    }
}

void connectNext(PartnerLink& link, std::uint64_t now);

// Reads what the connection has, a frame at a time, while the event queue has room and
// no answer waits for the game.
void readConnection(PartnerLink& link, Connection& connection, std::uint64_t now) {
    const int socket = connection.socket;
    // A frame can close the connection, which sets socket to -1 and ends the loop; so do a full
    // queue, a pending answer and the wait to refuse. What is unread then stays in the socket.
    while (connection.socket == socket && connection.state != ConnectionState::refusing &&
           link.eventCount < kEventSlots && !link.answerPending) {
        const std::uint8_t* body;
        std::size_t length;
        if (frontFrame(connection.reader, body, length) == FrameStatus::badLength)
            return faultConnection(link, connection, LinkFault::oversized);
        // Never 0 here, as a whole frame is dropped at once and a bad length returns: recv for 0
        // bytes would return 0 and look like the peer's close.
        const std::size_t room = frameReaderRoom(connection.reader);
        const ssize_t got =
            recv(socket, connection.reader.bytes + connection.reader.held, room, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        // 0 is the peer's close and below 0 an error. A failed non-blocking connect shows up here
        // too: epoll reports the error unasked and recv returns it.
        if (got <= 0) {
            const bool connecting =
                link.role == LinkRole::joiner && connection.state == ConnectionState::awaitingHostHello;
            // When the connection fails before the hello has come, the host's next address is
            // tried at once; after the last one the joiner waits rejoinMillis.
            if (connecting && link.addressTried + 1 < link.addressCount) {
                closeConnection(link, connection);
                ++link.addressTried;
                return connectNext(link, now);
            }
            return dropConnection(link, connection, now,
                                  connecting ? LinkFault::unreachable : LinkFault::none);
        }
        connection.reader.held += static_cast<std::size_t>(got);
        const FrameStatus status = frontFrame(connection.reader, body, length);
        if (status == FrameStatus::badLength) return faultConnection(link, connection, LinkFault::oversized);
        if (status == FrameStatus::ready) {
            // The slot outlives a close, so the reference stays valid; a closed connection's
            // reader is empty, and dropFrontFrame then does nothing.
            FrameReader& reader = connection.reader;
            readFrame(link, connection, body, length, now);
            dropFrontFrame(reader);
        }
    }
}

// Connects to the address to try next; a failure there moves on to the one after.
void connectNext(PartnerLink& link, std::uint64_t now) {
    Connection& connection = link.connections[0];
    for (; link.addressTried < link.addressCount; ++link.addressTried) {
        const sockaddr_storage& address = link.addresses[link.addressTried];
        const int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) continue;
        const int result = connect(socket, reinterpret_cast<const sockaddr*>(&address),
                                   link.addressLengths[link.addressTried]);
        // A non-blocking connect usually returns EINPROGRESS; the outcome is learnt later in
        // readConnection.
        if ((result == 0 || errno == EINPROGRESS) && watch(link, socket, 0)) {
            connection.socket = socket;
            connection.state = ConnectionState::awaitingHostHello;
            connection.openedMillis = now;
            connection.heardMillis = now;
            return;
        }
        close(socket);
    }
    // None of the remaining addresses could be started; the next attempt begins again at the
    // first, since runTimers sets addressTried to 0.
    pushEvent(link, PartnerEventKind::dropped, LinkFault::unreachable);
    link.rejoinMillis = now + link.settings.rejoinMillis;
}

// Returns the time at which the connection's timer runs out.
std::uint64_t connectionDeadline(const PartnerLink& link, const Connection& c) {
    switch (c.state) {
    case ConnectionState::closed: return UINT64_MAX;
    case ConnectionState::refusing: return c.refuseMillis;
    // The earlier of two timers: silence from the partner ends the connection, and a quiet spell
    // of our own sends a ping. With pingMillis well below silenceMillis on both sides an idle game
    // stays connected.
    case ConnectionState::joined:
        return std::min(c.heardMillis + link.settings.silenceMillis, c.sentMillis + link.settings.pingMillis);
    // The handshake states share one limit counted from the opening, so sending a few bytes now
    // and then does not extend it.
    default: return c.openedMillis + link.settings.handshakeMillis;
    }
}

void runTimers(PartnerLink& link, std::uint64_t now) {
    for (Connection& c : link.connections) {
        if (c.state == ConnectionState::closed || now < connectionDeadline(link, c)) continue;
        switch (c.state) {
        case ConnectionState::refusing:
            refuseAtOnce(c.socket, Refusal::wrongCode);
            c.socket = -1;
            closeConnection(link, c);
            break;
        case ConnectionState::joined:
            // Either joined timer leads here, so silence is looked at first; otherwise it was the
            // ping that fell due.
            if (now >= c.heardMillis + link.settings.silenceMillis) {
                dropConnection(link, c, now, LinkFault::silent);
            } else {
                Message ping;
                if (!sendMessage(link, c, ping, now)) dropConnection(link, c, now, LinkFault::none);
            }
            break;
        default: dropConnection(link, c, now, LinkFault::handshakeTimeout); break;
        }
    }
    if (link.role == LinkRole::joiner && link.rejoinMillis != 0 && now >= link.rejoinMillis &&
        link.connections[0].state == ConnectionState::closed) {
        // Cleared before the attempt, as connectNext sets a new time itself when it fails.
        link.rejoinMillis = 0;
        link.addressTried = 0;
        connectNext(link, now);
    }
}

bool openPoller(PartnerLink& link) {
    link.poller = epoll_create1(EPOLL_CLOEXEC);
    return link.poller >= 0;
}

// Opens a listening socket on the address; returns it, or -1 with errno set.
int listenOn(const sockaddr* address, socklen_t length, bool dualStack) {
    const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    const int yes = 1, no = 0;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // IPV6_V6ONLY is set either way, since its default depends on the system's settings.
    if (address->sa_family == AF_INET6)
        setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, dualStack ? &no : &yes, sizeof no);
    if (bind(socket, address, length) == 0 && listen(socket, kConnectionSlots) == 0) return socket;
    // close may change errno, which the callers read.
    const int error = errno;
    close(socket);
    errno = error;
    return -1;
}

int portNumber(const char* port) { return static_cast<int>(std::strtol(port, nullptr, 10)); }

// Listens on every interface: one IPv6 socket that takes IPv4 too, or IPv4 alone
// where the system has no IPv6.
int listenEverywhere(const char* port) {
    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    six.sin6_addr = in6addr_any;
    six.sin6_port = htons(static_cast<std::uint16_t>(portNumber(port)));
    const int socket = listenOn(reinterpret_cast<const sockaddr*>(&six), sizeof six, true);
    // Only a system without IPv6 falls back to IPv4; a port in use, for one, is returned as the
    // error it is.
    if (socket >= 0 || (errno != EAFNOSUPPORT && errno != EADDRNOTAVAIL)) return socket;
    sockaddr_in four{};
    four.sin_family = AF_INET;
    four.sin_addr.s_addr = htonl(INADDR_ANY);
    four.sin_port = six.sin6_port;
    return listenOn(reinterpret_cast<const sockaddr*>(&four), sizeof four, false);
}

// On success the caller owns the list in found and has to pass it to freeaddrinfo; on failure
// link.error holds the text.
const char* resolve(PartnerLink& link, const PartnerAddress& address, bool passive, addrinfo*& found) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    const int result = getaddrinfo(address.host.data(), address.port.data(), &hints, &found);
    if (result == 0) return nullptr;
    std::snprintf(link.error, sizeof link.error, "cannot find %s: %s", address.host.data(),
                  gai_strerror(result));
    return link.error;
}

void startLink(PartnerLink& link, LinkRole role, const LinkSettings& settings) {
    // Comes before the reset, so that a partner still joined is told of the leaving and the
    // descriptors are closed; the assignment would lose them.
    leavePartnerGame(link);
    link = PartnerLink{};
    link.role = role;
    link.settings = settings;
}

}  // namespace

const char* hostPartnerGame(PartnerLink& link, const PartnerAddress& address, Side partnerSide,
                            const LinkSettings& settings) {
    startLink(link, LinkRole::host, settings);
    if (sodium_init() < 0) return failed(link, "cannot start the cryptography", ENOSYS);
    link.partnerSide = partnerSide;
    link.hostSide = partnerSide ^ 1;
    if (address.host[0] == 0) {
        link.listener = listenEverywhere(address.port.data());
    } else {
        addrinfo* found = nullptr;
        if (const char* wrong = resolve(link, address, true, found)) return wrong;
        for (addrinfo* a = found; a != nullptr && link.listener < 0; a = a->ai_next)
            link.listener = listenOn(a->ai_addr, a->ai_addrlen, false);
        freeaddrinfo(found);
    }
    const int error = errno;
    if (link.listener < 0) {
        link.role = LinkRole::none;
        return failed(link, "cannot listen", error);
    }
    if (!openPoller(link) || !watch(link, link.listener, kListenerTag)) {
        // Saved before leavePartnerGame, whose closes may change errno.
        const int pollError = errno;
        leavePartnerGame(link);
        return failed(link, "cannot watch the connections", pollError);
    }
    // The listener is already open, but connections only queue in the kernel until stepPartnerLink
    // accepts them, so the code, salt and key are ready before the first hello.
    link.code = newJoinCode();
    link.keyCost = settings.keyCost;
    randomBytes(link.salt, kSaltBytes);
    if (!keyCostAccepted(link.keyCost.passes, link.keyCost.memoryKiB) ||
        !deriveCodeKey(link.code, link.salt, link.keyCost, link.codeKey)) {
        leavePartnerGame(link);
        return failed(link, "cannot derive the code's key", ENOMEM);
    }
    return nullptr;
}

const char* joinPartnerGame(PartnerLink& link, const PartnerAddress& address, const JoinCode& code,
                            std::uint64_t now, const LinkSettings& settings) {
    startLink(link, LinkRole::joiner, settings);
    if (sodium_init() < 0) return failed(link, "cannot start the cryptography", ENOSYS);
    link.code = code;
    addrinfo* found = nullptr;
    if (const char* wrong = resolve(link, address, false, found)) {
        link.role = LinkRole::none;
        return wrong;
    }
    // The addresses are copied into the link because later attempts use them again after
    // freeaddrinfo, with no new lookup; those beyond kAddressSlots are left out.
    for (addrinfo* a = found; a != nullptr && link.addressCount < kAddressSlots; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        std::memcpy(&link.addresses[link.addressCount], a->ai_addr, a->ai_addrlen);
        link.addressLengths[link.addressCount++] = a->ai_addrlen;
    }
    freeaddrinfo(found);
    if (!openPoller(link)) {
        const int error = errno;
        link.role = LinkRole::none;
        return failed(link, "cannot watch the connection", error);
    }
    // A host that cannot be reached is not an error of this call: it arrives as a dropped event
    // and is tried again.
    connectNext(link, now);
    return nullptr;
}

// Asks the socket rather than the typed text, so it also gives the number when port 0 had the
// system choose one. Returns 0 for a joiner and once listening has stopped.
std::uint16_t partnerPort(const PartnerLink& link) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (link.listener < 0 || getsockname(link.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    const in_port_t port = address.ss_family == AF_INET6
                               ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                               : reinterpret_cast<const sockaddr_in&>(address).sin_port;
    return ntohs(port);
}

// Gives the time by which stepPartnerLink has to run again for its timers. UINT64_MAX means none
// is running, and a time already past means at once.
std::uint64_t partnerDeadline(const PartnerLink& link) {
    std::uint64_t deadline = UINT64_MAX;
    for (const Connection& c : link.connections) deadline = std::min(deadline, connectionDeadline(link, c));
    if (link.role == LinkRole::joiner && link.rejoinMillis != 0)
        deadline = std::min(deadline, link.rejoinMillis);
    return deadline;
}

void stepPartnerLink(PartnerLink& link, std::uint64_t now) {
    if (link.role == LinkRole::none) return;
    epoll_event ready[kConnectionSlots + 1];
    // epoll_wait with a timeout of 0 returns at once, and the rounds are bounded, so the caller
    // gets control back even while more keeps arriving.
    for (int round = 0; round < 4 && link.eventCount < kEventSlots; ++round) {
        const int count = epoll_wait(link.poller, ready, kConnectionSlots + 1, 0);
        if (count <= 0) break;
        for (int i = 0; i < count; ++i) {
            // An earlier entry of the same batch may have closed this slot, so the socket is
            // tested before the read.
            const std::uint32_t tag = ready[i].data.u32;
            if (tag == kListenerTag)
                acceptConnections(link, now);
            else if (link.connections[tag].socket >= 0 &&
                     link.connections[tag].state != ConnectionState::refusing)
                readConnection(link, link.connections[tag], now);
        }
    }
    // Timers run last, so that frames just read count before silence is judged, and they run even
    // when a full queue kept the rounds from reading.
    runTimers(link, now);
}

bool takePartnerEvent(PartnerLink& link, PartnerEvent& event) {
    if (link.eventCount == 0) return false;
    event = link.events[link.eventFirst];
    link.eventFirst = (link.eventFirst + 1) % kEventSlots;
    --link.eventCount;
    if (event.kind == PartnerEventKind::answer) link.answerPending = false;
    return true;
}

bool partnerJoined(const PartnerLink& link) {
    // Joined alone is not enough: until the partner's position is heard the two games have not
    // been compared.
    return std::any_of(std::begin(link.connections), std::end(link.connections), [](const Connection& c) {
        return c.state == ConnectionState::joined && c.positionHeard;
    });
}

bool sendPlayedMove(PartnerLink& link, std::uint64_t now) {
    // There is no move to send, and the subtraction below would wrap to 65535.
    if (game.moveNumber == 0) return false;
    Message message;
    message.kind = MessageKind::move;
    // Called after the move is made: with moveNumber at 12 it sends number 11, entry 11 of the
    // history and the digest of the position now.
    message.moveNumber = static_cast<std::uint16_t>(game.moveNumber - 1);
    message.move = {game.historyFrom[message.moveNumber], game.historyTo[message.moveNumber]};
    message.digest = positionDigest();
    return sendToPartner(link, message, now);
}

bool sendPosition(PartnerLink& link, std::uint64_t now) {
    return sendToPartner(link, positionMessage(), now);
}

bool sendRequest(PartnerLink& link, RequestKind request, std::uint64_t now) {
    Message message;
    message.kind = MessageKind::request;
    message.request = request;
    return sendToPartner(link, message, now);
}

bool sendAnswer(PartnerLink& link, RequestKind request, bool accepted, std::uint64_t now) {
    Message message;
    message.kind = MessageKind::answer;
    message.request = request;
    message.accepted = accepted;
    return sendToPartner(link, message, now);
}

bool sendSaveNotice(PartnerLink& link, std::uint64_t now) {
    Message message;
    message.kind = MessageKind::saved;
    return sendToPartner(link, message, now);
}

void leavePartnerGame(PartnerLink& link) {
    if (Connection* partner = joinedConnection(link)) {
        Message leave;
        leave.kind = MessageKind::leave;
        // No clock is passed in and the connection is closed next, so its own last send time
        // serves as now.
        sendMessage(link, *partner, leave, partner->sentMillis);
    }
    // Connections go first, as closeConnection still takes each socket out of the poller.
    for (Connection& c : link.connections) closeConnection(link, c);
    if (link.listener >= 0) close(link.listener);
    if (link.poller >= 0) close(link.poller);
    link.listener = -1;
    link.poller = -1;
    sodium_memzero(&link.codeKey, sizeof link.codeKey);
    link.codeKeyKnown = false;
    // With no role stepPartnerLink does nothing more. Events already queued stay and can still be
    // taken; startLink is what clears them.
    link.role = LinkRole::none;
    link.rejoinMillis = 0;
}

}  // namespace tulka
