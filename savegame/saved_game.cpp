#include "savegame/saved_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board.h"
#include "savegame/line_entry.h"
#include "savegame/scanner.h"
#include "ui/console.h"
#include "ui/display.h"

namespace tulka {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr char kTempName[] = ".tulka-save-XXXXXX";
constexpr std::size_t kReadBlock = 4096;

// Where a save goes: the file it replaces (symbolic links followed) and the
// open descriptor the new contents are written to.
struct SaveTarget {
    char path[PATH_MAX] = {};
    char tempPath[PATH_MAX] = {};  // empty when the target is written in place
    int fd = -1;
};

// Answers a file that cannot be used: two beeps, then FILE ERROR on row 12.
void reportFileError() {
    errorBeep();
    errorBeep();
    moveCursor(1, kPromptRow);
    for (const char* c = kFileErrorText; *c; ++c) putChar(*c);
    clearToLineEnd();
}

// Appends one byte to the text buffer; every text built here fits its 256 bytes.
void appendByte(char c) { game.textBuffer[game.textLength++] = c; }

void appendLineEnd() {
    appendByte('\r');
    appendByte('\n');
}

// Returns whether text fits a path buffer; copies it there.
bool copyPath(char (&to)[PATH_MAX], const char* text) {
    const std::size_t length = std::strlen(text);
    if (length >= sizeof to) return false;
    std::memcpy(to, text, length + 1);
    return true;
}

// Returns the length of the directory part of a path, its last '/' included.
std::size_t directoryLength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? static_cast<std::size_t>(slash - path + 1) : 0;
}

// Returns whether the chain of symbolic links from path ends in a usable name;
// path becomes that name, and info describes the file when it exists.
bool followLinks(char (&path)[PATH_MAX], struct stat& info, bool& exists) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (lstat(path, &info) != 0) {
            exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(path, link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link) return false;
        link[length] = '\0';
        if (link[0] == '/') {
            if (!copyPath(path, link)) return false;
        } else {
            const std::size_t keep = directoryLength(path);
            if (keep + static_cast<std::size_t>(length) >= sizeof path) return false;
            std::memcpy(path + keep, link, static_cast<std::size_t>(length) + 1);
        }
    }
    return false;
}

// Returns the permissions a newly created file gets: read and write for all, less the umask.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Returns whether a temporary file could be created beside the target and given
// the target's owner and permissions (or those of a new file).
bool createTempBeside(SaveTarget& target, const struct stat* existing) {
    const std::size_t keep = directoryLength(target.path);
    if (keep + sizeof kTempName > sizeof target.tempPath) return false;
    std::memcpy(target.tempPath, target.path, keep);
    std::memcpy(target.tempPath + keep, kTempName, sizeof kTempName);
    target.fd = mkostemp(target.tempPath, O_CLOEXEC);
    if (target.fd < 0) {
        target.tempPath[0] = '\0';
        return false;
    }
    mode_t mode = newFileMode();
    if (existing) {
        mode = existing->st_mode & 07777;
        // Keeps the owner where allowed; a file saved by another user becomes theirs.
        const bool ownerKept = fchown(target.fd, existing->st_uid, existing->st_gid) == 0;
        static_cast<void>(ownerKept);
    }
    return fchmod(target.fd, mode) == 0;
}

// Returns whether a device or pipe could be opened to be written in place.
bool openInPlace(SaveTarget& target) {
    target.fd = open(target.path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (target.fd < 0) return false;
    const int flags = fcntl(target.fd, F_GETFL);
    return flags >= 0 && fcntl(target.fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Removes whatever a failed or abandoned save created; an existing file is untouched.
void abandonTarget(SaveTarget& target) {
    if (target.fd >= 0) close(target.fd);
    target.fd = -1;
    if (target.tempPath[0]) unlink(target.tempPath);
    target.tempPath[0] = '\0';
}

// Returns whether the named file can take a save: a regular file that may be
// written, or a new file in an existing directory; the new contents' file is open.
bool openTarget(const char* name, SaveTarget& target) {
    if (name[0] == '\0' || !copyPath(target.path, name)) return false;
    struct stat info;
    bool exists = false;
    if (!followLinks(target.path, info, exists)) return false;
    bool opened = false;
    if (!exists) {
        opened = target.path[directoryLength(target.path)] != '\0' && createTempBeside(target, nullptr);
    } else if (S_ISREG(info.st_mode)) {
        opened = access(target.path, W_OK) == 0 && createTempBeside(target, &info);
    } else if (!S_ISDIR(info.st_mode)) {
        opened = openInPlace(target);
    }
    if (!opened) abandonTarget(target);
    return opened;
}

// Returns whether every byte was written.
bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Returns whether the text buffer reached the file; empties the buffer.
bool writeTextBuffer(const SaveTarget& target) {
    const bool written = writeAll(target.fd, game.textBuffer, game.textLength);
    game.textLength = 0;
    return written;
}

// Returns whether the new contents are on disk under the target's name.
bool completeTarget(SaveTarget& target) {
    if (target.tempPath[0] == '\0') {
        const int fd = target.fd;
        target.fd = -1;
        return close(fd) == 0;
    }
    if (fsync(target.fd) != 0) return false;
    const int fd = target.fd;
    target.fd = -1;
    if (close(fd) != 0) return false;
    if (rename(target.tempPath, target.path) != 0) return false;
    target.tempPath[0] = '\0';
    // The rename itself reaches the disk with its directory; a failure here loses nothing.
    char directory[PATH_MAX] = ".";
    const std::size_t keep = directoryLength(target.path);
    if (keep > 0) {
        std::memcpy(directory, target.path, keep);
        directory[keep] = '\0';
    }
    const int directoryFd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        fsync(directoryFd);
        close(directoryFd);
    }
    return true;
}

// Returns whether the recorded line was written: the comment line already in the
// text buffer, the empty line, then two numbered entries a line.
bool writeGame(const SaveTarget& target) {
    appendLineEnd();
    for (int slot = 0; slot < kMaxGameMoves && game.historyTo[slot] != 0; ++slot) {
        if (slot % 2 == 0) {
            appendLineEnd();
            if (!writeTextBuffer(target)) return false;
        }
        std::snprintf(game.textBuffer + game.textLength, kTextBufferSize - game.textLength, "%5d ",
                      slot + 1);
        game.textLength = static_cast<std::uint16_t>(game.textLength + 6);
        appendSquareName(game.historyFrom[slot]);
        appendByte(game.historyFrom[slot] != kNoSquare ? '-' : ' ');
        appendSquareName(game.historyTo[slot]);
    }
    appendLineEnd();
    return writeTextBuffer(target);
}

// Returns an open descriptor for reading the named file, or -1 when it is
// missing, unreadable or a directory.
int openForReading(const char* name) {
    const int fd = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void appendSquareName(Square square) {
    for (char c : squareName(square)) appendByte(c);
}

void saveGame() {
    game.textLength = 0;
    if (readLine(kSavePrompt) == kKeyEsc) return;
    game.textBuffer[game.textLength] = '\0';
    SaveTarget target;
    if (!openTarget(game.textBuffer, target)) {
        reportFileError();
        return;
    }
    game.textLength = 0;
    appendByte(';');
    appendByte(' ');
    if (readLine(kCommentPrompt) == kKeyEsc) {
        abandonTarget(target);
        return;
    }
    if (!writeGame(target) || !completeTarget(target)) {
        abandonTarget(target);
        reportFileError();
    }
}

void loadGame() {
    game.textLength = 0;
    if (readLine(kLoadPrompt) == kKeyEsc) return;
    game.textBuffer[game.textLength] = '\0';
    loadGameFile(game.textBuffer);
}

void loadGameFile(const char* name) {
    const int fd = openForReading(name);
    if (fd < 0) {
        reportFileError();
        return;
    }
    game.displayUpdates = 1;
    startReplay();
    MoveScanner scanner;
    std::uint8_t block[kReadBlock];
    for (;;) {
        const ssize_t length = read(fd, block, sizeof block);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        for (ssize_t i = 0; i < length; ++i) scanByte(scanner, block[i]);
    }
    close(fd);
}

}  // namespace tulka
