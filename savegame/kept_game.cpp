#include "savegame/kept_game.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/game_state.h"
#include "savegame/saved_game.h"
#include "savegame/save_state.h"

namespace tulka {

namespace {

constexpr char kStateFolder[] = "tulka";
constexpr char kKeptFile[] = "last-game.sav";
constexpr char kKeptComment[] = "the game as it stood when tulka ended";
constexpr mode_t kPrivateFolderMode = 0700;

char keptPath[PATH_MAX];

// Returns the environment variable's value when it is an absolute path, else nullptr:
// a relative one would depend on where the program happens to start.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

// Returns whether every folder of the path above its last component exists,
// creating the missing ones for the user alone.
bool makeFolders(char* path) {
    for (char* slash = std::strchr(path + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        const bool made = mkdir(path, kPrivateFolderMode) == 0 || errno == EEXIST;
        *slash = '/';
        if (!made) return false;
    }
    return true;
}

}  // namespace

const char* keptGamePath(const char*& reason) {
    int length = 0;
    if (const char* state = absoluteVariable("XDG_STATE_HOME"))
        length = std::snprintf(keptPath, sizeof keptPath, "%s/%s/%s", state, kStateFolder, kKeptFile);
    else if (const char* home = absoluteVariable("HOME"))
        length = std::snprintf(keptPath, sizeof keptPath, "%s/.local/state/%s/%s", home, kStateFolder, kKeptFile);
    else {
        reason = "neither XDG_STATE_HOME nor HOME names a folder";
        return nullptr;
    }
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof keptPath) {
        reason = std::strerror(ENAMETOOLONG);
        return nullptr;
    }
    return keptPath;
}

KeepResult keepUnsavedGame(const char*& path, const char*& reason) {
    path = nullptr;
    if (saveState.unsavedMoves == 0) return KeepResult::kNothingToKeep;
    path = keptGamePath(reason);
    if (path == nullptr) return KeepResult::kFailed;
    char folders[PATH_MAX];
    std::memcpy(folders, path, std::strlen(path) + 1);
    if (!makeFolders(folders)) {
        reason = std::strerror(errno);
        return KeepResult::kFailed;
    }
    return saveGameFile(path, kKeptComment, reason) ? KeepResult::kKept : KeepResult::kFailed;
}

}  // namespace tulka
