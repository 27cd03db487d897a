/*
 * Collects a byte stream into length-prefixed frames and writes them. A caller asks for the room,
 * adds at most that many bytes and looks at the front frame; once it has used the body it drops
 * the frame, which makes room for the next.
 */
#include "net/frames.h"

#include <algorithm>
#include <cstring>

namespace tulka {

namespace {

// Needs both length bytes held; bytes 0 and 200 give 200.
std::size_t lengthAtFront(const FrameReader& reader) {
    return static_cast<std::size_t>(reader.bytes[0]) << 8 | reader.bytes[1];
}

}  // namespace

std::size_t frameReaderRoom(const FrameReader& reader) {
    // Until the length is known only its own bytes are asked for, so a read never runs into the
    // next frame.
    if (reader.held < kFrameLengthBytes) return kFrameLengthBytes - reader.held;
    const std::size_t length = lengthAtFront(reader);
    if (length == 0 || length > kMaxFrameBytes) return 0;
    return kFrameLengthBytes + length - std::min(reader.held, kFrameLengthBytes + length);
}

std::size_t takeFrameBytes(FrameReader& reader, const std::uint8_t* bytes, std::size_t count) {
    const std::size_t taken = std::min(count, frameReaderRoom(reader));
    std::memcpy(reader.bytes + reader.held, bytes, taken);
    reader.held += taken;
    return taken;
}

FrameStatus frontFrame(const FrameReader& reader, const std::uint8_t*& body, std::size_t& length) {
    if (reader.held < kFrameLengthBytes) return FrameStatus::incomplete;
    // Set even when the status is then badLength or incomplete; body is set only for ready.
    length = lengthAtFront(reader);
    if (length == 0 || length > kMaxFrameBytes) return FrameStatus::badLength;
    if (reader.held < kFrameLengthBytes + length) return FrameStatus::incomplete;
    // Points into the reader, so it holds only until dropFrontFrame moves the bytes.
    body = reader.bytes + kFrameLengthBytes;
    return FrameStatus::ready;
}

void dropFrontFrame(FrameReader& reader) {
    const std::uint8_t* body;
    std::size_t length;
    if (frontFrame(reader, body, length) != FrameStatus::ready) return;
    const std::size_t size = kFrameLengthBytes + length;
    std::memmove(reader.bytes, reader.bytes + size, reader.held - size);
    reader.held -= size;
}

std::size_t writeFrame(const std::uint8_t* body, std::size_t length, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(length >> 8);
    out[1] = static_cast<std::uint8_t>(length);
    std::memcpy(out + kFrameLengthBytes, body, length);
    return kFrameLengthBytes + length;
}

}  // namespace tulka
