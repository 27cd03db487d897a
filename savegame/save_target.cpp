#include "savegame/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
// A regular file is opened for reading too where allowed, to keep a copy.
bool openInPlace(SaveTarget& target) {
    target.kind = SaveKind::kInPlace;
    constexpr int kFlags = O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    target.readable = S_ISREG(target.found.st_mode);
    if (target.readable) target.fd = open(target.path, O_RDWR | kFlags);
    if (target.fd < 0) {
        target.readable = false;
        target.fd = open(target.path, O_WRONLY | kFlags);
    }
    if (target.fd < 0) return false;
    struct stat info;
    const int flags = fcntl(target.fd, F_GETFL);
    return fstat(target.fd, &info) == 0 && info.st_dev == target.found.st_dev &&
           info.st_ino == target.found.st_ino && flags >= 0 &&
           fcntl(target.fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Returns whether all length bytes went through the transfer (pread or pwrite)
// from the start of the file on; a short transfer goes on where it stopped.
template <typename Bytes, typename Transfer>
bool transferAll(Transfer transfer, int fd, Bytes* bytes, std::size_t length) {
    for (off_t offset = 0; length > 0;) {
        const ssize_t done = transfer(fd, bytes, length, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        length -= static_cast<std::size_t>(done);
        offset += done;
    }
    return true;
}

// Returns whether the staged contents replaced the regular file's. The space
// they need beyond the earlier end is reserved first, and the earlier bytes they
// overwrite are copied first where the file can be read, so that a full disk, a
// size limit or a failed write leaves the earlier contents as they were; the
// file is cut to its new length only once the new contents are on disk.
bool replaceInPlace(const SaveTarget& target) {
    static char earlier[kMaxSaveBytes];
    struct stat info;
    if (fstat(target.fd, &info) != 0) return false;
    const auto earlierSize = static_cast<std::size_t>(info.st_size);
    const std::size_t newSize = target.stagedLength;
    const std::size_t copied = std::min(earlierSize, newSize);
    if (target.readable && !transferAll(pread, target.fd, earlier, copied)) return false;
    if (newSize > earlierSize &&
        posix_fallocate(target.fd, info.st_size, static_cast<off_t>(newSize - earlierSize)) != 0) {
        const bool cut = ftruncate(target.fd, info.st_size) == 0;  // where the reservation grew the file
        static_cast<void>(cut);
        return false;
    }
    if (transferAll(pwrite, target.fd, target.staged, newSize) && fsync(target.fd) == 0) {
        if (newSize >= earlierSize) return true;
        return ftruncate(target.fd, static_cast<off_t>(newSize)) == 0 && fsync(target.fd) == 0;
    }
    const bool restored = target.readable &&
                          transferAll(pwrite, target.fd, static_cast<const char*>(earlier), copied) &&
                          ftruncate(target.fd, info.st_size) == 0;
    static_cast<void>(restored);  // the save failed either way
    return false;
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
    target.stagedLength = 0;
    if (target.kind == SaveKind::kInPlace) return true;
    return unchangedSinceCheck(target) && createTempBeside(target);
}

bool writeSaveTarget(SaveTarget& target, const char* bytes, std::size_t length) {
    if (target.kind == SaveKind::kInPlace && S_ISREG(target.found.st_mode)) {
        if (length > sizeof target.staged - target.stagedLength) return false;
        std::memcpy(target.staged + target.stagedLength, bytes, length);
        target.stagedLength += length;
        return true;
    }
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
    const bool written =
        target.kind != SaveKind::kInPlace || !S_ISREG(target.found.st_mode) || replaceInPlace(target);
    const int fd = target.fd;
    target.fd = -1;
    if (target.kind == SaveKind::kInPlace) return close(fd) == 0 && written;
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
