/*
 * Turns a join code into two keyed, numbered message streams. The code is stretched into a key,
 * which serves both to prove knowledge of the code over the handshake's hash and to mix the
 * session keys. After startSession, each end seals with its send key and opens with its receive
 * key, and the counters in Session supply the nonces, so messages must be opened in the order they
 * were sealed.
 */
#include "net/session.h"

#include <sodium.h>

#include <cstring>

namespace tulka {

// The arrays go to libsodium as bare pointers, so a size that differs would read or write past
// their ends. These checks stop the build instead.
static_assert(kKeyBytes == crypto_kx_PUBLICKEYBYTES && kKeyBytes == crypto_kx_SECRETKEYBYTES);
static_assert(kKeyBytes == crypto_kx_SESSIONKEYBYTES && kKeyBytes == crypto_auth_KEYBYTES);
static_assert(kProofBytes == crypto_auth_BYTES && kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kKeyBytes == crypto_aead_chacha20poly1305_ietf_KEYBYTES);
static_assert(kSealBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);

bool keyCostAccepted(std::uint8_t passes, std::uint32_t memoryKiB) {
    // Both ends of each range count: 1 to 4 passes and 8 to 65536 KiB pass. deriveCodeKey does not
    // check this itself.
    return passes >= kLeastKeyCost.passes && passes <= kMostKeyCost.passes &&
           memoryKiB >= kLeastKeyCost.memoryKiB && memoryKiB <= kMostKeyCost.memoryKiB;
}

bool deriveCodeKey(const JoinCode& code, const std::uint8_t (&salt)[kSaltBytes], const KeyCost& cost,
                   CodeKey& key) {
    // Both ends get the same key only from the same code, salt and cost. The hash takes its memory
    // in bytes: 65536 KiB becomes 67108864.
    return crypto_pwhash(key.bytes, sizeof key.bytes, code.symbols.data(), code.symbols.size(), salt,
                         cost.passes, static_cast<std::size_t>(cost.memoryKiB) * 1024,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void newKeyPair(KeyPair& pair) { crypto_kx_keypair(pair.publicKey, pair.secretKey); }

void randomBytes(std::uint8_t* bytes, std::size_t count) { randombytes_buf(bytes, count); }

Transcript handshakeTranscript(const HostHello& host, const JoinHello& join) {
    // The host's hello is hashed in its encoded form, not as a struct, so padding and byte order
    // in memory cannot make the two ends disagree.
    HandshakeFrame frame;
    frame.kind = HandshakeKind::hostHello;
    frame.hostHello = host;
    std::uint8_t bytes[kMaxHandshakeBytes];
    const std::size_t size = encodeHandshake(frame, bytes);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kKeyBytes);
    crypto_generichash_update(&state, bytes, size);
    crypto_generichash_update(&state, join.publicKey, kKeyBytes);
    crypto_generichash_update(&state, join.nonce, kNonceBytes);
    Transcript transcript;
    crypto_generichash_final(&state, transcript.hash, kKeyBytes);
    return transcript;
}

void proveCode(const CodeKey& key, const Transcript& transcript, Prover prover,
               std::uint8_t (&proof)[kProofBytes]) {
    std::uint8_t input[1 + kKeyBytes];
    // The prover's letter comes first, so the host's proof sent back does not pass as the
    // joiner's. proofHolds must build the same bytes.
    input[0] = static_cast<std::uint8_t>(prover);
    std::memcpy(input + 1, transcript.hash, kKeyBytes);
    crypto_auth(proof, input, sizeof input, key.bytes);
}

bool proofHolds(const CodeKey& key, const Transcript& transcript, Prover prover,
                const std::uint8_t (&proof)[kProofBytes]) {
    std::uint8_t input[1 + kKeyBytes];
    input[0] = static_cast<std::uint8_t>(prover);
    std::memcpy(input + 1, transcript.hash, kKeyBytes);
    return crypto_auth_verify(proof, input, sizeof input, key.bytes) == 0;
}

namespace {

// Mixes a key agreed by the key pairs with the code's key and the transcript.
void mixKey(const std::uint8_t* agreed, const CodeKey& key, const Transcript& transcript, std::uint8_t* out) {
    crypto_generichash_state state;
    // The code's key is the hash key here, so the agreed key alone does not give the session key.
    crypto_generichash_init(&state, key.bytes, kKeyBytes, kKeyBytes);
    crypto_generichash_update(&state, agreed, kKeyBytes);
    crypto_generichash_update(&state, transcript.hash, kKeyBytes);
    crypto_generichash_final(&state, out, kKeyBytes);
}

// The nonce of a message: its number, low byte first.
void messageNonce(std::uint64_t number, std::uint8_t (&nonce)[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
    // The number fills the first eight bytes and the rest stay zero: message 258 gives 2, 1, then
    // zeros.
    std::memset(nonce, 0, sizeof nonce);
    for (int i = 0; i < 8; ++i) nonce[i] = static_cast<std::uint8_t>(number >> (8 * i));
}

}  // namespace

bool startSession(Prover self, const KeyPair& own, const std::uint8_t (&peerKey)[kKeyBytes],
                  const CodeKey& key, const Transcript& transcript, Session& session) {
    std::uint8_t receive[kKeyBytes], send[kKeyBytes];
    // The two calls give mirrored keys: what the host sends with, the joiner receives with. The
    // ends must therefore take different roles.
    const int failed =
        self == Prover::host
            ? crypto_kx_server_session_keys(receive, send, own.publicKey, own.secretKey, peerKey)
            : crypto_kx_client_session_keys(receive, send, own.publicKey, own.secretKey, peerKey);
    if (failed != 0) return false;
    mixKey(send, key, transcript, session.sendKey);
    mixKey(receive, key, transcript, session.receiveKey);
    // Only the mixed keys are needed from here on, so the agreed ones are wiped from the stack.
    sodium_memzero(send, sizeof send);
    sodium_memzero(receive, sizeof receive);
    // Starting again from 0 is allowed only because the keys are new. Resetting a counter under
    // old keys would repeat nonces.
    session.sent = 0;
    session.received = 0;
    return true;
}

std::size_t sealMessage(Session& session, const std::uint8_t* message, std::size_t length,
                        std::uint8_t* out) {
    std::uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    // Each message uses up a number, as the cipher's secrecy fails if a nonce repeats under one
    // key. The buffer out needs room for length plus kSealBytes.
    messageNonce(session.sent++, nonce);
    unsigned long long size = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out, &size, message, length, nullptr, 0, nullptr, nonce,
                                              session.sendKey);
    return static_cast<std::size_t>(size);
}

bool openMessage(Session& session, const std::uint8_t* sealed, std::size_t length, std::uint8_t* out,
                 std::size_t& messageLength) {
    // Anything shorter than the seal cannot be a message, and the upper bound keeps the opened
    // text within kMaxMessageBytes.
    if (length < kSealBytes || length > kMaxMessageBytes + kSealBytes) return false;
    std::uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    messageNonce(session.received, nonce);
    unsigned long long size = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out, &size, nullptr, sealed, length, nullptr, 0, nonce,
                                                  session.receiveKey) != 0)
        return false;
    // Counted only once opened, so a rejected message does not put the receiver out of step with
    // the sender.
    ++session.received;
    messageLength = static_cast<std::size_t>(size);
    return true;
}

// The counters are zeroed as well, so the session must go through startSession again before it
// seals anything.
void endSession(Session& session) { sodium_memzero(&session, sizeof session); }

}  // namespace tulka
