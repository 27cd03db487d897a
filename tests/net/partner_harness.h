// Two ends of a partner game in one test process, on loopback only: each end has its
// own game record, swapped in while its link runs; a virtual clock that the test
// moves; and a scripted peer that speaks the protocol by hand, so that it can break
// any rule. Every wait is bounded by a number of rounds.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/board.h"
#include "engine/moves.h"
#include "net/partner_link.h"
#include "net/partner_moves.h"

namespace tulka::testing {

// Settings of the tests: the cheapest key, so that a handshake takes no time.
inline LinkSettings fastSettings() {
    LinkSettings settings;
    settings.keyCost = kLeastKeyCost;
    return settings;
}

inline PartnerAddress loopback(const char* host, const char* port = "0") {
    PartnerAddress address;
    std::strncpy(address.host.data(), host, address.host.size() - 1);
    std::strncpy(address.port.data(), port, address.port.size() - 1);
    return address;
}

// The start position, as a fresh game has it.
inline GameState startPosition() {
    game = GameState{};
    newGame();
    return game;
}

// One end of the game: its link, its own game record and the events it has had.
struct End {
    PartnerLink link;
    GameState state = startPosition();
    std::vector<PartnerEvent> events;
    std::vector<std::uint64_t> eventMillis;  // when each event came
    bool takeBackOnAnswer = false;           // an accepted take-back is played on taking its answer

    // Runs f with this end's game record in place.
    template <typename F>
    auto withGame(F&& f) {
        game = state;
        struct Keep {
            End& end;
            ~Keep() { end.state = game; }
        } keep{*this};
        return f();
    }

    void step(std::uint64_t now) {
        withGame([&] {
            stepPartnerLink(link, now);
            PartnerEvent event;
            while (takePartnerEvent(link, event)) {
                // As the game does: an accepted take-back steps back once it is taken.
                if (takeBackOnAnswer && event.kind == PartnerEventKind::answer && event.message.accepted)
                    takeBackMove();
                events.push_back(event);
                eventMillis.push_back(now);
            }
        });
    }

    int count(PartnerEventKind kind) const {
        int n = 0;
        for (const PartnerEvent& e : events) n += e.kind == kind;
        return n;
    }

    const PartnerEvent* last(PartnerEventKind kind) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == kind) return &*e;
        return nullptr;
    }

    std::uint64_t firstMillis(PartnerEventKind kind) const {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == kind) return eventMillis[i];
        return 0;
    }

    LinkFault lastFault() const {
        const PartnerEvent* fault = last(PartnerEventKind::fault);
        return fault ? fault->fault : LinkFault::none;
    }

    // Plays a move on this end's game and sends it.
    bool play(Square from, Square to, std::uint64_t now) {
        return withGame([&] {
            game.currentFrom = from;
            game.currentTo = to;
            playNewMove();
            return sendPlayedMove(link, now);
        });
    }

    // Plays the partner's move of the last move event, as the game would.
    void playReceived() {
        const PartnerEvent* move = last(PartnerEventKind::move);
        ASSERT_NE(move, nullptr);
        withGame([&] {
            game.currentFrom = move->message.move.from;
            game.currentTo = move->message.move.to;
            playNewMove();
        });
    }

    ~End() { leavePartnerGame(link); }
};

// The virtual clock and the loop that runs the ends until a condition holds: each
// round steps everything, waits up to a millisecond of real time for sockets, and
// moves the clock by tick.
struct Loop {
    std::uint64_t now = 1000;
    std::uint64_t tick = 10;
    std::vector<std::function<void(std::uint64_t)>> steppers;

    void add(End& end) {
        steppers.push_back([&end](std::uint64_t t) { end.step(t); });
    }

    // Returns whether the condition came to hold within the rounds.
    bool runUntil(const std::function<bool()>& done, int rounds = 2000) {
        for (int i = 0; i < rounds; ++i) {
            for (auto& step : steppers) step(now);
            if (done()) return true;
            poll(nullptr, 0, i % 8 == 0 ? 1 : 0);
            now += tick;
        }
        return false;
    }

    // Runs for the given virtual time, whatever happens.
    void runFor(std::uint64_t millis) {
        const std::uint64_t end = now + millis;
        runUntil([&] { return now >= end; }, static_cast<int>(millis / tick) + 2);
    }
};

// A peer that speaks the protocol by hand over a raw loopback socket: it can join
// with any code and then send any bytes, sealed or not.
struct ScriptedPeer {
    int socket = -1;
    FrameReader reader;
    Session session;
    bool sessionUp = false;
    bool refused = false;
    bool closedByHost = false;
    Refusal refusal = Refusal::busy;
    JoinCode code;
    HostHello hello;
    JoinHello join;
    KeyPair keyPair;
    CodeKey key;
    std::vector<Message> received;

    bool connectTo(std::uint16_t port, bool six = false) {
        socket = ::socket(six ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (six) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_loopback;
            a.sin6_port = htons(port);
            return connect(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return connect(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }

    void sendBytes(const std::uint8_t* bytes, std::size_t size) {
        [[maybe_unused]] const ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
    }

    void sendFrameBody(const std::uint8_t* body, std::size_t length) {
        std::uint8_t bytes[kFrameLengthBytes + kMaxFrameBytes];
        sendBytes(bytes, writeFrame(body, length, bytes));
    }

    // Seals and sends a message; returns the frame sent, for a replay.
    std::vector<std::uint8_t> sendMessage(const Message& message) {
        std::uint8_t plain[kMaxMessageBytes], sealed[kMaxMessageBytes + kSealBytes];
        const std::size_t size = sealMessage(session, plain, encodeMessage(message, plain), sealed);
        std::uint8_t bytes[kFrameLengthBytes + kMaxFrameBytes];
        const std::size_t frame = writeFrame(sealed, size, bytes);
        sendBytes(bytes, frame);
        return {bytes, bytes + frame};
    }

    void answerHello(const HostHello& h) {
        hello = h;
        ASSERT_TRUE(deriveCodeKey(code, hello.salt, {hello.keyPasses, hello.keyMemoryKiB}, key));
        newKeyPair(keyPair);
        std::memcpy(join.publicKey, keyPair.publicKey, kKeyBytes);
        randomBytes(join.nonce, kNonceBytes);
        proveCode(key, handshakeTranscript(hello, join), Prover::joiner, join.proof);
        HandshakeFrame frame;
        frame.kind = HandshakeKind::joinHello;
        frame.joinHello = join;
        std::uint8_t body[kMaxHandshakeBytes];
        sendFrameBody(body, encodeHandshake(frame, body));
    }

    void readFrame(const std::uint8_t* body, std::size_t length) {
        if (sessionUp) {
            std::uint8_t plain[kMaxMessageBytes];
            std::size_t plainLength = 0;
            Message message;
            ASSERT_TRUE(openMessage(session, body, length, plain, plainLength));
            ASSERT_TRUE(decodeMessage(plain, plainLength, message));
            received.push_back(message);
            return;
        }
        HandshakeFrame frame;
        ASSERT_TRUE(decodeHandshake(body, length, frame));
        if (frame.kind == HandshakeKind::hostHello) return answerHello(frame.hostHello);
        if (frame.kind == HandshakeKind::refusal) {
            refused = true;
            refusal = frame.refusal;
            return;
        }
        ASSERT_EQ(frame.kind, HandshakeKind::hostProof);
        const Transcript transcript = handshakeTranscript(hello, join);
        ASSERT_TRUE(proofHolds(key, transcript, Prover::host, frame.hostProof));
        ASSERT_TRUE(startSession(Prover::joiner, keyPair, hello.publicKey, key, transcript, session));
        sessionUp = true;
    }

    // Reads what has come, without waiting; the game's position for its first message.
    void step() {
        if (socket < 0 || closedByHost) return;
        for (int i = 0; i < 64; ++i) {
            const ssize_t got =
                recv(socket, reader.bytes + reader.held, frameReaderRoom(reader), MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                closedByHost = true;
                return;
            }
            if (got < 0) return;
            reader.held += static_cast<std::size_t>(got);
            const std::uint8_t* body;
            std::size_t length;
            if (frontFrame(reader, body, length) == FrameStatus::ready) {
                readFrame(body, length);
                dropFrontFrame(reader);
            }
        }
    }

    ~ScriptedPeer() {
        if (socket >= 0) close(socket);
    }
};

inline Message positionOf(const GameState& state) {
    game = state;
    Message message;
    message.kind = MessageKind::position;
    message.moveNumber = game.moveNumber;
    message.digest = positionDigest();
    return message;
}

}  // namespace tulka::testing
