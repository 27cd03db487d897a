/*
 * Builds a printable copy byte by byte: ESC, newline and tab get short escapes, other control
 * bytes and DEL hex ones such as \x07, and bytes from 128 up pass unchanged.
 */
#include "savegame/shown_name.h"

#include <cstdio>

namespace tulka {

std::string shownName(const char* name) {
    std::string shown;
    for (const char* p = name; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        char escaped[8];
        if (c >= 32 && c != 127)
            shown += static_cast<char>(c);
        else if (c == 27 || c == '\n' || c == '\t')
            shown += c == 27 ? "\\e" : c == '\n' ? "\\n" : "\\t";
        else if (std::snprintf(escaped, sizeof escaped, "\\x%02x", c) > 0)
            shown += escaped;
    }
    return shown;
}

}  // namespace tulka
