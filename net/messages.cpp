/*
 * Turns handshake frames and game messages into bytes and back. Each encode function writes the
 * kind first and then that kind's fields through a Writer; its decode function reads them through
 * a Reader in the same order, so a change to one side needs the same change in the other. The
 * decoders check kinds, sizes and the ranges of enumerated fields, and fill a local value that is
 * copied out only at the end, so the caller's value is untouched when they return false.
 */
#include "net/messages.h"

#include <cstring>
#include <iterator>

namespace tulka {

namespace {

// Writes and reads fields in order, high byte first, and remembers whether a read
// ran past the end.
struct Writer {
    std::uint8_t* out;
    std::size_t size = 0;
    // Writes the low bytes of value, the highest of them first: put(0x0102, 2) gives 01 02.
    void put(std::uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out[size++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void put(const std::uint8_t* bytes, std::size_t count) {
        std::memcpy(out + size, bytes, count);
        size += count;
    }
};

struct Reader {
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t at = 0;
    bool fits(std::size_t count) const { return length - at >= count; }
    std::uint64_t get(int count) {
        if (!fits(count)) {
            at = length + 1;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 8 | bytes[at++];
        return value;
    }
    void get(std::uint8_t* out, std::size_t count) {
        if (!fits(count)) {
            at = length + 1;
            return;
        }
        std::memcpy(out, bytes + at, count);
        at += count;
    }
    bool wholeRead() const { return at == length; }
};

// The size of each message kind, 1 to 7, with its kind byte.
constexpr std::size_t kMessageSizes[] = {0, 1, 11, 13, 2, 3, 1, 1};

}  // namespace

// With the kind and version bytes a host hello takes 88 bytes, a join hello 98, a host proof 34
// and a refusal 3; the join hello sets kMaxHandshakeBytes.
std::size_t encodeHandshake(const HandshakeFrame& frame, std::uint8_t* out) {
    Writer w{out};
    w.put(static_cast<std::uint8_t>(frame.kind), 1);
    w.put(kProtocolVersion, 1);
    switch (frame.kind) {
    case HandshakeKind::hostHello: {
        const HostHello& h = frame.hostHello;
        w.put(h.hostSide, 1);
        w.put(h.keyPasses, 1);
        w.put(h.keyMemoryKiB, 4);
        w.put(h.salt, kSaltBytes);
        w.put(h.publicKey, kKeyBytes);
        w.put(h.nonce, kNonceBytes);
        break;
    }
    case HandshakeKind::joinHello:
        w.put(frame.joinHello.publicKey, kKeyBytes);
        w.put(frame.joinHello.nonce, kNonceBytes);
        w.put(frame.joinHello.proof, kProofBytes);
        break;
    case HandshakeKind::hostProof: w.put(frame.hostProof, kProofBytes); break;
    case HandshakeKind::refusal: w.put(static_cast<std::uint8_t>(frame.refusal), 1); break;
    }
    return w.size;
}

bool decodeHandshake(const std::uint8_t* body, std::size_t length, HandshakeFrame& frame) {
    Reader r{body, length};
    HandshakeFrame read;
    read.kind = static_cast<HandshakeKind>(r.get(1));
    // Tested before the kind's fields, so a body of another protocol version is never read by this
    // layout.
    if (r.get(1) != kProtocolVersion) return false;
    switch (read.kind) {
    case HandshakeKind::hostHello: {
        HostHello& h = read.hostHello;
        h.hostSide = static_cast<Side>(r.get(1));
        h.keyPasses = static_cast<std::uint8_t>(r.get(1));
        h.keyMemoryKiB = static_cast<std::uint32_t>(r.get(4));
        r.get(h.salt, kSaltBytes);
        r.get(h.publicKey, kKeyBytes);
        r.get(h.nonce, kNonceBytes);
        // The side is cast from a raw byte, so values above kX must stop here.
        if (h.hostSide > kX) return false;
        break;
    }
    case HandshakeKind::joinHello:
        r.get(read.joinHello.publicKey, kKeyBytes);
        r.get(read.joinHello.nonce, kNonceBytes);
        r.get(read.joinHello.proof, kProofBytes);
        break;
    case HandshakeKind::hostProof: r.get(read.hostProof, kProofBytes); break;
    case HandshakeKind::refusal: {
        const auto reason = r.get(1);
        // The bounds are those of Refusal; a reason added there has to be let through here.
        if (reason < 1 || reason > 3) return false;
        read.refusal = static_cast<Refusal>(reason);
        break;
    }
    // The kind was cast from a raw byte and may match no enumerator.
    default: return false;
    }
    // A body with bytes left over after its kind's fields is refused.
    if (!r.wholeRead()) return false;
    frame = read;
    return true;
}

// The sizes must agree with kMessageSizes, which decodeMessage tests: a move is 1 + 2 + 1 + 1 + 8
// = 13 bytes.
std::size_t encodeMessage(const Message& message, std::uint8_t* out) {
    Writer w{out};
    w.put(static_cast<std::uint8_t>(message.kind), 1);
    switch (message.kind) {
    case MessageKind::position:
        w.put(message.moveNumber, 2);
        w.put(message.digest, 8);
        break;
    case MessageKind::move:
        w.put(message.moveNumber, 2);
        w.put(message.move.from, 1);
        w.put(message.move.to, 1);
        w.put(message.digest, 8);
        break;
    case MessageKind::request: w.put(static_cast<std::uint8_t>(message.request), 1); break;
    case MessageKind::answer:
        w.put(static_cast<std::uint8_t>(message.request), 1);
        w.put(message.accepted ? 1 : 0, 1);
        break;
    case MessageKind::ping:
    case MessageKind::saved:
    case MessageKind::leave: break;
    }
    return w.size;
}

bool decodeMessage(const std::uint8_t* bytes, std::size_t length, Message& message) {
    // Checks the kind before it indexes the table, then the exact size, so that none of the reads
    // below can run out of bytes.
    if (length == 0 || bytes[0] == 0 || bytes[0] >= std::size(kMessageSizes) ||
        kMessageSizes[bytes[0]] != length)
        return false;
    Reader r{bytes, length};
    Message read;
    read.kind = static_cast<MessageKind>(r.get(1));
    switch (read.kind) {
    case MessageKind::position:
        read.moveNumber = static_cast<std::uint16_t>(r.get(2));
        read.digest = r.get(8);
        break;
    case MessageKind::move:
        read.moveNumber = static_cast<std::uint16_t>(r.get(2));
        read.move.from = static_cast<Square>(r.get(1));
        read.move.to = static_cast<Square>(r.get(1));
        read.digest = r.get(8);
        break;
    case MessageKind::request:
    case MessageKind::answer: {
        const auto request = r.get(1);
        // 1 to 4 are the values of RequestKind, and one added there needs this bound raised.
        if (request < 1 || request > 4) return false;
        read.request = static_cast<RequestKind>(request);
        if (read.kind == MessageKind::answer) {
            const auto accepted = r.get(1);
            // Only 0 and 1 are taken, as encodeMessage writes them.
            if (accepted > 1) return false;
            read.accepted = accepted == 1;
        }
        break;
    }
    case MessageKind::ping:
    case MessageKind::saved:
    case MessageKind::leave: break;
    }
    message = read;
    return true;
}

}  // namespace tulka
