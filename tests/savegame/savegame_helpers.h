// Shared set-up for the saved-game tests: games written as move lists, the
// recorded line as text, scripted typing and a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "editor/editor.h"
#include "engine/board.h"
#include "engine/move_text.h"
#include "engine/moves.h"
#include "support/position_setup.h"

namespace tulka::testing {

// Plays a line of moves written as the file writes them ("B2", "A1-A3", "--"),
// each one checked for legality, and cuts the recorded line behind each.
inline void playLine(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const Move move = moveNamed(word);
        ASSERT_TRUE(isLegalMove(move.from, move.to)) << word << " at move " << game.moveNumber;
        game.currentFrom = move.from;
        game.currentTo = move.to;
        playNewMove();
    }
}

// Returns the recorded line in the writing of playLine.
inline std::string recordedLine() {
    std::string line;
    for (int slot = 0; slot < kHistorySlots && game.historyTo[slot] != 0; ++slot) {
        if (!line.empty()) line.push_back(' ');
        line += moveText(game.historyFrom[slot], game.historyTo[slot]);
    }
    return line;
}

// Edits the start position so that X has one piece, I9, with every cell
// around it blocked: X must pass while O can move.
inline void setUpForcedPass() {
    deleteAt(squareNamed("A5"));
    deleteAt(squareNamed("E1"));
    for (const char* name : {"H8", "H9", "I8", "G7", "G8", "G9", "H7", "I7"}) deleteAt(squareNamed(name));
}

// Queues the characters of a line and, unless told otherwise, Enter.
inline void typeLine(const std::string& text, bool enter = true) {
    for (unsigned char c : text) memory_console::pushKey(c);
    if (enter) memory_console::pushKey(13);
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// A fresh game and console, and a scratch directory removed afterwards.
class SavegameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGame();
        std::string pattern = (std::filesystem::temp_directory_path() / "tulka-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    // Returns the names in the scratch directory, sorted, to show stray files.
    std::string listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const auto& name : names) text += name + " ";
        return text;
    }

    std::filesystem::path dir;
};

}  // namespace tulka::testing
