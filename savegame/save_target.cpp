#include "savegame/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"

namespace tulka {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr char kTempName[] = ".tulka-save-XXXXXX";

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

// Returns the directory a path names its file in: its directory part, or ".".
void directoryOf(const char* path, char (&directory)[PATH_MAX]) {
    const std::size_t keep = directoryLength(path);
    if (keep == 0) {
        std::memcpy(directory, ".", 2);
        return;
    }
    std::memcpy(directory, path, keep);
    directory[keep] = '\0';
}

// Returns whether the kernel's guard for links in shared directories would let
// the user follow this link: not in a sticky world-writable directory when the
// link belongs to neither the user nor that directory's owner.
bool mayFollowLink(const char* path, const struct stat& link) {
    if (link.st_uid == geteuid()) return true;
    char directory[PATH_MAX];
    directoryOf(path, directory);
    struct stat info;
    if (stat(directory, &info) != 0) return false;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || info.st_uid == link.st_uid;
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
        if (!mayFollowLink(path, info)) return false;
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

// Returns whether the user may create and rename files in the path's directory.
bool directoryWritable(const char* path) {
    char directory[PATH_MAX];
    directoryOf(path, directory);
    return faccessat(AT_FDCWD, directory, W_OK | X_OK, AT_EACCESS) == 0;
}

// Returns whether the name still leads where the check found it would, to the
// same file or, for a new file, still to nothing.
bool unchangedSinceCheck(const SaveTarget& target) {
    char path[PATH_MAX];
    struct stat info;
    bool exists = false;
    if (!copyPath(path, target.name) || !followLinks(path, info, exists)) return false;
    if (std::strcmp(path, target.path) != 0) return false;
    if (target.kind == SaveKind::kNewFile) return !exists;
    return exists && S_ISREG(info.st_mode) && info.st_dev == target.found.st_dev &&
           info.st_ino == target.found.st_ino;
}

// Returns the permissions a newly created file gets: read and write for all, less the umask.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Returns whether a temporary file could be created beside the target and given
// the earlier file's owner and permissions (or those of a new file).
bool createTempBeside(SaveTarget& target) {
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
    if (target.kind == SaveKind::kReplaceFile) {
        mode = target.found.st_mode & 07777;
        // Keeps the owner where allowed; a file saved by another user becomes theirs.
        const bool ownerKept = fchown(target.fd, target.found.st_uid, target.found.st_gid) == 0;
        static_cast<void>(ownerKept);
    }
    return fchmod(target.fd, mode) == 0;
}

// Returns whether the file could be opened to be written in place, blocking
// writes and all; opening a pipe without a reader fails rather than waits.
bool openInPlace(SaveTarget& target) {
    target.kind = SaveKind::kInPlace;
    target.fd = open(target.path, O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (target.fd < 0) return false;
    struct stat info;
    const int flags = fcntl(target.fd, F_GETFL);
    return fstat(target.fd, &info) == 0 && info.st_dev == target.found.st_dev &&
           info.st_ino == target.found.st_ino && flags >= 0 &&
           fcntl(target.fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Returns whether the temporary file now stands under the target's name, where
// a new file may not take the place of one that appeared meanwhile.
bool renameIntoPlace(const SaveTarget& target) {
    if (target.kind == SaveKind::kReplaceFile) return rename(target.tempPath, target.path) == 0;
    if (renameat2(AT_FDCWD, target.tempPath, AT_FDCWD, target.path, RENAME_NOREPLACE) == 0) return true;
    // File systems without the flag: link fails as well where a file stands.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(target.tempPath, target.path) != 0) return false;
    unlink(target.tempPath);
    return true;
}

}  // namespace

bool checkSaveTarget(const char* name, SaveTarget& target) {
    if (name[0] == '\0' || !copyPath(target.name, name) || !copyPath(target.path, name)) return false;
    bool exists = false;
    if (!followLinks(target.path, target.found, exists)) return false;
    if (!exists) {
        target.kind = SaveKind::kNewFile;
        return target.path[directoryLength(target.path)] != '\0' && directoryWritable(target.path);
    }
    if (S_ISDIR(target.found.st_mode)) return false;
    if (S_ISREG(target.found.st_mode)) {
        if (faccessat(AT_FDCWD, target.path, W_OK, AT_EACCESS) != 0) return false;
        if (directoryWritable(target.path)) {
            target.kind = SaveKind::kReplaceFile;
            return true;
        }
    }
    const bool opened = openInPlace(target);
    if (!opened) abandonSaveTarget(target);
    return opened;
}

bool openSaveTarget(SaveTarget& target) {
    if (target.kind == SaveKind::kInPlace)
        return !S_ISREG(target.found.st_mode) || ftruncate(target.fd, 0) == 0;
    return unchangedSinceCheck(target) && createTempBeside(target);
}

bool writeSaveTarget(const SaveTarget& target, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(target.fd, bytes, length);
        // Only a pipe or a device written in place waits, and a signal that ends the game ends it.
        if (written < 0 && errno == EINTR && !endRequested()) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool completeSaveTarget(SaveTarget& target) {
    const int fd = target.fd;
    target.fd = -1;
    if (target.kind == SaveKind::kInPlace) {
        const bool synced = !S_ISREG(target.found.st_mode) || fsync(fd) == 0;
        return close(fd) == 0 && synced;
    }
    const bool synced = fsync(fd) == 0;
    if (close(fd) != 0 || !synced) return false;
    if (!unchangedSinceCheck(target) || !renameIntoPlace(target)) return false;
    target.tempPath[0] = '\0';
    // The rename itself reaches the disk with its directory; a failure here loses nothing.
    char directory[PATH_MAX];
    directoryOf(target.path, directory);
    const int directoryFd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        fsync(directoryFd);
        close(directoryFd);
    }
    return true;
}

void abandonSaveTarget(SaveTarget& target) {
    if (target.fd >= 0) close(target.fd);
    target.fd = -1;
    if (target.tempPath[0]) unlink(target.tempPath);
    target.tempPath[0] = '\0';
}

}  // namespace tulka
