// Console operations built on the others, shared by both implementations.
#include <cstdarg>
#include <cstdio>

#include "console/console.h"

namespace tulka {

void printFormatted(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (int i = 0; i < length && i < static_cast<int>(sizeof text) - 1; ++i) putChar(text[i]);
}

std::uint16_t readKeyValue() {
    const std::uint8_t code = readKey();
    if (code != 0) return code;
    return static_cast<std::uint16_t>(readKey() << 8);
}

}  // namespace tulka
