// Writes the manual page: copies the page's template and puts the KEYS entries,
// made from the game's key table, in place of its marker line.
// usage: tulka-write-manual TEMPLATE PAGE
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "display/key_help.h"

namespace {

constexpr std::string_view kKeysMarker = ".\\\" the KEYS entries";

// Returns the text with what roff reads as commands made plain: backslashes,
// hyphens that are minus signs, and a leading control character.
std::string roffText(std::string_view text) {
    std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Returns the entries of the KEYS section: the keys in bold, then what they do as a sentence.
std::string keyEntries() {
    std::string out;
    for (const tulka::KeyHelp& entry : tulka::kKeyHelp) {
        std::string sentence = entry.detail;
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        if (!sentence.ends_with('.')) sentence += '.';
        out += ".TP\n.B " + roffText(entry.keys) + "\n" + roffText(sentence) + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tulka-write-manual TEMPLATE PAGE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string page;
    bool placed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == kKeysMarker) {
            page += keyEntries();
            placed = true;
        } else {
            page += line + "\n";
        }
    }
    if (!in.eof() || !placed) {
        std::fprintf(stderr, "tulka-write-manual: %s: unreadable, or no line '%s'\n", argv[1],
                     kKeysMarker.data());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::fprintf(stderr, "tulka-write-manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
