// tulka-engine selfplay: the middle games it writes load as they were left, at their
// piece counts, the same for the same seed; and its usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "savegame/file_reader.h"
#include "support/engine_program.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    // Binary mode keeps the bytes as they are, for exact comparison. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SelfPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. SetUp still clears the folder first, in case an earlier process with the same
        // id left one behind.
        dir = fs::path(::testing::TempDir()) / ("self-play-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the exit status of a self-play into the named subfolder.
    int play(const std::string& folder, const std::string& options) {
        // The folder has to exist first: self-play ends with status 1 for a missing one, as
        // RefusesWhatItCannotDo checks.
        fs::create_directories(dir / folder);
        return runEngine("selfplay '" + (dir / folder).string() + "' " + options).status;
    }
    fs::path dir;
};

TEST_F(SelfPlay, GamesLoadAtTheirPieceCountsWithTheSideTheCommentNames) {
    constexpr int kCount = 3;
    ASSERT_EQ(play("a", "--count 3 --level 1 --level-spread 1 --seed 5"), 0);
    // The piece count each game is meant to reach, in the order of the files.
    const int targets[kCount] = {20, 35, 50};
    for (int game_index = 0; game_index < kCount; ++game_index) {
        // The files are numbered from 01, so game_index 0 is "01.sav". The fixed "0" holds for
        // single-digit numbers only.
        const fs::path file = dir / "a" / ("0" + std::to_string(game_index + 1) + ".sav");
        SCOPED_TRACE(file.string());
        const std::string text = contents(file);
        const std::size_t piecesAt = text.find(" pieces, ");
        ASSERT_NE(piecesAt, std::string::npos);
        // Searches back from just before " pieces, " for the blank ahead of the number, and stoi
        // stops at the blank after it. In "21 pieces, O" this gives 21.
        const int pieces = std::stoi(text.substr(text.rfind(' ', piecesAt - 1) + 1));
        // " pieces, " is nine characters long, so the side's letter comes right after it.
        const char side = text[piecesAt + 9];

        resetGame();
        const char* reason = nullptr;
        const int fd = openSavedGame(file.c_str(), reason);
        ASSERT_GE(fd, 0);
        // Replaying the file rebuilds the position in the shared game, and the checks below
        // compare that with what the comment says.
        ASSERT_TRUE(replayOpenSavedGame(fd, reason));
        EXPECT_EQ(game.pieceCount[kO] + game.pieceCount[kX], pieces);
        EXPECT_GE(pieces, targets[game_index]);
        // A game may pass its target by up to two pieces: for the target 20, the counts 20, 21 and
        // 22 are accepted.
        EXPECT_LE(pieces, targets[game_index] + 2);
        EXPECT_GE(game.pieceCount[kO], 5);
        EXPECT_GE(game.pieceCount[kX], 5);
        EXPECT_EQ(side, game.sideToMove == kO ? 'O' : 'X');
    }
}

TEST_F(SelfPlay, TheSeedDecidesTheGames) {
    const std::string options = "--count 2 --level 1 --level-spread 1 --seed ";
    ASSERT_EQ(play("a", options + "5"), 0);
    ASSERT_EQ(play("b", options + "5"), 0);
    ASSERT_EQ(play("c", options + "6"), 0);
    // The second game is compared, so the seed has to settle more than the first one. The folders
    // differ, so equal contents also show that the file does not depend on where it is written.
    EXPECT_EQ(contents(dir / "a/02.sav"), contents(dir / "b/02.sav"));
    EXPECT_NE(contents(dir / "a/02.sav"), contents(dir / "c/02.sav"));
}

// D stands for an empty folder.
TEST_F(SelfPlay, RefusesWhatItCannotDo) {
    // Status 2 is for command lines that are refused, 1 for a well-formed one whose folder does
    // not exist.
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"", 2},    {"D --count 0", 2}, {"D --count 2 --level 9 --level-spread 1", 2},
        {"D D", 2}, {"D --seed", 2},    {"D/missing --count 1 --level 1", 1},
    };
    const std::string folder = "'" + dir.string() + "'";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string arguments = c.arguments;
        for (std::size_t at; (at = arguments.find('D')) != std::string::npos;)
            arguments.replace(at, 1, folder);
        EXPECT_EQ(runEngine("selfplay " + arguments).status, c.status);
    }
    // A refused run must leave nothing behind, and "D/missing" must not have been created.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace tulka::testing
