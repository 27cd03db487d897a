// Saving and loading through the prompts: the exact file, the game it loads
// back, and every way a save or a load can fail without harm.
#include "savegame/saved_game.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "savegame/file_reader.h"
#include "savegame/line_entry.h"
#include "savegame/save_target.h"
#include "savegame_helpers.h"
#include "support/position_setup.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

namespace fs = std::filesystem;

// Queues the answers to both prompts before saveGame runs. When the path is refused, the comment's
// keys stay in the queue, and a later save or load would read them as its path unless the console
// is reset.
void save(const std::string& path, const std::string& comment) {
    typeLine(path);
    typeLine(comment);
    saveGame();
}

// Queues the path and passes on what loadGame returns, which is false for the names that cannot be
// loaded.
bool load(const std::string& path) {
    typeLine(path);
    return loadGame();
}

// Builds the full 80 columns of a screen row, so comparing with it also proves that nothing old is
// left behind the text. Longer text would make the subtraction wrap.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The beep count is a running total, so a test that checks several failures has to start each one
// from a cleared count.
void expectFileError() {
    EXPECT_EQ(memory_console::errorBeepCount(), 2);
    EXPECT_EQ(memory_console::rowText(kMessageRow), padded("FILE ERROR"));
}

// Returns the notice the settings block shows beside the move line, blanks trimmed.
std::string notice() {
    // The notice is read from the screen, so the block has to be drawn afresh first.
    drawSettings(settings);
    const std::string row = memory_console::textAt(35, kHintRow, 46);
    const auto first = row.find_first_not_of(' ');
    // A blank area has no first character to start from and gives an empty string; otherwise a
    // last non-blank character must exist too.
    return first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// The user a test runs a save as: nobody when the tests run as root (whom no
// permission bit stops), else the user itself; uid -1 when there is none.
struct User {
    // Held as a signed int because uid_t is unsigned and could not be compared below zero for "no
    // such user".
    int uid = -1;
    gid_t gid = 0;
};

User unprivilegedUser() {
    if (geteuid() != 0) return {static_cast<int>(geteuid()), getegid()};
    const struct passwd* nobody = getpwnam("nobody");
    // An account numbered 0 would be root again, and the permission tests would prove nothing, so
    // it counts as none.
    if (nobody == nullptr || nobody->pw_uid == 0) return {};
    return {static_cast<int>(nobody->pw_uid), nobody->pw_gid};
}

// Returns the exit status of body run in a child process as the user, or -1.
int runAs(const User& user, const std::function<int()>& body) {
    // What body changes in the game, the settings or the console stays in the child's copy of
    // memory. The parent learns just the exit status, so body returns its beep count, and failed
    // expectations inside it would not reach the parent.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: groups first, then the group id, then the user id, because after
        // setresuid the process no longer has the right to change the others. Setting the real,
        // effective and saved ids together leaves no way back to root.
        const bool dropped =
            geteuid() != 0 || (setgroups(0, nullptr) == 0 && setresgid(user.gid, user.gid, user.gid) == 0 &&
                               setresuid(user.uid, user.uid, user.uid) == 0);
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // would otherwise run or print twice. Status 100 marks a failed change of user and matches
        // none of the beep counts the tests expect.
        _exit(dropped ? body() : 100);
    }
    int status = 0;
    // A child ended by a signal has no exit status, so it gives -1, which no expected beep count
    // equals.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Lets other users reach the scratch directory, which mkdtemp keeps private.
void openToOthers(const fs::path& path) { fs::permissions(path, static_cast<fs::perms>(0755)); }

// Follows links, so for a link it gives the mode of the file behind it. The mask keeps the set-id
// and sticky bits beside the nine permission bits.
unsigned modeOf(const fs::path& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// A recorded line with the flips of each move.
struct Slot {
    Square from;
    Square to;
    std::uint8_t flips;
    // Compares the flips as well as the squares, so a replay that reaches the same moves with
    // different captures does not pass as equal.
    bool operator==(const Slot&) const = default;
};

// A zero in historyTo ends the line; the bound on i covers a history whose slots are all filled.
std::vector<Slot> recordedSlots() {
    std::vector<Slot> slots;
    for (int i = 0; i < kHistorySlots && game.historyTo[i] != 0; ++i)
        slots.push_back({game.historyFrom[i], game.historyTo[i], game.historyFlips[i]});
    return slots;
}

// ---- The file, byte for byte ----

TEST_F(SavegameTest, GameWithoutMovesIsCommentAndEmptyLine) {
    save(dir / "one.sav", "c");
    EXPECT_EQ(readBytes(dir / "one.sav"), std::string("; c\r\n\r\n"));
    // An empty comment still leaves its semicolon and space, so the smallest file is 6 bytes.
    save(dir / "empty.sav", "");
    EXPECT_EQ(readBytes(dir / "empty.sav"), std::string("; \r\n\r\n"));
    // The path and the comment share the text buffer, and a finished save must give back the room
    // both took.
    EXPECT_EQ(saveState.textLength, 0);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

// A save done says so, and leaves nothing for the exit to keep; a failed one
// leaves the moves unsaved; a load is a saved game already.
TEST_F(SavegameTest, SaveAndLoadSettleTheUnsavedMoves) {
    playLine("B2 A4");
    saveState.unsavedMoves = 1;
    save(dir / "missing/x.sav", "c");
    EXPECT_EQ(saveState.unsavedMoves, 1);
    // The refused path left the comment's keys unread; without this reset the next save would take
    // "c" as its path.
    memory_console::reset();
    save(dir / "two.sav", "c");
    EXPECT_EQ(notice(), "Game saved");
    EXPECT_EQ(memory_console::colourAt(57, kHintRow), kYellow);
    EXPECT_EQ(saveState.unsavedMoves, 0);
    // Without a notice the same place shows the key hint again, which proves that the notice was
    // really cleared.
    clearNotice();
    EXPECT_EQ(notice(), "F1 keys");
    // Set again so that the zero expected below can come from the load alone and not from the save
    // before it.
    saveState.unsavedMoves = 1;
    load((dir / "two.sav").string());
    EXPECT_EQ(saveState.unsavedMoves, 0);
    EXPECT_EQ(recordedLine(), "B2 A4");
}

TEST_F(SavegameTest, ThreeMovesGiveTwoMoveLines) {
    playLine("B2 A4 A1-A3");
    save(dir / "three.sav", "abcd");
    const std::string bytes = readBytes(dir / "three.sav");
    EXPECT_EQ(bytes, "; abcd\r\n\r\n    1    B2    2    A4\r\n    3 A1-A3\r\n");
    EXPECT_EQ(bytes.size(), 47u);
}

TEST_F(SavegameTest, PassIsWrittenAsTwoDashes) {
    setUpForcedPass();
    // A pass takes a move number and a column like any other move, so the reply to it is number 3
    // and stays in the left column.
    playLine("B2 -- A1-A3 --");
    save(dir / "pass.sav", "p");
    EXPECT_EQ(readBytes(dir / "pass.sav"), "; p\r\n\r\n    1    B2    2    --\r\n    3 A1-A3    4    --\r\n");
}

TEST_F(SavegameTest, LongGameFollowsTheLengthFormula) {
    // Odd on purpose, so that the file has 150 full lines and a half line at the end.
    const int m = 301;
    playShuttle(m);
    const std::string comment(80, 'k');
    save(dir / "long.sav", comment);
    const std::string bytes = readBytes(dir / "long.sav");
    const std::size_t L = comment.size();
    // The 6 bytes are the semicolon, the space and two line ends. With m = 301 this gives 80 + 6 +
    // 24 * 150 + 13 = 3699.
    ASSERT_EQ(bytes.size(), L + 6 + 24 * (m / 2) + 13 * (m % 2));
    EXPECT_EQ(bytes.substr(0, L + 6), "; " + comment + "\r\n\r\n");
    // Line k starts at L + 6 + 24 * k because every line before it is full. The last pass, k =
    // 150, reaches the half line and expects number 301.
    for (int k = 0; k <= m / 2; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%5d ", 2 * k + 1);
        EXPECT_EQ(bytes.substr(L + 6 + 24 * k, 6), number) << "line " << k;
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "  301 A1-A3\r\n");
}

TEST_F(SavegameTest, SaveChangesNothingInTheGame) {
    std::mt19937 rng(7);
    playRandomMoves(rng, 40);
    settings.computerLevel[kX] = 4;
    // Leaves five moves in the history beyond the current one, so the comparison also covers slots
    // that a save has to read but must not alter.
    for (int i = 0; i < 5; ++i) takeBackMove();
    const GameState before = game;
    const Settings settingsBefore = settings;
    save(dir / "g.sav", "a comment");
    EXPECT_EQ(std::memcmp(&before, &game, sizeof game), 0);
    EXPECT_EQ(std::memcmp(&settingsBefore, &settings, sizeof settings), 0);
    // Success writes nothing on the message row, so the comment just typed is still there.
    EXPECT_EQ(memory_console::rowText(kMessageRow), padded("a comment"));
}

// ---- Save, then load onto the same start ----

TEST_F(SavegameTest, LoadGivesBackTheSavedLineWithItsFlips) {
    // Fixed seeds make a failing game repeat exactly, and the message names the seed.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        resetGame();
        std::mt19937 rng(seed);
        playRandomMoves(rng, 200);
        const std::vector<Slot> saved = recordedSlots();
        const std::uint16_t moves = game.moveNumber;
        save(dir / "r.sav", "random game");
        resetGame();
        load(dir / "r.sav");
        EXPECT_EQ(recordedSlots(), saved) << "seed " << seed;
        EXPECT_EQ(game.moveNumber, moves);
        // Passes are numbered as moves too, so the side to move follows from the parity of the
        // move number.
        EXPECT_EQ(game.sideToMove, moves % 2);
        EXPECT_TRUE(countersMatchBoard());
        // The whole replay counts as one display update, however many moves it makes.
        EXPECT_EQ(game.displayUpdates, 1);
    }
}

TEST_F(SavegameTest, LongestGameLoadsBackWhole) {
    playShuttle(kMaxGameMoves);
    const std::vector<Slot> saved = recordedSlots();
    save(dir / "longest.sav", "999 moves");
    resetGame();
    load(dir / "longest.sav");
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);
    EXPECT_EQ(recordedSlots(), saved);
}

// A file of exactly the largest size loads to its last byte: the longest game,
// spaces after its comment filling it up, and its last move ended by the CR
// alone, the file's last byte.
TEST_F(SavegameTest, GameOfTheLargestSizeLoadsToItsLastByte) {
    playShuttle(kMaxGameMoves);
    const std::vector<Slot> saved = recordedSlots();
    save(dir / "longest.sav", "999 moves");
    std::string text = readBytes(dir / "longest.sav");
    ASSERT_EQ(text.back(), '\n');
    // Drops the final LF, leaving the CR as the last byte.
    text.pop_back();
    // Points just behind the comment's line end: for "; 999 moves" the CR is at 11, so body is 13.
    // Spaces put in there land on the empty line and do not lengthen the comment.
    const std::size_t body = text.find("\r\n") + 2;
    // Guards the subtraction below, which is unsigned and would wrap if the file were already
    // larger than the limit.
    ASSERT_LT(text.size(), kMaxSavedGameBytes);
    text.insert(body, kMaxSavedGameBytes - text.size(), ' ');
    writeBytes(dir / "largest.sav", text);
    ASSERT_EQ(fs::file_size(dir / "largest.sav"), kMaxSavedGameBytes);
    resetGame();
    load(dir / "largest.sav");
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);
    EXPECT_EQ(recordedSlots(), saved);
}

// An end request stops the reading between blocks, asked before the first or
// after it; the whole file is read before anything is replayed, so the current
// game stays as it was.
TEST_F(SavegameTest, EndRequestStopsTheLoadBetweenBlocks) {
    playShuttle(kMaxGameMoves);
    save(dir / "longest.sav", "999 moves");
    // The file must span more than two blocks of 4096 bytes, so that reading is still unfinished
    // at either end request.
    ASSERT_GT(readBytes(dir / "longest.sav").size(), 2 * 4096u);
    for (std::uint64_t checks : {0, 1}) {
        resetGame();
        playLine("B2 A4");
        const std::vector<Slot> before = recordedSlots();
        memory_console::requestEndAfter(checks);
        load(dir / "longest.sav");
        EXPECT_EQ(game.moveNumber, 2) << checks;
        EXPECT_EQ(recordedSlots(), before) << checks;
        EXPECT_TRUE(countersMatchBoard());
    }
}

TEST_F(SavegameTest, TakenBackMovesAreSavedAndLoadPutsTheGameAtTheEnd) {
    playLine("B2 A4 A1-A3 B5 A2");
    // Takes the game back to move 2 of 5. The file must still hold all five, and the load ends at
    // move 5, not where the player had stopped.
    for (int i = 0; i < 3; ++i) takeBackMove();
    save(dir / "back.sav", "");
    resetGame();
    load(dir / "back.sav");
    EXPECT_EQ(recordedLine(), "B2 A4 A1-A3 B5 A2");
    EXPECT_EQ(game.moveNumber, 5);
}

TEST_F(SavegameTest, GameOfAnEditedPositionLoadsAsFarAsItStaysLegal) {
    setUpForcedPass();
    playLine("B2 -- A2");
    save(dir / "edited.sav", "");
    resetGame();
    // From the ordinary start the side to move after B2 has moves, so the recorded pass is illegal
    // there and the replay stops after 1 of 3 moves, keeping what it has.
    load(dir / "edited.sav");
    EXPECT_EQ(recordedLine(), "B2");
    EXPECT_EQ(notice(), "loaded 1 of 3 moves");

    resetGame();
    // The file holds moves but no board, and a load replays them from the start position in force.
    // With the edited position set up again, the same file gives back the whole line.
    setUpForcedPass();
    load(dir / "edited.sav");
    EXPECT_EQ(recordedLine(), "B2 -- A2");
}

TEST_F(SavegameTest, LoadingTwiceGivesTheSameGame) {
    std::mt19937 rng(11);
    playRandomMoves(rng, 60);
    save(dir / "twice.sav", "");
    load(dir / "twice.sav");
    const GameState first = game;
    // The second load begins with the moves of the first on the board. It has to go back to the
    // start before replaying, or the line would be added to itself or break off.
    load(dir / "twice.sav");
    EXPECT_EQ(std::memcmp(first.board, game.board, sizeof game.board), 0);
    EXPECT_EQ(recordedSlots().size(), first.moveNumber);
    EXPECT_EQ(game.moveNumber, first.moveNumber);
    EXPECT_TRUE(countersMatchBoard());
}

TEST_F(SavegameTest, LoadReplacesTheGame) {
    playLine("B2 A4");
    settings.computerLevel[kO] = 2;
    // A comment line without moves still makes a saved game, so this loads as a game of no moves
    // and is not refused.
    writeBytes(dir / "text.txt", "; a saved game with no entries\r\n\r\n");
    load(dir / "text.txt");
    EXPECT_EQ(game.moveNumber, 0);
    EXPECT_EQ(recordedLine(), "");
    // newGame works on the global game, so the loaded game is swapped out, a fresh one is set up
    // in its place and the two are swapped back. Afterwards start holds the fresh board and game
    // the loaded one.
    GameState start{};
    std::swap(start, game);
    newGame();
    std::swap(start, game);
    EXPECT_EQ(std::memcmp(start.board, game.board, sizeof game.board), 0);
    EXPECT_TRUE(countersMatchBoard());
}

// ---- Failures: the game and any earlier file stay as they were ----

TEST_F(SavegameTest, EscAtThePathPromptDoesNothing) {
    // The first Esc ends the save and the second the load. The 'z' must stay unread, which shows
    // that the save did not go on to ask for a comment.
    memory_console::pushKeys({'a', 27, 'b', 27, 'z'});
    saveGame();
    loadGame();
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(memory_console::keysQueued(), 1u);
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

TEST_F(SavegameTest, EscAtTheCommentPromptKeepsTheEarlierFile) {
    playLine("B2 A4");
    const std::string earlier = "; earlier\r\n\r\n    1    B2\r\n";
    writeBytes(dir / "kept.sav", earlier);
    typeLine((dir / "kept.sav").string());
    // Typed without Enter, so that the Esc queued next arrives while the comment is still being
    // entered.
    typeLine("new comment", false);
    memory_console::pushKey(27);
    saveGame();
    EXPECT_EQ(readBytes(dir / "kept.sav"), earlier);
    typeLine((dir / "new.sav").string());
    memory_console::pushKey(27);
    saveGame();
    // The listing gives each name followed by a space; a temporary file, or an empty new.sav,
    // would show up here.
    EXPECT_EQ(listing(), "kept.sav ");
    EXPECT_EQ(memory_console::errorBeepCount(), 0);
}

// Names refused right after the path prompt: the comment is never asked for.
TEST_F(SavegameTest, UnusableNamesAreReportedBeforeTheComment) {
    fs::create_directory(dir / "sub");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{"", "no file name"},
                 {dir.string(), "cannot take a saved game"},
                 {(dir / "sub").string(), "cannot take a saved game"},
                 {(dir / "sub/").string(), "cannot take a saved game"},
                 {(dir / "missing/x.sav").string(), "No such file or directory"},
                 {(dir / "sub/new.sav/").string(), "No such file or directory"}};
    for (const auto& [path, reason] : cases) {
        // Removes the comment left unread by the case before, and its two beeps.
        memory_console::reset();
        save(path, "unused");
        SCOPED_TRACE("path '" + path + "'");
        expectFileError();
        EXPECT_EQ(notice(), reason);
        // The comment's keys are still queued, so the save gave up before the second prompt.
        EXPECT_GT(memory_console::keysQueued(), 0u);
    }
    EXPECT_EQ(listing(), "sub ");
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST_F(SavegameTest, UnwritableDirectoryAndFileAreReported) {
    const User user = unprivilegedUser();
    if (user.uid < 0) GTEST_SKIP() << "no unprivileged user to run as";
    fs::create_directory(dir / "ro");
    writeBytes(dir / "locked.sav", "locked");
    fs::permissions(dir / "locked.sav", fs::perms::owner_read);
    // The child may run as nobody, who has to pass through the scratch directory to reach either
    // path; otherwise the failure would come from there and not from the permissions under test.
    openToOthers(dir);
    fs::permissions(dir / "ro", static_cast<fs::perms>(0555));
    // The first path needs a new file in a directory that takes none. The second is a read-only
    // file, whose own mode must count even where its directory would allow a replacement.
    for (const fs::path& path : {dir / "ro/new.sav", dir / "locked.sav"}) {
        memory_console::reset();
        EXPECT_EQ(runAs(user,
                        [&] {
                            save(path, "unused");
                            // The child's beeps travel back as its exit status, since the parent's
                            // own console never sees them.
                            return memory_console::errorBeepCount();
                        }),
                  2)
            << path;
    }
    EXPECT_EQ(readBytes(dir / "locked.sav"), "locked");
    EXPECT_TRUE(fs::is_empty(dir / "ro"));
}

// A writable file in a directory that takes no temporary file is written in
// place once the comment is typed; every write is checked.
TEST_F(SavegameTest, WritableFileInAReadOnlyDirectoryIsWrittenInPlace) {
    const User user = unprivilegedUser();
    if (user.uid < 0) GTEST_SKIP() << "no unprivileged user to run as";
    // 300 moves make a file of 8 + 6 + 24 * 150 = 3614 bytes with the comment "in place", well
    // past the limit of 1000 in the last case.
    playShuttle(300);
    const std::string earlier = "; earlier\r\n\r\n";
    fs::create_directory(dir / "ro");
    openToOthers(dir);
    const fs::path file = dir / "ro/game.sav";
    struct Case {
        const char* what;
        bool escAtComment;
        rlim_t sizeLimit;  // 0: none
        int beeps;
    };
    for (const Case& c : {Case{"written", false, 0, 0}, Case{"esc at the comment", true, 0, 0},
                          Case{"disk full half way", false, 1000, 2}}) {
        SCOPED_TRACE(c.what);
        // The directory has to be writable while the earlier file is put back, and is closed again
        // before the save.
        fs::permissions(dir / "ro", static_cast<fs::perms>(0755));
        writeBytes(file, earlier);
        ASSERT_EQ(chown(file.c_str(), user.uid, user.gid), 0);
        fs::permissions(file, static_cast<fs::perms>(0640));
        fs::permissions(dir / "ro", static_cast<fs::perms>(0555));
        memory_console::reset();
        const int beeps = runAs(user, [&] {
            if (c.sizeLimit != 0) {
                const struct rlimit limit = {c.sizeLimit, c.sizeLimit};
                // Going over the size limit raises SIGXFSZ, which would end the child; ignored, it
                // lets the write fail with an error the save can report. Limit and signal setting
                // end with the child.
                signal(SIGXFSZ, SIG_IGN);
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            typeLine(file.string());
            typeLine("in place", false);
            memory_console::pushKey(c.escAtComment ? 27 : 13);
            saveGame();
            return memory_console::errorBeepCount();
        });
        EXPECT_EQ(beeps, c.beeps);
        const std::string bytes = readBytes(file);
        // Esc and a failed write must both leave the earlier bytes. On success the first 25 bytes,
        // 14 of header and 11 of the first move, and the total size are compared together in one
        // string.
        if (c.escAtComment || c.beeps != 0)
            EXPECT_EQ(bytes, earlier);
        else
            EXPECT_EQ(bytes.substr(0, 25) + " " + std::to_string(bytes.size()),
                      "; in place\r\n\r\n    1 A1-A3 " + std::to_string(8 + 6 + 24 * 150));
        EXPECT_EQ(modeOf(file), 0640u);
        EXPECT_EQ(fs::directory_iterator(dir / "ro")->path(), file);
        // One entry in the directory means that no temporary file was left there.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ro"), fs::directory_iterator()), 1);
    }
}

// On a full file system a save written in place that needs more room keeps
// the earlier file byte for byte; one that needs less replaces it.
TEST_F(SavegameTest, InPlaceSaveOnAFullFileSystemKeepsTheEarlierFile) {
    const User user = unprivilegedUser();
    if (geteuid() != 0 || user.uid < 0) GTEST_SKIP() << "only root can mount a small file system";
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (mount("tulka-test", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // The destructor runs on every way out of the test, a failed ASSERT included, and so before
    // the fixture's TearDown. MNT_DETACH lets the unmount succeed even if something still holds
    // the file system busy.
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    openToOthers(dir);
    openToOthers(small);
    fs::create_directory(small / "ro");
    const fs::path file = small / "ro/game.sav";
    struct Case {
        const char* what;
        int earlierMoves;
        int newMoves;
        bool kept;
    };
    // The longer game grows the file from 7 + 6 + 24 * 40 = 973 bytes to 3 + 6 + 24 * 200 = 4809,
    // past a 4096-byte page, so it needs room that is not there. The other way round, 4813 bytes
    // shrink to 969.
    for (const Case& c : {Case{"longer game", 80, 400, true}, Case{"shorter game", 400, 80, false}}) {
        SCOPED_TRACE(c.what);
        // Frees the space for setting up the earlier file. In the first round there is no filler
        // yet, and remove does not treat that as an error.
        fs::remove(small / "filler");
        fs::permissions(small / "ro", static_cast<fs::perms>(0755));
        resetGame();
        playShuttle(c.earlierMoves);
        save(file, "earlier");
        const std::string earlier = readBytes(file);
        ASSERT_EQ(chown(file.c_str(), user.uid, user.gid), 0);
        fs::permissions(small / "ro", static_cast<fs::perms>(0555));
        {
            std::ofstream filler(small / "filler", std::ios::binary);
            const std::string block(512, 'f');
            // Writes until the stream fails, which is when the file system has no room left; the
            // closing brace then closes the file.
            while (filler.write(block.data(), block.size())) {
            }
        }
        resetGame();
        playShuttle(c.newMoves);
        // Saved outside the small file system with the same comment, this copy gives the exact
        // bytes a successful save in place must produce.
        save(dir / "new.sav", "new");
        memory_console::reset();
        const int beeps = runAs(user, [&] {
            save(file, "new");
            return memory_console::errorBeepCount();
        });
        EXPECT_EQ(readBytes(file), c.kept ? earlier : readBytes(dir / "new.sav"));
        EXPECT_EQ(beeps, c.kept ? 2 : 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(small / "ro"), fs::directory_iterator()), 1);
    }
}

// Every write to /dev/full fails for lack of space, so the error comes from writing and not from
// the check of the name.
TEST_F(SavegameTest, FailedWriteToADeviceIsReported) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
    playLine("B2 A4");
    save("/dev/full", "full");
    expectFileError();
    EXPECT_EQ(notice(), "No space left on device");
    // Unlike a refused name, the device passes the first check, so the comment was asked for and
    // read.
    EXPECT_EQ(memory_console::keysQueued(), 0u);
}

// A file that stops growing half way, as on a full disk, leaves the earlier
// file whole and no temporary file behind.
TEST_F(SavegameTest, FailedWriteKeepsTheEarlierFile) {
    const std::string earlier = "; earlier game\r\n\r\n";
    writeBytes(dir / "game.sav", earlier);
    playShuttle(300);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit saved = limit;
    // Lowers just the soft limit, which the process may raise again afterwards. The save needs
    // 3614 bytes and is cut off at 1000.
    limit.rlim_cur = 1000;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    save(dir / "game.sav", "new game");
    // Both settings hold for the whole test process, so they are put back before the checks and
    // whatever those write.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    expectFileError();
    EXPECT_EQ(readBytes(dir / "game.sav"), earlier);
    EXPECT_EQ(listing(), "game.sav ");
}

TEST_F(SavegameTest, PermissionsOfTheEarlierFileAreKept) {
    // The modes differ from one another, and 0604 is one no usual umask would give, so they can
    // come only from the earlier file.
    for (unsigned mode : {0640u, 0600u, 0604u}) {
        writeBytes(dir / "p.sav", "old");
        fs::permissions(dir / "p.sav", static_cast<fs::perms>(mode));
        save(dir / "p.sav", "new");
        EXPECT_EQ(modeOf(dir / "p.sav"), mode);
        EXPECT_EQ(readBytes(dir / "p.sav"), "; new\r\n\r\n");
    }
}

TEST_F(SavegameTest, NewFileGetsReadAndWritePermissionLessTheUmask) {
    const mode_t old = umask(027);
    save(dir / "fresh.sav", "");
    // The umask belongs to the process, not to the test, and would otherwise carry over to later
    // ones. Here 0666 without the bits of 027 leaves 0640.
    umask(old);
    EXPECT_EQ(modeOf(dir / "fresh.sav"), 0640u);
}

TEST_F(SavegameTest, SymbolicLinksSaveToTheFileTheyPointTo) {
    fs::create_directory(dir / "real");
    writeBytes(dir / "real/target.sav", "old");
    fs::permissions(dir / "real/target.sav", static_cast<fs::perms>(0600));
    // A relative target counts from the directory of the link, not from the working directory, so
    // the save has to resolve it that way.
    fs::create_symlink("real/target.sav", dir / "link1");
    fs::create_symlink(dir / "link1", dir / "link2");
    // Points to a file that does not exist yet; the save creates it there and leaves the link in
    // place.
    fs::create_symlink("real/later.sav", dir / "dangling");
    save(dir / "link2", "through two links");
    save(dir / "dangling", "created at the target");
    EXPECT_TRUE(fs::is_symlink(dir / "link1"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(readBytes(dir / "real/target.sav"), "; through two links\r\n\r\n");
    EXPECT_EQ(modeOf(dir / "real/target.sav"), 0600u);
    EXPECT_EQ(readBytes(dir / "real/later.sav"), "; created at the target\r\n\r\n");
    EXPECT_EQ(listing(), "dangling link1 link2 real ");
}

// A link planted in a shared sticky directory is followed only where the
// kernel's guard would follow it: the link belongs to the user or to the
// directory's owner.
TEST_F(SavegameTest, LinkInASharedStickyDirectoryIsFollowedOnlyWhereTheKernelWould) {
    const User user = unprivilegedUser();
    if (geteuid() != 0 || user.uid < 0) GTEST_SKIP() << "only root can plant a link owned by another user";
    // The number needs no account behind it, as lchown takes any uid, but it must differ from both
    // the user and root.
    constexpr uid_t kStranger = 4242;
    ASSERT_NE(static_cast<uid_t>(user.uid), kStranger);
    openToOthers(dir);
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", static_cast<fs::perms>(01777));
    fs::create_directory(dir / "victims");
    // Anyone may write here, and the victim gets mode 0666, so neither permission stops the save;
    // what decides is who owns the link.
    fs::permissions(dir / "victims", static_cast<fs::perms>(0777));
    struct Case {
        const char* what;
        uid_t linkOwner;
        bool followed;
    };
    for (const Case& c :
         {Case{"the user's own link", static_cast<uid_t>(user.uid), true},
          Case{"the directory owner's link", 0, true}, Case{"a stranger's link", kStranger, false}}) {
        SCOPED_TRACE(c.what);
        const fs::path victim = dir / "victims/file";
        const fs::path link = dir / "shared/x";
        writeBytes(victim, "precious");
        fs::permissions(victim, static_cast<fs::perms>(0666));
        fs::remove(link);
        fs::create_symlink(victim, link);
        // lchown changes the link itself, where chown would change the victim behind it.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        memory_console::reset();
        const int beeps = runAs(user, [&] {
            save(link, "planted");
            return memory_console::errorBeepCount();
        });
        EXPECT_EQ(beeps, c.followed ? 0 : 2);
        EXPECT_EQ(readBytes(victim), c.followed ? "; planted\r\n\r\n" : "precious");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// What stands at the name may change while the comment is typed: the save then
// replaces nothing it did not check and leaves no temporary file.
TEST_F(SavegameTest, TargetChangedSinceTheCheckIsNotReplaced) {
    enum class Change { kFile, kLink, kRemove };
    struct Case {
        const char* what;
        bool existsAtCheck;
        Change change;  // made after the check, right before the save completes
    };
    const fs::path target = dir / "game.sav";
    const fs::path other = dir / "other.txt";
    for (const Case& c :
         {Case{"a file appeared", false, Change::kFile}, Case{"a link appeared", false, Change::kLink},
          Case{"the file disappeared", true, Change::kRemove},
          Case{"the file became a link", true, Change::kLink}}) {
        SCOPED_TRACE(c.what);
        // Empties the directory, since the cases reuse the same two names and the last one may
        // have left a link.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        writeBytes(other, "other");
        if (c.existsAtCheck) writeBytes(target, "checked");
        SaveTarget save;
        // Calls the steps of a save one by one instead of saveGame, so that the change can be made
        // after the data is written and before it takes the name.
        ASSERT_TRUE(checkSaveTarget(target.c_str(), save));
        ASSERT_TRUE(openSaveTarget(save));
        // 9 is the length of the text: 5 characters and two line ends of 2 bytes.
        ASSERT_TRUE(writeSaveTarget(save, "; new\r\n\r\n", 9));
        // Clears the name in every case; a file or link is then put there, and for kRemove it
        // stays empty.
        fs::remove(target);
        if (c.change == Change::kFile) writeBytes(target, "intruder");
        if (c.change == Change::kLink) fs::create_symlink(other, target);
        EXPECT_FALSE(completeSaveTarget(save));
        // completeSaveTarget has refused, so this call follows it, and by the listing below no
        // temporary file is left afterwards.
        abandonSaveTarget(save);
        EXPECT_EQ(readBytes(other), "other");
        if (c.change == Change::kFile) {
            EXPECT_EQ(readBytes(target), "intruder");
        }
        if (c.change == Change::kLink) {
            EXPECT_TRUE(fs::is_symlink(target));
        }
        // With the checked file gone, the save does not create it anew, so other.txt stands alone.
        EXPECT_EQ(listing(), c.change == Change::kRemove ? "other.txt " : "game.sav other.txt ");
    }
}

TEST_F(SavegameTest, SymbolicLinkLoopIsReported) {
    // The links point at each other, so following them has to end with an error instead of going
    // round for ever.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    save(dir / "loop1", "unused");
    expectFileError();
}

// Names that are not a regular file of a size a saved game can have, devices
// and pipes that never end included, and a file whose read fails: each one
// answered at once.
TEST_F(SavegameTest, UnreadableNamesLeaveTheGameAlone) {
    fs::create_directory(dir / "sub");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Opening for both reading and writing does not wait for a partner on Linux. As long as this
    // writer stays, a read of the pipe would wait for data and never see an end.
    const int fifoHeld = open((dir / "fifo").c_str(), O_RDWR);  // a writer that stays
    ASSERT_GE(fifoHeld, 0);
    writeBytes(dir / "huge.sav", "; huge\r\n\r\n");
    // One byte over the limit, behind a proper comment line, so the size alone is the reason for
    // refusing it.
    fs::resize_file(dir / "huge.sav", kMaxSavedGameBytes + 1);
    writeBytes(dir / "notes.txt", "Shopping: 2 eggs, 3 pears\nCall B2 at 5\n");  // no comment line, no entry
    constexpr char kMissing[] = "No such file or directory";
    constexpr char kNotSaved[] = "not a saved game";
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{"", "no file name"},
                 {(dir / "missing.sav").string(), kMissing},
                 {(dir / "sub").string(), kNotSaved},
                 {"/dev/zero", kNotSaved},
                 {"/dev/urandom", kNotSaved},
                 {(dir / "fifo").string(), kNotSaved},
                 {(dir / "huge.sav").string(), kTooLarge},
                 {(dir / "notes.txt").string(), kNotSaved},
                 {"/proc/self/status", kNotSaved},
                 {"/proc/self/mem", "Input/output error"}};
    for (const auto& [path, reason] : cases) {
        // Gives each case a fresh game, so the moves, the level and the update count checked below
        // belong to this load alone.
        resetGame();
        playLine("B2 A4");
        settings.computerLevel[kX] = 3;
        const GameState before = game;
        EXPECT_FALSE(load(path));
        SCOPED_TRACE("path '" + path + "'");
        expectFileError();
        EXPECT_EQ(notice(), reason);
        EXPECT_EQ(recordedLine(), "B2 A4");
        EXPECT_EQ(std::memcmp(before.board, game.board, sizeof game.board), 0);
        EXPECT_EQ(settings.computerLevel[kX], 3);
        // A refused load returns without asking for a redraw of the game, as nothing in it
        // changed.
        EXPECT_EQ(game.displayUpdates, 0);
    }
    close(fifoHeld);
}

}  // namespace
}  // namespace tulka::testing
