#include "savegame/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "savegame/scanner.h"

namespace tulka {

namespace {

constexpr std::size_t kReadBlock = 4096;

}  // namespace

int openSavedGame(const char* name, const char*& reason) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; a regular file ignores it.
    const int fd = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = kNotRegularFile;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxSavedGameBytes) {
        reason = kTooLarge;
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

bool readOpenSavedGame(int fd, const std::uint8_t*& bytes, std::size_t& length, const char*& reason) {
    static std::uint8_t contents[kMaxSavedGameBytes];
    std::size_t total = 0;
    reason = nullptr;
    while (total < sizeof contents && reason == nullptr) {
        const ssize_t got = read(fd, contents + total, std::min(kReadBlock, sizeof contents - total));
        if (got < 0 && errno == EINTR && !endRequested()) continue;
        if (got == 0) break;
        if (got < 0)
            reason = std::strerror(errno);
        else
            total += static_cast<std::size_t>(got);
        if (endRequested()) reason = "interrupted";
    }
    close(fd);
    bytes = contents;
    length = total;
    return reason == nullptr;
}

bool replayOpenSavedGame(int fd, const char*& reason) {
    // The whole file is read before the game is touched, so a read that fails
    // half way leaves the current game as it was.
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    if (!readOpenSavedGame(fd, bytes, length, reason)) return false;
    replaySavedGame(bytes, length);
    return true;
}

}  // namespace tulka
