#include "savegame/kept_game.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "display/settings.h"
#include "engine/blocking.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "engine/pieces.h"
#include "savegame/game_writer.h"
#include "savegame/save_state.h"
#include "savegame/save_target.h"
#include "savegame/saved_game.h"

namespace tulka {

namespace {

constexpr char kStateFolder[] = "tulka";
constexpr char kKeptComment[] = "; the game as it stood when tulka ended";
constexpr char kStartComment[] = "; the start position and settings of the kept game beside";
constexpr char kSavedSuffix[] = ".sav";
constexpr char kStartSuffix[] = ".start";
constexpr char kKeepTempPrefix[] = ".tulka-keep-";
constexpr char kSaveTempPrefix[] = ".tulka-save-";  // F2's temporary files, should one be saved here
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kKeptFileMode = 0600;
constexpr std::size_t kStartBytes = 1024;
constexpr int kLongestListing = 256;
constexpr std::time_t kStaleSaveSeconds = 600;

char statePath[PATH_MAX];

// The game as the main loop last noted it, ready to be written.
struct NotedGame {
    bool noted = false;
    bool startNoted = false;
    KeptStart start;
    std::size_t movesLength = 0;
    char moves[kMaxSaveBytes];
    std::size_t startLength = 0;
    char startText[kStartBytes];
};

NotedGame noted;

// Returns the environment variable's value when it is an absolute path, else nullptr:
// a relative one would depend on where the program happens to start.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

// Returns whether a folder may hold the kept games or lead to them: the user's or
// the system's, and writable by no one else unless it is the system's and sticky
// (as /tmp), where others cannot rename or remove what the user made.
bool trustedFolder(const struct stat& info) {
    const bool ownerTrusted = info.st_uid == geteuid() || info.st_uid == 0;
    const bool sharedWritable = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return S_ISDIR(info.st_mode) && ownerTrusted &&
           (!sharedWritable || ((info.st_mode & S_ISVTX) != 0 && info.st_uid == 0));
}

char refusal[PATH_MAX + 96];

// Returns the refusal for a folder on the way that another user owns or can write to.
const char* refuse(const char* folder, const struct stat& info) {
    std::snprintf(refusal, sizeof refusal, "%s %s, so it is not safe to keep games there", folder,
                  info.st_uid != geteuid() && info.st_uid != 0 ? "belongs to another user"
                                                               : "can be written by other users");
    return refusal;
}

// Returns a descriptor of the state folder after checking every folder on the way
// from / (and a link on the way, which must be the user's or the system's), making
// the missing ones when asked; -1 with the reason otherwise. missing is set when a
// folder is not there and none was made.
int openStateFolder(bool create, const char*& reason, bool& missing) {
    missing = false;
    const char* path = stateFolderPath(reason);
    if (path == nullptr) return -1;
    char walked[PATH_MAX];
    int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t length = 0;
    walked[length++] = '/';
    walked[length] = '\0';
    for (const char* part = path; fd >= 0;) {
        struct stat info;
        if (fstat(fd, &info) != 0) break;
        if (!trustedFolder(info)) {
            close(fd);
            reason = refuse(walked, info);
            return -1;
        }
        while (*part == '/') ++part;
        if (*part == '\0') return fd;
        const char* end = std::strchr(part, '/');
        const std::size_t size = end ? static_cast<std::size_t>(end - part) : std::strlen(part);
        char name[NAME_MAX + 1];
        if (size > NAME_MAX || length + size + 2 > sizeof walked) {
            errno = ENAMETOOLONG;
            break;
        }
        std::memcpy(name, part, size);
        name[size] = '\0';
        if (length > 1) walked[length++] = '/';
        std::memcpy(walked + length, name, size + 1);
        length += size;
        part += size;
        struct stat link;
        if (fstatat(fd, name, &link, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) break;
            if (!create) {
                missing = true;
                break;
            }
            if (mkdirat(fd, name, kPrivateFolderMode) != 0 && errno != EEXIST) break;
        } else if (S_ISLNK(link.st_mode) && link.st_uid != geteuid() && link.st_uid != 0) {
            close(fd);
            reason = refuse(walked, link);
            return -1;
        }
        const int next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    const int error = errno;
    if (fd >= 0) close(fd);
    reason = missing ? "no game is kept" : std::strerror(error);
    return -1;
}

// Writes the folder's path, '/' and the name, cut at the buffer's end.
void joinPath(char (&out)[PATH_MAX], const char* folder, std::string_view name) {
    const std::size_t folderLength = std::min(std::strlen(folder), sizeof out - 2);
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '/';
    const std::size_t nameLength = std::min(name.size(), sizeof out - folderLength - 2);
    std::memcpy(out + folderLength + 1, name.data(), nameLength);
    out[folderLength + 1 + nameLength] = '\0';
}

// Returns whether all bytes reached the new file name in the folder, on disk.
bool writeNewFile(int folder, const char* name, const char* bytes, std::size_t length) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = openat(folder, name, kFlags, kKeptFileMode);
    if (fd < 0 && errno == EEXIST && unlinkat(folder, name, 0) == 0)  // this process's own, left over
        fd = openat(folder, name, kFlags, kKeptFileMode);
    if (fd < 0) return false;
    bool written = true;
    while (written && length > 0) {
        const ssize_t done = write(fd, bytes, length);
        if (done < 0 && errno == EINTR) continue;
        written = done > 0;
        if (written) {
            bytes += done;
            length -= static_cast<std::size_t>(done);
        }
    }
    written = written && fsync(fd) == 0;
    const int error = errno;
    written = close(fd) == 0 && written;
    if (!written) {
        unlinkat(folder, name, 0);
        errno = error != 0 ? error : EIO;
    }
    return written;
}

// Returns whether the file now stands under the new name, where nothing stood.
bool renameNoReplace(int folder, const char* from, const char* to) {
    if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a link fails as well where a file stands.
    if (linkat(folder, from, folder, to, 0) != 0) return false;
    unlinkat(folder, from, 0);
    return true;
}

// Returns whether a name ends with the suffix and has something before it.
bool endsWith(const char* name, const char* suffix) {
    const std::string_view text(name);
    return text.size() > std::strlen(suffix) && text.ends_with(suffix);
}

// One kept game's file in the folder, for sorting newest first.
struct KeptEntry {
    char name[NAME_MAX + 1];
    std::time_t seconds;
    long nanos;
};

KeptEntry entries[kLongestListing];

// Returns how many kept games the folder holds (at most kLongestListing), newest first.
int collectKeptGames(int folder) {
    const int fd = dup(folder);
    DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        if (fd >= 0) close(fd);
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(listing)) {
        struct stat info;
        if (entry->d_name[0] == '.' || !endsWith(entry->d_name, kSavedSuffix) || count == kLongestListing ||
            fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        KeptEntry& kept = entries[count++];
        std::snprintf(kept.name, sizeof kept.name, "%s", entry->d_name);
        kept.seconds = info.st_mtim.tv_sec;
        kept.nanos = info.st_mtim.tv_nsec;
    }
    closedir(listing);
    std::sort(entries, entries + count, [](const KeptEntry& a, const KeptEntry& b) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds;
        if (a.nanos != b.nanos) return a.nanos > b.nanos;
        return std::strcmp(a.name, b.name) > 0;
    });
    return count;
}

// Writes the start file's name that goes with a saved game's name.
void startNameOf(const char* savedGame, char (&start)[PATH_MAX]) {
    const std::size_t length = std::strlen(savedGame);
    const std::size_t stem = endsWith(savedGame, kSavedSuffix) ? length - std::strlen(kSavedSuffix) : length;
    std::snprintf(start, sizeof start, "%.*s%s", static_cast<int>(stem), savedGame, kStartSuffix);
}

// Removes the oldest kept games, and the start files beside them, beyond the bound.
void pruneKeptGames(int folder) {
    const int count = collectKeptGames(folder);
    for (int i = kKeptGamesBound; i < count; ++i) {
        char start[PATH_MAX];
        startNameOf(entries[i].name, start);
        unlinkat(folder, entries[i].name, 0);
        unlinkat(folder, start, 0);
    }
}

// Returns the character a cell is kept as.
char cellCharacter(CellValue value) {
    switch (value) {
    case kOPiece: return 'o';
    case kXPiece: return 'x';
    case kBlocked: return '#';
    default: return '.';
    }
}

// Returns the cell a kept character stands for, kOffBoard for none.
CellValue cellOfCharacter(char c) {
    switch (c) {
    case '.': return kEmpty;
    case 'o': return kOPiece;
    case 'x': return kXPiece;
    case '#': return kBlocked;
    default: return kOffBoard;
    }
}

// Returns whether the cell holds a piece of either side.
bool holdsPiece(CellValue value) { return value == kOPiece || value == kXPiece; }

// The kept settings: their words in the start file, where they stand and their largest value.
struct SettingField {
    const char* word;
    std::uint8_t Settings::*byte;
    int largest;
};

constexpr SettingField kSettingFields[] = {
    {"o-computer-level", nullptr, 9},  // the two computer fields are arrays: see settingOf
    {"x-computer-level", nullptr, 9},
    {"o-computer-variant", nullptr, 1},
    {"x-computer-variant", nullptr, 1},
    {"o-computer-seconds", nullptr, 30},  // only the times t offers: see isKeptValue
    {"x-computer-seconds", nullptr, 30},
    {"selected-seconds", &Settings::selectedSeconds, 30},
    {"selected-level", &Settings::selectedLevel, 9},
    {"selected-variant", &Settings::selectedVariant, 1},
    {"analysis", &Settings::showAnalysis, 1},
    {"flash-moves", &Settings::flashMoves, 1},
};

// Returns the byte of the start record that the field at index stands for.
std::uint8_t& settingOf(Settings& settings, int index) {
    switch (index) {
    case 0: return settings.computerLevel[kO];
    case 1: return settings.computerLevel[kX];
    case 2: return settings.computerVariant[kO];
    case 3: return settings.computerVariant[kX];
    case 4: return settings.computerSeconds[kO];
    case 5: return settings.computerSeconds[kX];
    default: return settings.*kSettingFields[index].byte;
    }
}

// Returns whether the number is a value the field at index can hold.
bool isKeptValue(int index, int number) {
    const std::string_view word = kSettingFields[index].word;
    if (word.ends_with("-seconds")) return isMoveSecondsChoice(number);
    return number >= 0 && number <= kSettingFields[index].largest;
}

constexpr std::uint16_t kBeepSteps[] = {1, 10, 100, 1000};

}  // namespace

const char* stateFolderPath(const char*& reason) {
    int length = 0;
    if (const char* state = absoluteVariable("XDG_STATE_HOME"))
        length = std::snprintf(statePath, sizeof statePath, "%s/%s", state, kStateFolder);
    else if (const char* home = absoluteVariable("HOME"))
        length = std::snprintf(statePath, sizeof statePath, "%s/.local/state/%s", home, kStateFolder);
    else {
        reason = "neither XDG_STATE_HOME nor HOME names a folder";
        return nullptr;
    }
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof statePath - NAME_MAX - 2) {
        reason = std::strerror(ENAMETOOLONG);
        return nullptr;
    }
    return statePath;
}

void noteKeptGame(const Settings& settings) {
    KeptStart& start = noted.start;
    if (game.moveNumber == 0) {
        std::copy(game.board, game.board + kBoardCells, start.cells);
        noted.startNoted = true;
    }
    start.settings = settings;
    noted.movesLength = formatRecordedLine(kKeptComment, noted.moves, sizeof noted.moves);
    noted.startLength = formatKeptStart(start, noted.startText, sizeof noted.startText);
    noted.noted = true;
}

KeepResult keepUnsavedGame(const char*& path, const char*& reason) {
    static char keptPath[PATH_MAX];
    path = nullptr;
    if (saveState.unsavedMoves == 0) return KeepResult::kNothingToKeep;
    if (!noted.noted) noteKeptGame(Settings{});  // ended before its first turn: the settings as they start
    path = stateFolderPath(reason);
    if (path == nullptr) return KeepResult::kFailed;
    bool missing = false;
    const int folder = openStateFolder(true, reason, missing);
    if (folder < 0) return KeepResult::kFailed;
    char tempSaved[NAME_MAX + 1];
    char tempStart[NAME_MAX + 1];
    std::snprintf(tempSaved, sizeof tempSaved, "%s%ld%s", kKeepTempPrefix, static_cast<long>(getpid()),
                  kSavedSuffix);
    std::snprintf(tempStart, sizeof tempStart, "%s%ld%s", kKeepTempPrefix, static_cast<long>(getpid()),
                  kStartSuffix);
    errno = 0;
    bool kept = writeNewFile(folder, tempSaved, noted.moves, noted.movesLength) &&
                (!noted.startNoted || writeNewFile(folder, tempStart, noted.startText, noted.startLength));
    char stem[96] = {};  // "game-" the date, time and nanoseconds, and the pid
    if (kept) {
        // Named by the time to the nanosecond, so that the names sort as the games ended.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::tm local{};
        localtime_r(&now.tv_sec, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
        kept = false;
        for (int attempt = 0; attempt < 100 && !kept; ++attempt) {
            std::snprintf(stem, sizeof stem, "game-%s.%09ld-%ld", when, now.tv_nsec + attempt,
                          static_cast<long>(getpid()));
            char name[NAME_MAX + 1];
            std::snprintf(name, sizeof name, "%s%s", stem, kSavedSuffix);
            kept = renameNoReplace(folder, tempSaved, name);
            if (!kept && errno != EEXIST) break;
        }
    }
    if (kept && noted.startNoted) {
        char name[NAME_MAX + 1];
        std::snprintf(name, sizeof name, "%s%s", stem, kStartSuffix);
        kept = renameat(folder, tempStart, folder, name) == 0;
    }
    const int error = errno;
    unlinkat(folder, tempSaved, 0);
    unlinkat(folder, tempStart, 0);
    if (kept) {
        fsync(folder);
        pruneKeptGames(folder);
        char name[NAME_MAX + 1];
        std::snprintf(name, sizeof name, "%s%s", stem, kSavedSuffix);
        joinPath(keptPath, path, name);
        path = keptPath;
        saveState.unsavedMoves = 0;
    } else {
        reason = std::strerror(error != 0 ? error : EIO);
    }
    close(folder);
    return kept ? KeepResult::kKept : KeepResult::kFailed;
}

bool listKeptGames(KeptGameList& list, const char*& reason) {
    list.count = 0;
    bool missing = false;
    const int folder = openStateFolder(false, reason, missing);
    if (folder < 0) return missing;
    const char* path = stateFolderPath(reason);
    const int count = std::min(collectKeptGames(folder), static_cast<int>(std::size(list.paths)));
    for (int i = 0; i < count; ++i) joinPath(list.paths[i], path, entries[i].name);
    list.count = count;
    close(folder);
    return true;
}

void removeStaleTemporaries() {
    const char* reason = nullptr;
    bool missing = false;
    const int folder = openStateFolder(false, reason, missing);
    if (folder < 0) return;
    const int fd = dup(folder);
    DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (listing == nullptr && fd >= 0) close(fd);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = listing ? readdir(listing) : nullptr) {
        const char* name = entry->d_name;
        struct stat info;
        if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        bool stale = false;
        if (std::strncmp(name, kKeepTempPrefix, std::strlen(kKeepTempPrefix)) == 0) {
            // Named by the pid of the game writing it: stale once that game is gone.
            const long pid = std::strtol(name + std::strlen(kKeepTempPrefix), nullptr, 10);
            stale = pid > 0 && (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        } else if (std::strncmp(name, kSaveTempPrefix, std::strlen(kSaveTempPrefix)) == 0) {
            stale = now - info.st_mtim.tv_sec > kStaleSaveSeconds;
        }
        if (stale) unlinkat(folder, name, 0);
    }
    if (listing != nullptr) closedir(listing);
    close(folder);
}

std::size_t formatKeptStart(const KeptStart& start, char* out, std::size_t capacity) {
    std::size_t length = 0;
    const auto append = [&](std::string_view text) {
        const std::size_t room = std::min(text.size(), capacity - 1 - length);
        std::memcpy(out + length, text.data(), room);
        length += room;
        out[length] = '\0';
    };
    const auto appendSetting = [&](const char* word, int value) {
        char line[48];
        std::snprintf(line, sizeof line, "%s %d\n", word, value);
        append(line);
    };
    append(kStartComment);
    append("\nboard ");
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        const char cell = cellCharacter(start.cells[square]);
        if (isPlayable(square)) append(std::string_view(&cell, 1));
    }
    append("\n");
    Settings copy = start.settings;
    for (int i = 0; i < static_cast<int>(std::size(kSettingFields)); ++i)
        appendSetting(kSettingFields[i].word, settingOf(copy, i));
    appendSetting("beep-millis", start.settings.beepMillis);
    return length;
}

bool parseKeptStart(const char* text, std::size_t length, KeptStart& start) {
    bool board = false;
    for (std::string_view rest(text, length); !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(rest.size(), end + 1));
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view word = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (word == "board") {
            KeptStart read = start;
            std::size_t at = 0;
            for (int square = kFirstSquare; square <= kLastSquare; ++square) {
                if (!isPlayable(square)) continue;
                const CellValue cell = at < value.size() ? cellOfCharacter(value[at]) : kOffBoard;
                if (cell == kOffBoard) break;
                read.cells[square] = cell;
                ++at;
            }
            if (at != value.size() || at != 61) continue;
            std::copy(read.cells, read.cells + kBoardCells, start.cells);
            board = true;
            continue;
        }
        int number = 0;
        const auto [after, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc{} || after != value.data() + value.size()) continue;
        if (word == "beep-millis") {
            if (std::find(std::begin(kBeepSteps), std::end(kBeepSteps), number) != std::end(kBeepSteps))
                start.settings.beepMillis = static_cast<std::uint16_t>(number);
            continue;
        }
        for (int i = 0; i < static_cast<int>(std::size(kSettingFields)); ++i)
            if (word == kSettingFields[i].word && isKeptValue(i, number))
                settingOf(start.settings, i) = static_cast<std::uint8_t>(number);
    }
    if (start.settings.selectedLevel == 0) start.settings.selectedLevel = 1;
    return board;
}

bool readKeptStart(const char* savedGame, KeptStart& start) {
    char name[PATH_MAX];
    startNameOf(savedGame, name);
    const int fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    char text[kStartBytes];
    ssize_t length = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < static_cast<off_t>(sizeof text))
        length = read(fd, text, sizeof text);
    close(fd);
    return length > 0 && parseKeptStart(text, static_cast<std::size_t>(length), start);
}

void placeKeptStart(const KeptStart& start) {
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (!isPlayable(square)) continue;
        const auto cell = static_cast<Square>(square);
        const CellValue now = game.board[cell];
        const CellValue wanted = start.cells[cell];
        if (now == wanted) continue;
        if (holdsPiece(now) && holdsPiece(wanted)) {
            flipPiece(wanted == kOPiece ? kO : kX, cell);
            continue;
        }
        if (holdsPiece(now)) removePiece(now == kOPiece ? kO : kX, cell);
        if (now == kBlocked) unblockCell(cell);
        if (holdsPiece(wanted)) placePiece(wanted == kOPiece ? kO : kX, cell);
        if (wanted == kBlocked) blockCell(cell);
    }
    endRecordedLine();
}

void applyKeptSettings(const KeptStart& start, Settings& settings) {
    Settings kept = start.settings;
    kept.bellAfterMoves = settings.bellAfterMoves;
    std::copy(std::begin(settings.partnerPlays), std::end(settings.partnerPlays), kept.partnerPlays);
    settings = kept;
}

}  // namespace tulka
