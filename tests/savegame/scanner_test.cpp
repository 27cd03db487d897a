// The saved-game reader on byte strings: which entries it makes, from the start
// position and from a position where X must pass.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "savegame/scanner.h"
#include "savegame_helpers.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

enum class Start { kNewGame, kXMustPass };

struct ScanCase {
    const char* name;
    Start start;
    std::string bytes;
    const char* expectedLine;
};

// At the start O (A1, E9, I5) may grow to A2, B1, B2 and jump A1-A3; X (A5, E1,
// I9) may grow to A4, B5 and B6. From move 1 on, the entry expected next is
// the only one read.
const ScanCase kCases[] = {
    {"written_file", Start::kNewGame, "; c\r\n\r\n    1    B2    2    A4\r\n    3 A1-A3\r\n", "B2 A4 A1-A3"},
    {"comment_read_as_entry", Start::kNewGame, "; 1 B2 \r\n\r\n    1    B2    2    A4\r\n    3    A2\r\n",
     "B2 A4 A2"},
    {"any_layout", Start::kNewGame, "\n1\t\tB2\n\n\t2  A4 \t 3\tA2\r\n", "B2 A4 A2"},
    {"cr_only", Start::kNewGame, "; x\r\r    1    B2    2    A4\r    3    A2\r", "B2 A4 A2"},
    {"lf_only", Start::kNewGame, "; x\n\n    1    B2    2    A4\n    3    A2\n", "B2 A4 A2"},
    {"leading_zeros", Start::kNewGame, " 01 B2 002 A4 0003 A2 ", "B2 A4 A2"},
    {"many_leading_zeros", Start::kNewGame, " 00000001 B2 ", "B2"},
    {"four_digit_number_not_read", Start::kNewGame, " 1 B2 1002 A4 ", "B2"},
    {"number_at_file_start_not_read", Start::kNewGame, "1 B2 ", ""},
    {"line_end_between_number_and_square", Start::kNewGame, " 1\nB2 ", ""},
    {"line_end_between_row_and_column", Start::kNewGame, " 1 B\n2 ", ""},
    {"lower_case_square_not_read", Start::kNewGame, " 1 b2 2 A4 ", ""},
    {"lower_case_then_upper_case", Start::kNewGame, " 1 b2 1 B2 ", "B2"},
    {"last_entry_without_line_end_not_made", Start::kNewGame, " 1 B2 2 A4", "B2"},
    {"jump", Start::kNewGame, " 1 A1-A3 ", "A1-A3"},
    {"jump_blank_before_dash", Start::kNewGame, " 1 A1 -A3 ", ""},
    {"jump_blank_after_dash", Start::kNewGame, " 1 A1- A3 ", ""},
    {"jump_from_opponent_piece", Start::kNewGame, " 1 A5-A3 ", ""},
    {"jump_not_two_cells", Start::kNewGame, " 1 A1-A4 ", ""},
    {"grow_not_adjacent", Start::kNewGame, " 1 E5 1 B2 ", "B2"},
    {"grow_onto_piece", Start::kNewGame, " 1 A5 1 B2 ", "B2"},
    {"off_board_name", Start::kNewGame, " 1 A9 1 B2 ", "B2"},
    {"column_zero_not_read", Start::kNewGame, " 1 B0 1 B2 ", "B2"},
    {"number_too_high_passed_over", Start::kNewGame, " 2 A4 1 B2 3 A2 ", "B2"},
    {"expected_number_found_later", Start::kNewGame, " 1 B2 2 E5 3 A2 2 A4 3 A2 ", "B2 A4 A2"},
    {"letter_after_number", Start::kNewGame, " 1x B2 1 B2 ", "B2"},
    {"high_byte_is_other", Start::kNewGame, " 1 B2\xB0 1 B2 ", "B2"},
    {"pass_not_legal", Start::kNewGame, " 1    -- 1 B2 2 A4 ", "B2 A4"},
    {"pass_not_legal_stops_the_rest", Start::kNewGame, " 1 B2 2 -- 3 A2 ", "B2"},
    {"pass_legal", Start::kXMustPass, " 1 B2 2 -- 3 A2 ", "B2 -- A2"},
    {"pass_with_blanks_before", Start::kXMustPass, " 1 B2 2\t \t-- 3 A2\n", "B2 -- A2"},
    {"three_dashes_not_a_pass", Start::kXMustPass, " 1 B2 2 --- 3 A2 ", "B2"},
    {"jump_source_without_destination", Start::kXMustPass, " 1 B2 2 --\n3 B2-\n3 A2\n", "B2 -- A2"},
};

class ScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTest, MakesTheLegalExpectedEntries) {
    const ScanCase& c = GetParam();
    resetGame();
    if (c.start == Start::kXMustPass) setUpForcedPass();
    replaySavedGame(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(recordedLine(), c.expectedLine);
    EXPECT_TRUE(countersMatchBoard());
}

// Names a case by its name in test listings, not by its bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Entries, ScannerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers of three digits are read, so games past entry 249 load whole; the
// game ends at the 999 moves the history holds.
TEST(ScannerNumbers, ReadsThreeDigitNumbersUpToTheLongestGame) {
    resetGame();
    const std::string file = shuttleFile(300, "long");
    replaySavedGame(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    EXPECT_EQ(game.moveNumber, 300);

    resetGame();
    const std::string longest = shuttleFile(1001, "long");
    replaySavedGame(reinterpret_cast<const std::uint8_t*>(longest.data()), longest.size());
    EXPECT_EQ(game.moveNumber, kMaxGameMoves);
    EXPECT_EQ(game.historyTo[kMaxGameMoves], 0);
    EXPECT_TRUE(countersMatchBoard());
}

// Loading starts from the position before move 1, whatever the game held.
TEST(ScannerReplay, TakesTheGameBack) {
    resetGame();
    playLine("A2 A4 B2");
    const std::string file = " 1 B1 ";
    replaySavedGame(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    EXPECT_EQ(recordedLine(), "B1");
    EXPECT_EQ(game.moveNumber, 1);
    EXPECT_EQ(game.sideToMove, kX);
    EXPECT_TRUE(countersMatchBoard());
}

}  // namespace
}  // namespace tulka::testing
