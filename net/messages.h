// What the frames carry. Before the session is set up, the handshake's frames in
// the clear; after it, game messages, each sealed in one frame (net/session.h).
// Every message has a fixed size for its kind; any other size is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kNonceBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kProofBytes = 32;

// The host's opening: its side, the cost of the code's key and its salt, its
// one-time public key and a fresh nonce.
struct HostHello {
    Side hostSide = kO;
    std::uint8_t keyPasses = 0;
    std::uint32_t keyMemoryKiB = 0;
    std::uint8_t salt[kSaltBytes] = {};
    std::uint8_t publicKey[kKeyBytes] = {};
    std::uint8_t nonce[kNonceBytes] = {};
};

// The joiner's answer: its one-time public key, a fresh nonce, and its proof of the code.
struct JoinHello {
    std::uint8_t publicKey[kKeyBytes] = {};
    std::uint8_t nonce[kNonceBytes] = {};
    std::uint8_t proof[kProofBytes] = {};
};

// Why the host closes a connection before the session: sent in the clear.
enum class Refusal : std::uint8_t { wrongCode = 1, busy = 2, closed = 3 };

enum class HandshakeKind : std::uint8_t { hostHello = 'H', joinHello = 'J', hostProof = 'P', refusal = 'R' };

struct HandshakeFrame {
    HandshakeKind kind = HandshakeKind::refusal;
    HostHello hostHello;
    JoinHello joinHello;
    std::uint8_t hostProof[kProofBytes] = {};
    Refusal refusal = Refusal::busy;
};

// The game messages. A move names the move number it is made at, so that a move
// for another position is seen; it carries the digest of the position after it.
enum class MessageKind : std::uint8_t {
    ping = 1,
    position = 2,
    move = 3,
    request = 4,
    answer = 5,
    saved = 6,
    leave = 7
};

// What one side may ask of the other, which accepts or refuses.
enum class RequestKind : std::uint8_t { takeBack = 1, editor = 2, load = 3, computer = 4 };

struct Message {
    MessageKind kind = MessageKind::ping;
    std::uint16_t moveNumber = 0;                 // position, move
    Move move = {};                               // move
    std::uint64_t digest = 0;                     // position, move: of the position after
    RequestKind request = RequestKind::takeBack;  // request, answer
    bool accepted = false;                        // answer
    bool operator==(const Message&) const = default;
};

inline constexpr std::size_t kMaxMessageBytes = 16;
// The largest handshake frame, the joiner's hello, with the kind and version bytes.
inline constexpr std::size_t kMaxHandshakeBytes = 2 + kKeyBytes + kNonceBytes + kProofBytes;
static_assert(kMaxHandshakeBytes >= 2 + 6 + kSaltBytes + kKeyBytes + kNonceBytes);

// Writes the frame body of a handshake frame to out (kMaxHandshakeBytes); returns its size.
std::size_t encodeHandshake(const HandshakeFrame& frame, std::uint8_t* out);

// Returns whether the body is a well-formed handshake frame of this version.
bool decodeHandshake(const std::uint8_t* body, std::size_t length, HandshakeFrame& frame);

// Writes a message to out (kMaxMessageBytes); returns its size.
std::size_t encodeMessage(const Message& message, std::uint8_t* out);

// Returns whether the bytes are a well-formed message; unused fields are left 0.
bool decodeMessage(const std::uint8_t* bytes, std::size_t length, Message& message);

}  // namespace tulka
