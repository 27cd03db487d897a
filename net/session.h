// The cryptography of a partner game, all of it libsodium's: the code's key, slow
// to derive so that a recorded handshake is slow to test codes against; the proofs
// of the code over the whole handshake; the session keys, from one-time key pairs
// mixed with the code's key; and the sealed messages, numbered in each direction so
// that none can be forged, replayed, dropped or reordered unseen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/join_code.h"
#include "net/messages.h"

namespace tulka {

inline constexpr std::size_t kSealBytes = 16;  // a sealed message's growth

// The cost of the code's key: passes and memory of the password hash. Hosts send
// theirs; a joiner refuses any outside the bounds, so that a host cannot stall it.
struct KeyCost {
    std::uint8_t passes = 2;
    std::uint32_t memoryKiB = 64 * 1024;
};
inline constexpr KeyCost kLeastKeyCost = {1, 8};
inline constexpr KeyCost kMostKeyCost = {4, 64 * 1024};

// Returns whether a host's key cost is within the bounds a joiner accepts.
bool keyCostAccepted(std::uint8_t passes, std::uint32_t memoryKiB);

struct CodeKey {
    std::uint8_t bytes[kKeyBytes] = {};
};

// Derives the code's key with the salt at the given cost; returns false when the
// memory cannot be had.
bool deriveCodeKey(const JoinCode& code, const std::uint8_t (&salt)[kSaltBytes], const KeyCost& cost,
                   CodeKey& key);

// A one-time key pair.
struct KeyPair {
    std::uint8_t publicKey[kKeyBytes] = {};
    std::uint8_t secretKey[kKeyBytes] = {};
};

void newKeyPair(KeyPair& pair);

// Fills the buffer with bytes from the secure random source.
void randomBytes(std::uint8_t* bytes, std::size_t count);

// The hash of the handshake so far: the host's hello, the joiner's key and nonce.
struct Transcript {
    std::uint8_t hash[kKeyBytes] = {};
};

Transcript handshakeTranscript(const HostHello& host, const JoinHello& join);

enum class Prover : std::uint8_t { host = 'h', joiner = 'j' };

// Returns the proof that the prover holds the code's key, over the transcript.
void proveCode(const CodeKey& key, const Transcript& transcript, Prover prover,
               std::uint8_t (&proof)[kProofBytes]);

// Returns whether the proof is the prover's, in constant time.
bool proofHolds(const CodeKey& key, const Transcript& transcript, Prover prover,
                const std::uint8_t (&proof)[kProofBytes]);

// The keys of one direction each and the number of the next message in each.
struct Session {
    std::uint8_t sendKey[kKeyBytes] = {};
    std::uint8_t receiveKey[kKeyBytes] = {};
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
};

// Sets up the session from the own key pair, the peer's public key, the code's key
// and the transcript; returns false when the peer's key is unusable.
bool startSession(Prover self, const KeyPair& own, const std::uint8_t (&peerKey)[kKeyBytes],
                  const CodeKey& key, const Transcript& transcript, Session& session);

// Seals a message of up to kMaxMessageBytes as the next sent; returns the size written.
std::size_t sealMessage(Session& session, const std::uint8_t* message, std::size_t length, std::uint8_t* out);

// Opens the next received message; returns false, changing nothing, unless it is
// exactly that message, untouched.
bool openMessage(Session& session, const std::uint8_t* sealed, std::size_t length, std::uint8_t* out,
                 std::size_t& messageLength);

// Clears the secret keys of the session.
void endSession(Session& session);

}  // namespace tulka
