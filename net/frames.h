// The frames both sides exchange: a two-byte length, high byte first, then that
// many bytes. No frame is empty or longer than kMaxFrameBytes, so a reader holds
// at most one frame's worth and a hostile length is seen before its body.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tulka {

inline constexpr std::size_t kFrameLengthBytes = 2;
inline constexpr std::size_t kMaxFrameBytes = 200;

struct FrameReader {
    std::uint8_t bytes[kFrameLengthBytes + kMaxFrameBytes] = {};
    std::size_t held = 0;
};

enum class FrameStatus : std::uint8_t { incomplete, ready, badLength };

// Returns how many more bytes the reader can take before its front frame is whole.
std::size_t frameReaderRoom(const FrameReader& reader);

// Takes up to frameReaderRoom bytes; returns how many it took.
std::size_t takeFrameBytes(FrameReader& reader, const std::uint8_t* bytes, std::size_t count);

// Returns whether the front frame is whole, and then its body; a length of 0 or
// over kMaxFrameBytes is badLength as soon as its two bytes are in.
FrameStatus frontFrame(const FrameReader& reader, const std::uint8_t*& body, std::size_t& length);

// Drops the whole front frame, keeping any bytes after it.
void dropFrontFrame(FrameReader& reader);

// Writes the frame of a body of 1 to kMaxFrameBytes bytes to out; returns its size.
std::size_t writeFrame(const std::uint8_t* body, std::size_t length, std::uint8_t* out);

}  // namespace tulka
