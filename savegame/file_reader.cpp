#include "savegame/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "savegame/scanner.h"
#include "console/console.h"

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
        reason = "not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxSavedGameBytes) {
        reason = "larger than any saved game (1 MiB)";
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

void replayOpenSavedGame(int fd) {
    startReplay();
    MoveScanner scanner;
    std::uint8_t block[kReadBlock];
    for (std::size_t total = 0; total < kMaxSavedGameBytes && !endRequested();) {
        const ssize_t length = read(fd, block, sizeof block);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        const std::size_t used = std::min(static_cast<std::size_t>(length), kMaxSavedGameBytes - total);
        for (std::size_t i = 0; i < used; ++i) scanByte(scanner, block[i]);
        total += used;
    }
    close(fd);
}

}  // namespace tulka
