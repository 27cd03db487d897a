// Feeds arbitrary bytes to the partner's frame and message readers as a socket would
// bring them, in pieces, and checks what they take: a frame is never longer than the
// bound, every frame or message read writes back to the very bytes it came from, and
// judging a received move leaves the game as it was. With the first byte odd the
// frames' bodies go through a sealed session first, so that the readers behind the
// seal, the move check among them, see the bytes too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board.h"
#include "net/frames.h"
#include "net/messages.h"
#include "net/partner_moves.h"
#include "net/session.h"

namespace tulka::testing {
namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "frame_fuzz: %s\n", what);
    std::abort();
}

struct Sessions {
    Session sender, receiver;
    Sessions() {
        KeyPair a, b;
        newKeyPair(a);
        newKeyPair(b);
        CodeKey key{};
        const Transcript transcript{};
        require(startSession(Prover::host, a, b.publicKey, key, transcript, sender) &&
                    startSession(Prover::joiner, b, a.publicKey, key, transcript, receiver),
                "no session");
    }
};

GameState start;
GameState before;

void readMessageBytes(const std::uint8_t* bytes, std::size_t length) {
    Message message;
    if (!decodeMessage(bytes, length, message)) return;
    std::uint8_t written[kMaxMessageBytes];
    require(encodeMessage(message, written) == length && std::memcmp(written, bytes, length) == 0,
            "a message read writes back otherwise");
    if (message.kind != MessageKind::move) return;
    before = game;
    for (Side partner : {kO, kX}) {
        judgePartnerMove(partner, message.moveNumber, message.move, message.digest);
        require(std::memcmp(&game, &before, sizeof game) == 0, "judging a move changed the game");
    }
}

void readFrameBody(const std::uint8_t* body, std::size_t length, bool sealed, Sessions& sessions) {
    require(length >= 1 && length <= kMaxFrameBytes, "frame outside the bounds");
    HandshakeFrame frame;
    if (decodeHandshake(body, length, frame)) {
        std::uint8_t written[kMaxHandshakeBytes];
        require(encodeHandshake(frame, written) == length && std::memcmp(written, body, length) == 0,
                "a handshake frame read writes back otherwise");
    }
    if (!sealed) return readMessageBytes(body, length);
    if (length > kMaxMessageBytes) return;
    std::uint8_t sealedBytes[kMaxMessageBytes + kSealBytes];
    const std::size_t size = sealMessage(sessions.sender, body, length, sealedBytes);
    std::uint8_t opened[kMaxMessageBytes];
    std::size_t openedLength = 0;
    require(openMessage(sessions.receiver, sealedBytes, size, opened, openedLength) &&
                openedLength == length && std::memcmp(opened, body, length) == 0,
            "a sealed message does not open as it was");
    require(!openMessage(sessions.receiver, sealedBytes, size, opened, openedLength), "a replay opened");
    readMessageBytes(opened, openedLength);
}

}  // namespace
}  // namespace tulka::testing

using namespace tulka;
using namespace tulka::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sessions sessions;
    if (start.moveNumber == 0 && start.pieceCount[0] == 0) {
        game = GameState{};
        newGame();
        start = game;
    }
    game = start;
    if (size == 0) return 0;
    const bool sealed = (data[0] & 1) != 0;
    const std::size_t piece = 1 + (data[0] >> 1);  // the bytes one read brings
    ++data;
    --size;
    FrameReader reader;
    while (size > 0) {
        const std::size_t taken = takeFrameBytes(reader, data, piece < size ? piece : size);
        data += taken;
        size -= taken;
        const std::uint8_t* body;
        std::size_t length;
        const FrameStatus status = frontFrame(reader, body, length);
        if (status == FrameStatus::badLength) return 0;  // the link closes the connection here
        if (status == FrameStatus::ready) {
            readFrameBody(body, length, sealed, sessions);
            dropFrontFrame(reader);
        } else {
            require(taken > 0, "the reader takes nothing from an incomplete frame");
        }
    }
    return 0;
}
