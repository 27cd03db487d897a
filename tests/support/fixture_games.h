// Test support: the saved games of tests/fixtures replayed into the game record.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "savegame/scanner.h"
#include "support/position_setup.h"

namespace tulka::testing {

// Resets the game and replays the entries of the named fixture over the start.
inline void replayFixture(const std::string& name) {
    resetGame();
    std::ifstream file(std::string(TULKA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    replaySavedGame(bytes.data(), bytes.size());
}

}  // namespace tulka::testing
