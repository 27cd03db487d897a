// The kept games: where they go, one file each, newest first and bounded; the
// folders trusted; the start position and settings beside each.
#include "savegame/kept_game.h"

#include "game/settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/board.h"
#include "savegame_helpers.h"

namespace tulka::testing {
namespace {

namespace fs = std::filesystem;

// Sets or (nullptr) unsets an environment variable for one test case.
void setVariable(const char* name, const char* value) {
    // Null and empty are different inputs here: nullptr removes the variable, while "" leaves it
    // set but empty. The path table needs both.
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(StateFolderPath, FollowsTheStateFolderOrTheHomeFolder) {
    const struct {
        const char* state;
        const char* home;
        const char* path;  // nullptr: none can be named
    } cases[] = {
        {"/var/st", "/home/u", "/var/st/tulka"},
        {nullptr, "/home/u", "/home/u/.local/state/tulka"},
        {"", "/home/u", "/home/u/.local/state/tulka"},
        {"relative/st", "/home/u", "/home/u/.local/state/tulka"},
        {nullptr, nullptr, nullptr},
        {"relative/st", "relative", nullptr},
    };
    const std::string savedState = getenv("XDG_STATE_HOME") ? getenv("XDG_STATE_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.state ? test.state : "(unset)") + ", " +
                     (test.home ? test.home : "(unset)"));
        setVariable("XDG_STATE_HOME", test.state);
        setVariable("HOME", test.home);
        const char* reason = nullptr;
        const char* path = stateFolderPath(reason);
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
        useState(dir / "a/b");
    }
    void TearDown() override {
        setVariable("XDG_STATE_HOME", hadState ? savedState.c_str() : nullptr);
        SavegameTest::TearDown();
    }
    void useState(const fs::path& state) {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        folder = state / "tulka";
    }
    // Notes the game and keeps it; returns the result, with path and reason.
    KeepResult keep() {
        saveState.unsavedMoves = 1;
        noteKeptGame(settings);
        return keepUnsavedGame(path, reason);
    }
    // Returns the kept games, newest first.
    std::vector<std::string> kept() {
        KeptGameList list;
        const char* why = nullptr;
        EXPECT_TRUE(listKeptGames(list, why)) << why;
        return {list.paths, list.paths + list.count};
    }
    std::string savedState;
    bool hadState = false;
    fs::path folder;
    const char* path = nullptr;
    const char* reason = nullptr;
};

TEST_F(KeptGameTest, OnlyUnsavedGamesAreKeptInFoldersOfTheUserAlone) {
    playLine("B2 A4");
    noteKeptGame(settings);
    EXPECT_EQ(keepUnsavedGame(path, reason), KeepResult::kNothingToKeep);
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(kept().empty());

    ASSERT_EQ(keep(), KeepResult::kKept) << reason;
    EXPECT_EQ(fs::path(path).parent_path(), folder);
    EXPECT_EQ(readBytes(path), "; the game as it stood when tulka ended\r\n\r\n    1    B2    2    A4\r\n");
    for (const char* sub : {"a", "a/b", "a/b/tulka"})
        EXPECT_EQ(fs::status(dir / sub).permissions() & fs::perms::all, fs::perms::owner_all) << sub;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(saveState.unsavedMoves, 0);
    EXPECT_EQ(kept(), std::vector<std::string>{path});
}

// Two games ending in the same second each get a file of their own, and the
// newest comes first; beyond the bound the oldest go, with their start files.
TEST_F(KeptGameTest, EachGameGetsItsOwnFileNewestFirstWithinTheBound) {
    std::vector<std::string> paths;
    for (int i = 0; i < kKeptGamesBound + 2; ++i) {
        resetGame();
        noteKeptGame(settings);
        playLine(i % 2 == 0 ? "B2" : "B2 A4");
        ASSERT_EQ(keep(), KeepResult::kKept) << reason;
        paths.insert(paths.begin(), path);
    }
    paths.resize(kKeptGamesBound);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    EXPECT_EQ(kept(), paths);
    int startFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        startFiles += entry.path().extension() == ".start";
    EXPECT_EQ(startFiles, kKeptGamesBound);
}

// A kept game of the earlier single file is still found, and resumed while it
// is the only one; newer games come before it.
TEST_F(KeptGameTest, TheEarlierSingleKeptFileIsStillFound) {
    fs::create_directories(folder);
    writeBytes(folder / "last-game.sav", "; the game as it stood when tulka ended\r\n\r\n    1    B2\r\n");
    fs::last_write_time(folder / "last-game.sav", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(kept(), std::vector<std::string>{(folder / "last-game.sav").string()});
    playLine("B2");
    ASSERT_EQ(keep(), KeepResult::kKept) << reason;
    EXPECT_EQ(kept(), (std::vector<std::string>{path, (folder / "last-game.sav").string()}));
}

// What the main loop noted is what is kept: trial moves a search left in the
// history slots since then are not.
TEST_F(KeptGameTest, TheGameNotedIsKeptNotTheSlotsOfASearch) {
    playLine("B2 A4");
    saveState.unsavedMoves = 1;
    noteKeptGame(settings);
    game.historyFrom[2] = kNoSquare;
    game.historyTo[2] = squareNamed("B3");
    game.historyTo[3] = 0;
    ASSERT_EQ(keepUnsavedGame(path, reason), KeepResult::kKept) << reason;
    EXPECT_EQ(readBytes(path), "; the game as it stood when tulka ended\r\n\r\n    1    B2    2    A4\r\n");
}

// A folder on the way that others could change is refused, with nothing
// written; a link on the way of the user's own is followed; a link planted at
// the name the kept file is written under is never followed.
TEST_F(KeptGameTest, FoldersOthersCouldChangeAreRefused) {
    playLine("B2");
    fs::create_directories(dir / "open/st");
    useState(dir / "open/st");
    // Writable by the group alone is as open as writable by all: its members could swap st.
    constexpr fs::perms kOwner = fs::perms::owner_all;
    for (const fs::perms open : {fs::perms::all, kOwner | fs::perms::group_all,
                                 kOwner | fs::perms::group_write, kOwner | fs::perms::others_write}) {
        SCOPED_TRACE(static_cast<int>(open));
        fs::permissions(dir / "open", open);
        ASSERT_EQ(keep(), KeepResult::kFailed);
        EXPECT_NE(std::strstr(reason, "can be written by other users"), nullptr) << reason;
        EXPECT_FALSE(fs::exists(dir / "open/st/tulka"));
    }

    fs::permissions(dir / "open", fs::perms::all | fs::perms::sticky_bit);  // as /tmp: safe only if root's
    const bool rootsFolder = geteuid() == 0;
    EXPECT_EQ(keep(), rootsFolder ? KeepResult::kKept : KeepResult::kFailed) << reason;

    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody != nullptr) {
        fs::create_directories(dir / "theirs/st");
        ASSERT_EQ(chown((dir / "theirs").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        useState(dir / "theirs/st");
        ASSERT_EQ(keep(), KeepResult::kFailed);
        EXPECT_NE(std::strstr(reason, "belongs to another user"), nullptr) << reason;
        EXPECT_FALSE(fs::exists(dir / "theirs/st/tulka"));
    }

    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    useState(dir / "link");
    writeBytes(dir / "victim", "victim");
    fs::create_directories(folder);
    fs::create_symlink(dir / "victim", folder / (".tulka-keep-" + std::to_string(getpid()) + ".sav"));
    ASSERT_EQ(keep(), KeepResult::kKept) << reason;
    EXPECT_EQ(readBytes(dir / "victim"), "victim");
    EXPECT_TRUE(fs::exists(dir / "real/tulka" / fs::path(path).filename()));
}

TEST_F(KeptGameTest, StaleTemporaryFilesGoAtTheStart) {
    fs::create_directories(folder);
    const std::string own = ".tulka-keep-" + std::to_string(getpid()) + ".sav";  // a game still running
    for (const char* name : {".tulka-keep-2147480000.sav", ".tulka-keep-2147480000.start",
                             ".tulka-save-Ab12Cd", ".tulka-save-Fresh1", "notes.txt"})
        writeBytes(folder / name, "x");
    writeBytes(folder / own, "x");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder / ".tulka-save-Ab12Cd", old);
    removeStaleTemporaries();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{".tulka-save-Fresh1", "notes.txt", own}));
}

// The start file gives the edited board and the settings back, and its lines
// that are damaged or out of range are passed over.
TEST_F(KeptGameTest, StartPositionAndSettingsComeBackAsTheyWere) {
    deleteAt(squareNamed("E5"));
    insertAt(squareNamed("D4"));
    insertAt(squareNamed("D4"));
    insertAt(squareNamed("C3"));
    settings.computerLevel[kX] = 4;
    settings.computerVariant[kX] = 1;
    settings.computerSeconds[kX] = 10;
    settings.selectedSeconds = 2;
    settings.selectedLevel = 6;
    settings.showAnalysis = 1;
    settings.beepMillis = 100;
    settings.flashMoves = 0;
    const GameState edited = game;
    noteKeptGame(settings);  // as the main loop does at move 0
    playLine("B2");
    ASSERT_EQ(keep(), KeepResult::kKept) << reason;
    EXPECT_EQ(readBytes(path), "; the game as it stood when tulka ended\r\n\r\n    1    B2\r\n");
    KeptStart start;
    ASSERT_TRUE(readKeptStart(path, start));
    resetGame();
    placeKeptStart(start);
    applyKeptSettings(start, settings);
    EXPECT_EQ(std::memcmp(game.board, edited.board, sizeof game.board), 0);
    EXPECT_TRUE(countersMatchBoard());
    EXPECT_EQ(settings.computerLevel[kX], 4);
    EXPECT_EQ(settings.computerVariant[kX], 1);
    EXPECT_EQ(settings.computerSeconds[kX], 10);
    EXPECT_EQ(settings.computerSeconds[kO], 0);
    EXPECT_EQ(settings.selectedSeconds, 2);
    EXPECT_EQ(settings.selectedLevel, 6);
    EXPECT_EQ(settings.showAnalysis, 1);
    EXPECT_EQ(settings.beepMillis, 100);
    EXPECT_EQ(settings.flashMoves, 0);

    char text[1024];
    const std::string good(text, formatKeptStart(start, text, sizeof text));
    const std::string board = good.substr(good.find("board "), 6 + 61 + 1);
    const struct {
        std::string text;
        bool whole;
        int selectedLevel;
        int selectedSeconds;
    } cases[] = {
        {good, true, 6, 2},
        {board + "selected-level 12\nbeep-millis 7\n", true, 1, 0},
        {board + "selected-level 10\n", true, 1, 0},  // one past the deepest level
        {board + "selected-level 9\n", true, 9, 0},
        {board + "selected-level -1\nanalysis x\n", true, 1, 0},
        {board + "selected-seconds 3\n", true, 1, 0},  // not a time t offers
        {board + "selected-seconds 30\n", true, 1, 30},
        {"board " + std::string(60, '.') + "\nselected-level 3\n", false, 3, 0},
        {"board " + std::string(60, '.') + "?\n", false, 1, 0},
        {"", false, 1, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        KeptStart read;
        EXPECT_EQ(parseKeptStart(test.text.data(), test.text.size(), read), test.whole);
        EXPECT_EQ(read.settings.selectedLevel, test.selectedLevel);
        EXPECT_EQ(read.settings.selectedSeconds, test.selectedSeconds);
        EXPECT_EQ(read.settings.beepMillis, test.whole && test.text == good ? 100 : 1);
    }
}

}  // namespace
}  // namespace tulka::testing
