#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/partner_harness.h"
#include "support/names.h"

namespace tulka::testing {
namespace {

// The digest a position reaches after the move, worked out on a copy of it.
std::uint64_t digestAfter(const GameState& state, Move move) {
    game = state;
    game.currentFrom = move.from;
    game.currentTo = move.to;
    playMove();
    return positionDigest();
}

Message moveMessage(const GameState& state, Move move, std::uint64_t digestChange = 0) {
    Message message;
    message.kind = MessageKind::move;
    message.moveNumber = state.moveNumber;
    message.move = move;
    message.digest = digestAfter(state, move) ^ digestChange;
    return message;
}

const Move kOGrow = {kNoSquare, squareNamed("A2")};  // next to O's A1
const Move kXGrow = {kNoSquare, squareNamed("B5")};  // next to X's A5
const Move kXJump = {squareNamed("I9"), squareNamed("G9")};

// A host on a loopback address and a joiner with the code, run until both have joined.
struct Game {
    End host, joiner;
    Loop loop;
    explicit Game(const char* address, const LinkSettings& settings = fastSettings()) {
        EXPECT_EQ(hostPartnerGame(host.link, loopback(address), kX, settings), nullptr);
        loop.add(host);
        loop.add(joiner);
    }
    PartnerAddress hostAddress(const char* address) const {
        const std::string port = std::to_string(partnerPort(host.link));
        return loopback(address, port.c_str());
    }
    bool join(const char* address, const JoinCode& code, const LinkSettings& settings = fastSettings()) {
        EXPECT_EQ(joinPartnerGame(joiner.link, hostAddress(address), code, loop.now, settings), nullptr);
        return joinedBoth();
    }
    bool joinedBoth() {
        const int hostJoined = host.count(PartnerEventKind::joined);
        const int joinerJoined = joiner.count(PartnerEventKind::joined);
        return loop.runUntil([&] {
            return host.count(PartnerEventKind::joined) > hostJoined &&
                   joiner.count(PartnerEventKind::joined) > joinerJoined;
        });
    }
    // Plays the move on one end and waits until the other has it and has played it.
    bool playAcross(End& from, End& to, Move move) {
        const int moves = to.count(PartnerEventKind::move);
        if (!from.play(move.from, move.to, loop.now)) return false;
        if (!loop.runUntil([&] { return to.count(PartnerEventKind::move) > moves; })) return false;
        to.playReceived();
        return true;
    }
};

class PartnerLinkTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PartnerLinkTest, PartnersJoinPlayAskAndLeave) {
    Game g(GetParam());
    ASSERT_NE(partnerPort(g.host.link), 0);
    ASSERT_TRUE(g.join(GetParam(), g.host.link.code));
    EXPECT_TRUE(g.host.last(PartnerEventKind::joined)->samePosition);
    EXPECT_TRUE(g.joiner.last(PartnerEventKind::joined)->samePosition);
    EXPECT_EQ(g.joiner.link.partnerSide, kO);
    EXPECT_TRUE(partnerJoined(g.host.link) && partnerJoined(g.joiner.link));

    ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow));
    ASSERT_TRUE(g.playAcross(g.joiner, g.host, kXJump));
    EXPECT_EQ(g.host.withGame(positionDigest), g.joiner.withGame(positionDigest));
    EXPECT_EQ(g.joiner.state.moveNumber, 2);

    ASSERT_TRUE(sendRequest(g.joiner.link, RequestKind::takeBack, g.loop.now));
    ASSERT_TRUE(g.loop.runUntil([&] { return g.host.count(PartnerEventKind::request) == 1; }));
    EXPECT_EQ(g.host.last(PartnerEventKind::request)->message.request, RequestKind::takeBack);
    ASSERT_TRUE(sendAnswer(g.host.link, RequestKind::takeBack, true, g.loop.now));
    ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::answer) == 1; }));
    EXPECT_TRUE(g.joiner.last(PartnerEventKind::answer)->message.accepted);
    g.host.withGame(takeBackMove);
    g.joiner.withGame(takeBackMove);
    g.joiner.withGame([&] { return sendPosition(g.joiner.link, g.loop.now); });
    ASSERT_TRUE(g.loop.runUntil([&] { return g.host.count(PartnerEventKind::position) == 1; }));
    EXPECT_TRUE(g.host.last(PartnerEventKind::position)->samePosition);
    ASSERT_TRUE(g.playAcross(g.joiner, g.host, kXGrow));

    ASSERT_TRUE(sendSaveNotice(g.host.link, g.loop.now));
    ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::saved) == 1; }));

    leavePartnerGame(g.host.link);
    ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::left) == 1; }));
    g.loop.runFor(10000);
    EXPECT_EQ(g.joiner.link.connections[0].state, ConnectionState::closed)
        << "a joiner that was left stays away";
    EXPECT_EQ(g.joiner.count(PartnerEventKind::dropped), 0);
}

// The partner accepts a take-back and moves at once: the move, read with the answer,
// is judged on the position after the step back, not before it.
TEST(PartnerLinkTest, MoveRightAfterAnAcceptedTakeBackIsJudgedAfterTheStepBack) {
    Game g("127.0.0.1");
    ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
    ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow));
    ASSERT_TRUE(g.playAcross(g.joiner, g.host, kXJump));
    g.host.takeBackOnAnswer = true;
    ASSERT_TRUE(sendRequest(g.host.link, RequestKind::takeBack, g.loop.now));
    ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::request) == 1; }));
    ASSERT_TRUE(sendAnswer(g.joiner.link, RequestKind::takeBack, true, g.loop.now));
    g.joiner.withGame(takeBackMove);
    ASSERT_TRUE(g.joiner.play(kXGrow.from, kXGrow.to, g.loop.now));
    ASSERT_TRUE(g.loop.runUntil([&] { return g.host.count(PartnerEventKind::move) == 2; }));
    EXPECT_EQ(g.host.count(PartnerEventKind::fault), 0);
    g.host.playReceived();
    EXPECT_EQ(g.host.withGame(positionDigest), g.joiner.withGame(positionDigest));
}

TEST_P(PartnerLinkTest, WrongCodeIsRefusedAfterTheDelayAndCounted) {
    Game g(GetParam());
    JoinCode wrong = g.host.link.code;
    wrong.symbols[0] = wrong.symbols[0] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(g.join(GetParam(), wrong));
    ASSERT_EQ(g.host.count(PartnerEventKind::wrongCode), 1);
    ASSERT_EQ(g.joiner.count(PartnerEventKind::refused), 1);
    EXPECT_EQ(g.joiner.last(PartnerEventKind::refused)->refusal, Refusal::wrongCode);
    EXPECT_GE(
        g.joiner.firstMillis(PartnerEventKind::refused) - g.host.firstMillis(PartnerEventKind::wrongCode),
        g.host.link.settings.refusalDelayMillis);
    EXPECT_EQ(g.host.link.wrongCodes, 1u);
    EXPECT_EQ(g.host.count(PartnerEventKind::joined), 0);
    ASSERT_TRUE(g.join(GetParam(), g.host.link.code)) << "the right code still joins";
}

INSTANTIATE_TEST_SUITE_P(Loopback, PartnerLinkTest, ::testing::Values("127.0.0.1", "::1"));

TEST(PartnerLinkTest, HostOnEveryInterfaceTakesIPv4AndIPv6) {
    for (const char* address : {"127.0.0.1", "::1"}) {
        Game g("");
        ASSERT_TRUE(g.join(address, g.host.link.code)) << address;
    }
}

TEST(PartnerLinkTest, WrongCodesUpToTheLimitCloseTheDoor) {
    End host;
    Loop loop;
    loop.add(host);
    ASSERT_EQ(hostPartnerGame(host.link, loopback("127.0.0.1"), kX, fastSettings()), nullptr);
    const std::uint16_t port = partnerPort(host.link);
    JoinCode wrong = host.link.code;
    wrong.symbols[7] = wrong.symbols[7] == 'A' ? 'B' : 'A';
    for (int i = 0; i < 20; ++i) {
        ScriptedPeer peer;
        peer.code = wrong;
        ASSERT_TRUE(peer.connectTo(port)) << i;
        ASSERT_TRUE(loop.runUntil([&] {
            peer.step();
            return peer.refused || peer.closedByHost;
        })) << i;
    }
    EXPECT_EQ(host.link.wrongCodes, 20u);
    EXPECT_EQ(host.count(PartnerEventKind::wrongCode), 20);
    EXPECT_EQ(host.count(PartnerEventKind::closed), 1);
    ScriptedPeer late;
    late.code = host.link.code;
    EXPECT_FALSE(late.connectTo(port)) << "the host listens no more, even for the right code";
}

TEST(PartnerLinkTest, StalledHandshakesEndOnTime) {
    // A stranger that connects and says nothing.
    End host;
    Loop loop;
    loop.add(host);
    ASSERT_EQ(hostPartnerGame(host.link, loopback("127.0.0.1"), kX, fastSettings()), nullptr);
    ScriptedPeer mute;
    ASSERT_TRUE(mute.connectTo(partnerPort(host.link)));
    const std::uint64_t start = loop.now;
    loop.runFor(host.link.settings.handshakeMillis - 100);
    EXPECT_EQ(host.link.strangersTurnedAway, 0u);
    ASSERT_TRUE(loop.runUntil([&] { return host.link.strangersTurnedAway == 1; }));
    EXPECT_LE(loop.now - start, host.link.settings.handshakeMillis + 100);
    mute.step();
    EXPECT_TRUE(mute.closedByHost);
    EXPECT_TRUE(host.events.empty()) << "a stranger is no news to the game";

    // A host that accepts and says nothing: the joiner gives up and tries again.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof any;
    getsockname(listener, reinterpret_cast<sockaddr*>(&any), &length);
    const std::string port = std::to_string(ntohs(any.sin_port));
    End joiner;
    loop.add(joiner);
    ASSERT_EQ(joinPartnerGame(joiner.link, loopback("127.0.0.1", port.c_str()), host.link.code, loop.now,
                              fastSettings()),
              nullptr);
    ASSERT_TRUE(loop.runUntil([&] { return joiner.count(PartnerEventKind::dropped) == 1; }));
    EXPECT_EQ(joiner.last(PartnerEventKind::dropped)->fault, LinkFault::handshakeTimeout);
    EXPECT_NE(joiner.link.rejoinMillis, 0u);
    close(listener);
}

// A listening socket on 127.0.0.1 that the test answers by hand, as a false host.
struct FalseHost {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int connection = -1;
    FalseHost() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(listener, 1), 0);
    }
    std::string port() const {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        return std::to_string(ntohs(a.sin_port));
    }
    void sendFrame(const HandshakeFrame& frame) {
        if (connection < 0) connection = accept(listener, nullptr, nullptr);
        std::uint8_t body[kMaxHandshakeBytes], bytes[kFrameLengthBytes + kMaxHandshakeBytes];
        send(connection, bytes, writeFrame(body, encodeHandshake(frame, body), bytes), MSG_NOSIGNAL);
    }
    ~FalseHost() {
        for (int s : {listener, connection})
            if (s >= 0) close(s);
    }
};

TEST(PartnerLinkTest, JoinerEndsAFalseHostsHandshake) {
    for (const bool costly : {true, false}) {
        FalseHost fake;
        End joiner;
        Loop loop;
        loop.add(joiner);
        ASSERT_EQ(joinPartnerGame(joiner.link, loopback("127.0.0.1", fake.port().c_str()), newJoinCode(),
                                  loop.now, fastSettings()),
                  nullptr);
        HandshakeFrame hello;
        hello.kind = HandshakeKind::hostHello;
        hello.hostHello.keyPasses =
            costly ? 255 : kLeastKeyCost.passes;  // a cost that would stall the joiner
        hello.hostHello.keyMemoryKiB = costly ? 0xFFFFFFFF : kLeastKeyCost.memoryKiB;
        KeyPair keys;
        newKeyPair(keys);
        std::memcpy(hello.hostHello.publicKey, keys.publicKey, kKeyBytes);
        fake.sendFrame(hello);
        if (!costly) {
            ASSERT_TRUE(loop.runUntil(
                [&] { return joiner.link.connections[0].state == ConnectionState::awaitingHostProof; }));
            HandshakeFrame proof;
            proof.kind = HandshakeKind::hostProof;  // a proof made without the code
            fake.sendFrame(proof);
        }
        ASSERT_TRUE(loop.runUntil([&] { return joiner.count(PartnerEventKind::fault) == 1; }, 200)) << costly;
        EXPECT_EQ(joiner.lastFault(), costly ? LinkFault::garbage : LinkFault::impostor);
        EXPECT_EQ(joiner.link.rejoinMillis, 0u) << "no coming back to a false host";
    }
}

TEST(PartnerLinkTest, StrangersSendingJunkAreCutOffAndThePartnerStillJoins) {
    struct Junk {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Junk> junk = {
        {"garbage frame", {0, 5, 'h', 'e', 'l', 'l', 'o'}},
        {"oversized frame", {0xFF, 0xFF, 1, 2, 3}},
        {"empty frame", {0, 0}},
        {"a host's frame", {0, 3, 'R', kProtocolVersion, 1}},
    };
    Game g("127.0.0.1");
    for (const Junk& j : junk) {
        ScriptedPeer stranger;
        ASSERT_TRUE(stranger.connectTo(partnerPort(g.host.link))) << j.what;
        stranger.sendBytes(j.bytes.data(), j.bytes.size());
        ASSERT_TRUE(g.loop.runUntil(
            [&] {
                stranger.step();
                return stranger.closedByHost;
            },
            200))
            << j.what;
    }
    EXPECT_EQ(g.host.link.strangersTurnedAway, junk.size());
    EXPECT_TRUE(g.host.events.empty());
    ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
}

// A host whose partner is the scripted peer, joined with the code and past the
// position both tell first.
struct ScriptedGame {
    End host;
    Loop loop;
    ScriptedPeer peer;
    ScriptedGame() {
        EXPECT_EQ(hostPartnerGame(host.link, loopback("127.0.0.1"), kX, fastSettings()), nullptr);
        loop.add(host);
        peer.code = host.link.code;
        EXPECT_TRUE(peer.connectTo(partnerPort(host.link)));
        EXPECT_TRUE(run([&] { return peer.sessionUp; }));
        peer.sendMessage(positionOf(host.state));
        EXPECT_TRUE(run([&] { return host.count(PartnerEventKind::joined) == 1; }));
    }
    bool run(const std::function<bool()>& done, int rounds = 500) {
        return loop.runUntil(
            [&] {
                peer.step();
                return done();
            },
            rounds);
    }
    // Has the host play O's first move, which the peer reads.
    void hostOpens() {
        EXPECT_TRUE(host.play(kOGrow.from, kOGrow.to, loop.now));
        EXPECT_TRUE(run([&] { return peer.received.size() >= 2; }));
    }
};

TEST(PartnerLinkTest, PartnerBreakingARuleEndsTheGameAndLeavesItAsItWas) {
    struct Breach {
        const char* what;
        std::function<void(ScriptedGame&)> act;
        LinkFault fault;
    };
    const std::vector<Breach> breaches = {
        {"move out of turn", [](ScriptedGame& g) { g.peer.sendMessage(moveMessage(g.host.state, kXGrow)); },
         LinkFault::outOfTurn},
        {"illegal move",
         [](ScriptedGame& g) {
             g.hostOpens();
             g.peer.sendMessage(moveMessage(g.host.state, {kNoSquare, squareNamed("A1")}));
         },
         LinkFault::illegalMove},
        {"move for another move number",
         [](ScriptedGame& g) {
             g.hostOpens();
             Message move = moveMessage(g.host.state, kXGrow);
             move.moveNumber = 0;
             g.peer.sendMessage(move);
         },
         LinkFault::otherPosition},
        {"wrong digest",
         [](ScriptedGame& g) {
             g.hostOpens();
             g.peer.sendMessage(moveMessage(g.host.state, kXGrow, 1));
         },
         LinkFault::wrongDigest},
        {"replayed message",
         [](ScriptedGame& g) {
             Message ping;
             const std::vector<std::uint8_t> frame = g.peer.sendMessage(ping);
             g.peer.sendBytes(frame.data(), frame.size());
         },
         LinkFault::forged},
        {"message in the clear",
         [](ScriptedGame& g) {
             std::uint8_t plain[kMaxMessageBytes];
             Message ping;
             g.peer.sendFrameBody(plain, encodeMessage(ping, plain));
         },
         LinkFault::forged},
        {"sealed garbage",
         [](ScriptedGame& g) {
             const std::uint8_t junk[] = {99, 1, 2};
             std::uint8_t sealed[sizeof junk + kSealBytes];
             g.peer.sendFrameBody(sealed, sealMessage(g.peer.session, junk, sizeof junk, sealed));
         },
         LinkFault::garbage},
        {"oversized frame",
         [](ScriptedGame& g) {
             const std::uint8_t huge[] = {0x40, 0x00, 0, 0, 0};
             g.peer.sendBytes(huge, sizeof huge);
         },
         LinkFault::oversized},
        {"flood of pings",
         [](ScriptedGame& g) {
             for (int i = 0; i < 60; ++i) g.peer.sendMessage(Message{});
         },
         LinkFault::flooding},
    };
    for (const Breach& b : breaches) {
        ScriptedGame g;
        b.act(g);
        const GameState before = g.host.state;
        ASSERT_TRUE(g.run([&] { return g.host.count(PartnerEventKind::fault) == 1; })) << b.what;
        EXPECT_EQ(g.host.lastFault(), b.fault) << b.what;
        EXPECT_EQ(g.host.count(PartnerEventKind::move), 0) << b.what;
        EXPECT_EQ(std::memcmp(&g.host.state, &before, sizeof before), 0) << b.what;
        EXPECT_FALSE(partnerJoined(g.host.link)) << b.what;
        ASSERT_TRUE(g.run([&] { return g.peer.closedByHost; })) << b.what;
    }
}

TEST(PartnerLinkTest, ASecondPartnerIsRefusedWhileOneIsJoined) {
    Game g("127.0.0.1");
    ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
    ScriptedPeer second;
    second.code = g.host.link.code;
    ASSERT_TRUE(second.connectTo(partnerPort(g.host.link)));
    ASSERT_TRUE(g.loop.runUntil([&] {
        second.step();
        return second.refused;
    }));
    EXPECT_EQ(second.refusal, Refusal::busy);
    EXPECT_FALSE(second.sessionUp);
    ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow)) << "the game goes on";
}

TEST(PartnerLinkTest, DroppedConnectionRejoinsWhereTheGameWas) {
    Game g("::1");
    ASSERT_TRUE(g.join("::1", g.host.link.code));
    ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow));
    ASSERT_TRUE(g.playAcross(g.joiner, g.host, kXGrow));
    shutdown(g.joiner.link.connections[0].socket, SHUT_RDWR);  // the line goes dead
    ASSERT_TRUE(g.loop.runUntil([&] {
        return g.host.count(PartnerEventKind::dropped) == 1 && g.joiner.count(PartnerEventKind::dropped) == 1;
    }));
    EXPECT_FALSE(partnerJoined(g.host.link));
    ASSERT_TRUE(g.joinedBoth());
    EXPECT_TRUE(g.host.last(PartnerEventKind::joined)->samePosition);
    EXPECT_TRUE(g.joiner.last(PartnerEventKind::joined)->samePosition);
    EXPECT_EQ(g.host.link.wrongCodes, 0u);
    ASSERT_TRUE(g.playAcross(g.host, g.joiner, {kNoSquare, squareNamed("B1")}));
    EXPECT_EQ(g.joiner.state.moveNumber, 3);
}

TEST(PartnerLinkTest, MoveLostWithTheLineIsSentAgainOnRejoining) {
    for (const bool hostMoves : {true, false}) {
        Game g("127.0.0.1");
        ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
        if (!hostMoves) {
            ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow));
        }
        End& mover = hostMoves ? g.host : g.joiner;
        End& other = hostMoves ? g.joiner : g.host;
        const Move lost = hostMoves ? kOGrow : kXGrow;
        // The move is made as the line dies, and never reaches the partner.
        shutdown(g.joiner.link.connections[0].socket, SHUT_RDWR);
        mover.withGame([&] {
            game.currentFrom = lost.from;
            game.currentTo = lost.to;
            playNewMove();
        });
        ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::dropped) == 1; }))
            << hostMoves;
        const int moves = other.count(PartnerEventKind::move);
        ASSERT_TRUE(g.joinedBoth()) << hostMoves;
        EXPECT_TRUE(g.host.last(PartnerEventKind::joined)->samePosition) << hostMoves;
        EXPECT_TRUE(g.joiner.last(PartnerEventKind::joined)->samePosition) << hostMoves;
        ASSERT_TRUE(g.loop.runUntil([&] { return other.count(PartnerEventKind::move) > moves; }))
            << hostMoves;
        EXPECT_EQ(other.last(PartnerEventKind::move)->message.move, lost);
        other.playReceived();
        EXPECT_EQ(g.host.withGame(positionDigest), g.joiner.withGame(positionDigest)) << hostMoves;
    }
}

TEST(PartnerLinkTest, RejoiningFarApartIsAMismatch) {
    Game g("127.0.0.1");
    ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
    shutdown(g.joiner.link.connections[0].socket, SHUT_RDWR);
    g.host.withGame([] {
        for (const Move move : {kOGrow, kXGrow}) {
            game.currentFrom = move.from;
            game.currentTo = move.to;
            playNewMove();
        }
    });
    ASSERT_TRUE(g.loop.runUntil([&] { return g.joiner.count(PartnerEventKind::dropped) == 1; }));
    ASSERT_TRUE(g.joinedBoth());
    EXPECT_FALSE(g.host.last(PartnerEventKind::joined)->samePosition);
    EXPECT_FALSE(g.joiner.last(PartnerEventKind::joined)->samePosition);
}

TEST(PartnerLinkTest, PingsKeepAQuietGameAndSilenceDropsIt) {
    Game g("127.0.0.1");
    ASSERT_TRUE(g.join("127.0.0.1", g.host.link.code));
    g.loop.tick = 100;
    g.loop.runFor(90000);
    EXPECT_TRUE(partnerJoined(g.host.link) && partnerJoined(g.joiner.link));
    EXPECT_EQ(g.host.count(PartnerEventKind::dropped), 0);

    ScriptedGame quiet;  // joins, then reads and answers nothing
    quiet.loop.tick = 100;
    ASSERT_TRUE(quiet.loop.runUntil([&] { return quiet.host.count(PartnerEventKind::dropped) == 1; }, 400));
    EXPECT_EQ(quiet.host.last(PartnerEventKind::dropped)->fault, LinkFault::silent);
}

// A relay on loopback between a joiner and the host that holds every byte for a
// delay of virtual time each way, as a slow line would.
struct DelayRelay {
    struct Held {
        std::uint64_t dueMillis;
        std::vector<std::uint8_t> bytes;
    };
    int listener = -1;
    int toJoiner = -1, toHost = -1;
    std::uint16_t hostPort = 0;
    std::uint64_t delayMillis;
    std::vector<Held> towardHost, towardJoiner;

    DelayRelay(std::uint16_t host, std::uint64_t delay) : hostPort(host), delayMillis(delay) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(listener, 1), 0);
    }
    std::uint16_t port() const {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        return ntohs(a.sin_port);
    }
    void carry(int from, std::vector<Held>& queue, std::uint64_t now) {
        std::uint8_t bytes[512];
        for (int i = 0; i < 16; ++i) {
            const ssize_t got = recv(from, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got <= 0) return;
            queue.push_back({now + delayMillis, {bytes, bytes + got}});
        }
    }
    void deliver(int to, std::vector<Held>& queue, std::uint64_t now) {
        while (!queue.empty() && queue.front().dueMillis <= now) {
            send(to, queue.front().bytes.data(), queue.front().bytes.size(), MSG_NOSIGNAL);
            queue.erase(queue.begin());
        }
    }
    void step(std::uint64_t now) {
        if (toJoiner < 0) {
            toJoiner = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
            if (toJoiner < 0) return;
            const int yes = 1;
            setsockopt(toJoiner, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            ScriptedPeer line;
            ASSERT_TRUE(line.connectTo(hostPort));
            std::swap(toHost, line.socket);
        }
        carry(toJoiner, towardHost, now);
        carry(toHost, towardJoiner, now);
        deliver(toHost, towardHost, now);
        deliver(toJoiner, towardJoiner, now);
    }
    ~DelayRelay() {
        for (int s : {listener, toJoiner, toHost})
            if (s >= 0) close(s);
    }
};

TEST(PartnerLinkTest, PlaysOverALineWith200MillisecondsEachWay) {
    Game g("127.0.0.1");
    DelayRelay relay(partnerPort(g.host.link), 200);
    g.loop.steppers.push_back([&](std::uint64_t now) { relay.step(now); });
    const std::string port = std::to_string(relay.port());
    const std::uint64_t start = g.loop.now;
    ASSERT_EQ(joinPartnerGame(g.joiner.link, loopback("127.0.0.1", port.c_str()), g.host.link.code, start,
                              fastSettings()),
              nullptr);
    ASSERT_TRUE(g.joinedBoth());
    // Hello, answer, proof and the positions: three crossings before the host hears the joiner's position.
    EXPECT_GE(g.loop.now - start, 600u);
    EXPECT_LT(g.loop.now - start, 1000u);
    const std::uint64_t sent = g.loop.now;
    ASSERT_TRUE(g.playAcross(g.host, g.joiner, kOGrow));
    EXPECT_GE(g.loop.now - sent, 200u);
    EXPECT_LT(g.loop.now - sent, 300u);
    ASSERT_TRUE(g.playAcross(g.joiner, g.host, kXGrow));
    g.loop.tick = 50;
    g.loop.runFor(60000);
    EXPECT_EQ(g.host.count(PartnerEventKind::dropped) + g.joiner.count(PartnerEventKind::dropped), 0)
        << "the pings keep a slow line alive";
    EXPECT_TRUE(partnerJoined(g.host.link) && partnerJoined(g.joiner.link));
}

}  // namespace
}  // namespace tulka::testing
