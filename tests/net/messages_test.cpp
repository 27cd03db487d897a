/*
 * Exercises the layers a partner game's bytes pass through: messages and handshakes turned into
 * bytes and back, frames cut out of a byte stream, and sessions that seal and open message bodies.
 * The codec tests write a value, read it back, then damage length or content and expect a refusal.
 * The session tests build both ends in one process, so what one end seals can be handed to the
 * other in any order or altered on the way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/frames.h"
#include "net/messages.h"
#include "net/session.h"

namespace tulka::testing {
namespace {

// Leaves the other fields at their defaults; a test then sets those it wants carried through the
// bytes.
Message messageOf(MessageKind kind) {
    Message m;
    m.kind = kind;
    return m;
}

TEST(MessagesTest, EveryKindReadsBackAsWritten) {
    Message move = messageOf(MessageKind::move);
    move.moveNumber = 998;
    move.move = {0, 1};
    // The eight bytes all differ, so one lost or put back in the wrong place would show in the
    // comparison.
    move.digest = 0x0123456789ABCDEFull;
    Message position = messageOf(MessageKind::position);
    position.moveNumber = 12;
    position.digest = ~0ull;
    Message request = messageOf(MessageKind::request);
    request.request = RequestKind::computer;
    Message answer = messageOf(MessageKind::answer);
    answer.request = RequestKind::load;
    answer.accepted = true;
    for (const Message& m : {messageOf(MessageKind::ping), position, move, request, answer,
                             messageOf(MessageKind::saved), messageOf(MessageKind::leave)}) {
        std::uint8_t bytes[kMaxMessageBytes];
        const std::size_t size = encodeMessage(m, bytes);
        Message read;
        ASSERT_TRUE(decodeMessage(bytes, size, read)) << int(m.kind);
        EXPECT_EQ(read, m);
        // The length must fit exactly: the same bytes are refused when one is cut off and when one
        // is added.
        EXPECT_FALSE(decodeMessage(bytes, size - 1, read)) << int(m.kind);
        bytes[size] = 0;
        EXPECT_FALSE(decodeMessage(bytes, size + 1, read)) << int(m.kind);
    }
}

TEST(MessagesTest, RefusesValuesNoMessageHas) {
    // The first entry is empty, so its data() may be null and the length of 0 alone has to bring
    // the refusal.
    const std::vector<std::vector<std::uint8_t>> wrong = {
        {}, {0}, {8}, {255}, {4, 0}, {4, 5}, {5, 1, 2}, {5, 0, 1},
    };
    for (const auto& bytes : wrong) {
        Message read;
        EXPECT_FALSE(decodeMessage(bytes.data(), bytes.size(), read)) << bytes.size();
    }
}

TEST(MessagesTest, HandshakeFramesReadBackAndRefuseOtherVersions) {
    HandshakeFrame hello;
    hello.kind = HandshakeKind::hostHello;
    hello.hostHello.hostSide = kX;
    hello.hostHello.keyPasses = 2;
    hello.hostHello.keyMemoryKiB = 65536;
    hello.hostHello.salt[3] = 7;
    hello.hostHello.nonce[31] = 9;
    std::uint8_t bytes[kMaxHandshakeBytes];
    const std::size_t size = encodeHandshake(hello, bytes);
    // A handshake travels as the body of a single frame, so its encoding must fit the frame limit.
    ASSERT_LE(size, kMaxFrameBytes);
    HandshakeFrame read;
    ASSERT_TRUE(decodeHandshake(bytes, size, read));
    EXPECT_EQ(read.hostHello.keyMemoryKiB, 65536u);
    EXPECT_EQ(read.hostHello.salt[3], 7);
    EXPECT_EQ(read.hostHello.nonce[31], 9);
    EXPECT_FALSE(decodeHandshake(bytes, size - 1, read));
    bytes[1] = kProtocolVersion + 1;
    EXPECT_FALSE(decodeHandshake(bytes, size, read));
    // The valid version goes back first, so that the next refusal can come only from the side in
    // the byte after it.
    bytes[1] = kProtocolVersion;
    bytes[2] = 2;  // no such side
    EXPECT_FALSE(decodeHandshake(bytes, size, read));
}

TEST(FramesTest, ReadsFramesInPiecesAndStopsAtBadLengths) {
    const std::uint8_t body[] = {1, 2, 3};
    std::uint8_t bytes[2 * (kFrameLengthBytes + sizeof body)];
    std::size_t size = writeFrame(body, sizeof body, bytes);
    size += writeFrame(body, sizeof body, bytes + size);
    FrameReader reader;
    int frames = 0;
    // The loop advances by what the reader took, not by a fixed step. The front frame is dropped
    // as soon as it is whole, which makes room for the second and keeps it from being counted
    // twice.
    for (std::size_t at = 0; at < size;) {  // a byte at a time
        at += takeFrameBytes(reader, bytes + at, 1);
        const std::uint8_t* got;
        std::size_t length;
        if (frontFrame(reader, got, length) == FrameStatus::ready) {
            EXPECT_EQ(length, sizeof body);
            EXPECT_EQ(std::memcmp(got, body, length), 0);
            dropFrontFrame(reader);
            ++frames;
        }
    }
    EXPECT_EQ(frames, 2);

    for (const std::uint16_t length :
         {std::uint16_t{0}, std::uint16_t{kMaxFrameBytes + 1}, std::uint16_t{0xFFFF}}) {
        FrameReader bad;
        // The length is sent high byte first: 0xFFFF gives FF FF. The third byte stands for the
        // start of a body.
        const std::uint8_t prefix[] = {static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length), 1};
        // Just the two length bytes are taken. Once they announce 0 or more than the limit, the
        // body byte is left and the reader has no room for more.
        EXPECT_EQ(takeFrameBytes(bad, prefix, sizeof prefix), 2u) << length;
        const std::uint8_t* got;
        std::size_t seen;
        EXPECT_EQ(frontFrame(bad, got, seen), FrameStatus::badLength) << length;
        EXPECT_EQ(frameReaderRoom(bad), 0u);
    }
}

// Two ends of one session, set up as the handshake would.
struct SessionPair {
    Session host, joiner;
    // Each end gets its own key pair and the other's public key, while code key and transcript are
    // shared. EXPECT is used because the fatal ASSERT macros return from the function, which a
    // constructor does not allow.
    SessionPair() {
        KeyPair hostKeys, joinerKeys;
        newKeyPair(hostKeys);
        newKeyPair(joinerKeys);
        CodeKey key;
        randomBytes(key.bytes, sizeof key.bytes);
        const Transcript transcript{};
        EXPECT_TRUE(startSession(Prover::host, hostKeys, joinerKeys.publicKey, key, transcript, host));
        EXPECT_TRUE(startSession(Prover::joiner, joinerKeys, hostKeys.publicKey, key, transcript, joiner));
    }
};

TEST(SessionTest, OpensEachMessageOnceAndInOrder) {
    SessionPair pair;
    std::uint8_t sealed[3][kMaxMessageBytes + kSealBytes];
    std::size_t sizes[3];
    // All three are sealed before any is opened, so their order is fixed by the sealing and the
    // test can deliver them in another.
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::uint8_t message[] = {i};
        sizes[i] = sealMessage(pair.joiner, message, 1, sealed[i]);
    }
    std::uint8_t out[kMaxMessageBytes];
    std::size_t length = 0;
    // A refused message must not move the host's place in the sequence, or the first message would
    // fail to open on the next line.
    EXPECT_FALSE(openMessage(pair.host, sealed[1], sizes[1], out, length)) << "out of order";
    ASSERT_TRUE(openMessage(pair.host, sealed[0], sizes[0], out, length));
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(openMessage(pair.host, sealed[0], sizes[0], out, length)) << "replayed";
    // Flips the lowest bit of the first byte; the same operation afterwards restores it. This
    // message is the next one due, so the change alone causes the refusal, and the restored bytes
    // still open.
    sealed[1][0] ^= 1;
    EXPECT_FALSE(openMessage(pair.host, sealed[1], sizes[1], out, length)) << "changed";
    sealed[1][0] ^= 1;
    ASSERT_TRUE(openMessage(pair.host, sealed[1], sizes[1], out, length));
    EXPECT_FALSE(openMessage(pair.joiner, sealed[2], sizes[2], out, length)) << "sent back to its sender";
}

TEST(SessionTest, ProofHoldsOnlyForTheCodeTheRoleAndTheTranscript) {
    // Both keys are derived with the same salt and cost, so they can differ only through the
    // codes, which are unlike in their last symbol.
    std::uint8_t salt[kSaltBytes] = {};
    JoinCode code, other;
    ASSERT_TRUE(readJoinCode("K7QD-M3XA", code));
    ASSERT_TRUE(readJoinCode("K7QD-M3XB", other));
    CodeKey key, otherKey;
    ASSERT_TRUE(deriveCodeKey(code, salt, kLeastKeyCost, key));
    ASSERT_TRUE(deriveCodeKey(other, salt, kLeastKeyCost, otherKey));
    Transcript transcript, otherTranscript;
    otherTranscript.hash[0] = 1;
    std::uint8_t proof[kProofBytes];
    proveCode(key, transcript, Prover::joiner, proof);
    EXPECT_TRUE(proofHolds(key, transcript, Prover::joiner, proof));
    // Each of these three calls changes one argument of the accepted call above: the key, the
    // role, then the transcript.
    EXPECT_FALSE(proofHolds(otherKey, transcript, Prover::joiner, proof));
    EXPECT_FALSE(proofHolds(key, transcript, Prover::host, proof));
    EXPECT_FALSE(proofHolds(key, otherTranscript, Prover::joiner, proof));
    // One KiB or one pass above the upper limit is refused, and so is a cost of no passes at all.
    EXPECT_FALSE(keyCostAccepted(kMostKeyCost.passes, kMostKeyCost.memoryKiB + 1));
    EXPECT_FALSE(keyCostAccepted(kMostKeyCost.passes + 1, kMostKeyCost.memoryKiB));
    EXPECT_FALSE(keyCostAccepted(0, kLeastKeyCost.memoryKiB));
}

}  // namespace
}  // namespace tulka::testing
