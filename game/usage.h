// What `tulka --help` prints.
#pragma once

#include <cstdio>

namespace tulka {

// Prints the command line's forms and every key with what it does.
void printUsage(std::FILE* out);

}  // namespace tulka
