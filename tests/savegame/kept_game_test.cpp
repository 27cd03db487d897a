// Where a game ended unsaved is kept, and that only unsaved moves are.
#include "savegame/kept_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "savegame_helpers.h"

namespace tulka::testing {
namespace {

// Sets or (nullptr) unsets an environment variable for one test case.
void setVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(KeptGamePath, FollowsTheStateFolderOrTheHomeFolder) {
    const struct {
        const char* state;
        const char* home;
        const char* path;  // nullptr: none can be named
    } cases[] = {
        {"/var/st", "/home/u", "/var/st/tulka/last-game.sav"},
        {nullptr, "/home/u", "/home/u/.local/state/tulka/last-game.sav"},
        {"", "/home/u", "/home/u/.local/state/tulka/last-game.sav"},
        {"relative/st", "/home/u", "/home/u/.local/state/tulka/last-game.sav"},
        {nullptr, nullptr, nullptr},
        {"relative/st", "relative", nullptr},
    };
    const std::string savedState = getenv("XDG_STATE_HOME") ? getenv("XDG_STATE_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.state ? test.state : "(unset)") + ", " + (test.home ? test.home : "(unset)"));
        setVariable("XDG_STATE_HOME", test.state);
        setVariable("HOME", test.home);
        const char* reason = nullptr;
        const char* path = keptGamePath(reason);
        if (test.path == nullptr) {
            EXPECT_EQ(path, nullptr);
            EXPECT_NE(reason, nullptr);
        } else {
            EXPECT_STREQ(path, test.path);
        }
    }
    setVariable("XDG_STATE_HOME", savedState.empty() ? nullptr : savedState.c_str());
    setVariable("HOME", savedHome.empty() ? nullptr : savedHome.c_str());
}

class KeptGameTest : public SavegameTest {
  protected:
    void SetUp() override {
        SavegameTest::SetUp();
        const char* state = getenv("XDG_STATE_HOME");
        savedState = state ? state : "";
        hadState = state != nullptr;
        setenv("XDG_STATE_HOME", (dir / "a/b").c_str(), 1);
    }
    void TearDown() override {
        setVariable("XDG_STATE_HOME", hadState ? savedState.c_str() : nullptr);
        SavegameTest::TearDown();
    }
    std::string savedState;
    bool hadState = false;
};

TEST_F(KeptGameTest, OnlyUnsavedMovesAreKeptInFoldersOfTheUserAlone) {
    namespace fs = std::filesystem;
    playLine("B2 A4");
    const char* path = nullptr;
    const char* reason = nullptr;
    EXPECT_EQ(keepUnsavedGame(path, reason), KeepResult::kNothingToKeep);
    EXPECT_FALSE(fs::exists(dir / "a"));

    saveState.unsavedMoves = 1;
    ASSERT_EQ(keepUnsavedGame(path, reason), KeepResult::kKept);
    EXPECT_EQ(path, (dir / "a/b/tulka/last-game.sav").string());
    EXPECT_EQ(readBytes(path), "; the game as it stood when tulka ended\r\n\r\n    1    B2    2    A4\r\n");
    for (const char* folder : {"a", "a/b", "a/b/tulka"})
        EXPECT_EQ(fs::status(dir / folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    EXPECT_EQ(saveState.unsavedMoves, 0);
}

}  // namespace
}  // namespace tulka::testing
