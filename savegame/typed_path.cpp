/*
 * Resolves a typed name: one without "~/" comes back as the caller's own pointer, an expanded one
 * in a static buffer that the next expansion overwrites.
 */
#include "savegame/typed_path.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tulka {

namespace {

char expanded[PATH_MAX];

}  // namespace

const char* typedPath(const char* typed, const char*& reason) {
    if (typed[0] == '\0') {
        reason = "no file name";
        return nullptr;
    }
    if (std::strncmp(typed, "~/", 2) != 0) return typed;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        reason = "HOME names no folder for ~/";
        return nullptr;
    }
    // Starting at typed + 1 keeps the slash: HOME "/home/u" and "~/a.sav" give "/home/u/a.sav".
    const int length = std::snprintf(expanded, sizeof expanded, "%s%s", home, typed + 1);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof expanded) {
        reason = std::strerror(ENAMETOOLONG);
        return nullptr;
    }
    return expanded;
}

}  // namespace tulka
