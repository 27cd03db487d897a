// The file a name typed at the save and load prompts means.
#pragma once

namespace tulka {

// Returns the file a typed name means, "~/" at its start standing for the home folder,
// or nullptr with the reason: an empty name, or a home folder that cannot be named.
const char* typedPath(const char* typed, const char*& reason);

}  // namespace tulka
