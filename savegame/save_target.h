// The file-system side of a save: whether a name can take one, and writing the
// new contents so that an earlier file is replaced whole or not at all.
#pragma once

#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace tulka {

// How a save reaches its file.
enum class SaveKind : std::uint8_t {
    kNewFile,      // a temporary file beside it, renamed only where nothing stands
    kReplaceFile,  // a temporary file beside it, renamed over the earlier file
    kInPlace,      // written through a descriptor opened at the check: devices, pipes and
                   // files in a directory the user cannot write to
};

// The most a save writes: the comment line and every move of the longest game,
// two 11-byte entries and a line end to a line.
inline constexpr std::size_t kMaxSaveBytes = 16384;

// Where a save goes: the name as typed, the name it leads to (symbolic links
// followed), what stood there at the check and the descriptor being written.
// A regular file written in place gets its new contents whole at the end, from staged.
struct SaveTarget {
    char name[PATH_MAX] = {};
    char path[PATH_MAX] = {};
    char tempPath[PATH_MAX] = {};  // empty while no temporary file exists
    int fd = -1;
    SaveKind kind = SaveKind::kNewFile;
    struct stat found = {};
    bool readable = false;  // fd can read the earlier contents back, to restore them
    std::size_t stagedLength = 0;
    char staged[kMaxSaveBytes];
};

// Returns whether the named file can take a save; creates nothing, so a save
// abandoned at any later point leaves no file behind.
bool checkSaveTarget(const char* name, SaveTarget& target);

// Returns whether the new contents can now be written: the temporary file
// created; a file written in place is not touched before it is completed.
bool openSaveTarget(SaveTarget& target);

// Returns whether every byte was written, or staged for a file written in place.
bool writeSaveTarget(SaveTarget& target, const char* bytes, std::size_t length);

// Returns whether the new contents stand on disk under the target's name;
// refuses when what stands there is no longer what the check found. A file
// written in place that cannot take them all keeps its earlier contents.
bool completeSaveTarget(SaveTarget& target);

// Closes the target and removes the temporary file; an existing file is untouched.
void abandonSaveTarget(SaveTarget& target);

}  // namespace tulka
