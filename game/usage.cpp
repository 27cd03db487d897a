/*
 * Prints the help text: the fixed command-line part first, then one entry for each element of
 * kKeyHelp in two columns. printUsage writes an entry's keys padded up to the text column and
 * printWrapped goes on from there, so it expects the cursor to stand at that column already.
 */
#include "game/usage.h"

#include <algorithm>
#include <string_view>

#include "display/key_help.h"

namespace tulka {

namespace {

constexpr char kCommandLine[] =
    "usage: tulka [--no-bell] [--terminal-colours] [FILE | --resume [FILE]]\n"
    "       tulka --host [ADDRESS:]PORT [--side x] [options] [FILE]\n"
    "       tulka --join HOST:PORT CODE [options] [FILE]\n"
    "       tulka --kept | --help | --version\n"
    "\n"
    "Plays Tulka in a terminal of at least 80x13; FILE is a saved game to load at\n"
    "the start. The rules, the screen and tulka-engine are in man tulka.\n"
    "A game ended with moves or edits not saved is kept in a file of its own in\n"
    "$XDG_STATE_HOME/tulka (~/.local/state/tulka when XDG_STATE_HOME is not set),\n"
    "the last 20 of them.\n"
    "\n"
    "  --resume   start with the newest kept game, or the kept game FILE, loaded\n"
    "             with its start position and settings\n"
    "  --kept     list the kept games, newest first\n"
    "  --no-bell  no bell after the computer's moves\n"
    "  --terminal-colours  keep the terminal's own background and text colour\n"
    "  --host     play a partner on another terminal: wait on the port (every\n"
    "             interface, or ADDRESS alone: 127.0.0.1 or [::1] for this\n"
    "             machine) and show the join code and the partner's command;\n"
    "             the host plays O, or X with --side x\n"
    "  --join     join the host's game with its code; a FILE given to both\n"
    "             sides starts them from the same saved game. Across machines,\n"
    "             where ports are closed: ssh -N -L PORT:127.0.0.1:PORT user@host,\n"
    "             then --join 127.0.0.1:PORT (see man tulka)\n"
    "\n"
    "Keys:\n";

constexpr int kKeysColumn = 2;
constexpr int kTextColumn = 25;
constexpr int kLineWidth = 79;

// Prints a text from the text column on, wrapped between words at the line width.
void printWrapped(std::FILE* out, std::string_view text) {
    // 79 - 25 leaves 54 characters a line.
    constexpr std::size_t width = kLineWidth - kTextColumn;
    while (!text.empty()) {
        std::size_t end = text.size();
        if (end > width) {
            // rfind may return index 54 itself, so a line of exactly 54 characters before a space
            // stays whole.
            const std::size_t space = text.rfind(' ', width);
            // A first word longer than the width is not split: the cut comes at the next space, or
            // at the end of the text where find returns npos.
            end = space != std::string_view::npos ? space : std::min(text.find(' '), text.size());
        }
        std::fprintf(out, "%.*s\n", static_cast<int>(end), text.data());
        // Drops the space at the cut too; at the end of the text there is none, hence the min.
        text.remove_prefix(std::min(text.size(), end + 1));
        if (!text.empty()) std::fprintf(out, "%*s", kTextColumn, "");
    }
}

}  // namespace

void printUsage(std::FILE* out) {
    std::fputs(kCommandLine, out);
    for (const KeyHelp& entry : kKeyHelp) {
        // Two blanks and a 23-wide field reach column 25; longer keys push the text to the right.
        std::fprintf(out, "%*s%-*s", kKeysColumn, "", kTextColumn - kKeysColumn, entry.keys);
        printWrapped(out, entry.detail);
    }
}

}  // namespace tulka
