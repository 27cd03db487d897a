// Names and arguments as messages show them.
#pragma once

#include <string>

namespace tulka {

// Returns the name as a message may show it: control characters and DEL escaped,
// so that a name cannot drive the terminal the message is written to.
std::string shownName(const char* name);

}  // namespace tulka
