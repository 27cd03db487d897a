// The line prompt: what it stores, what it refuses and what row 12 shows.
#include "savegame/line_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include <string>
#include <vector>

#include "console/console.h"
#include "display/layout.h"
#include "savegame_helpers.h"

namespace tulka::testing {
namespace {

constexpr char kPrompt[] = "  Enter something";
constexpr std::uint16_t kBackspace = 8;
// Left has a zero low byte like the extended keys that are refused, yet readLine treats it as a
// backspace and does not beep.
constexpr std::uint16_t kLeft = 0x4B00;

std::string typed(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

struct LineCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::uint16_t startLength;
    std::uint16_t result;
    std::string text;  // what textBuffer holds from startLength on, textLength included
    int beeps;
};

// Widens the characters to key values and appends the tail, which can hold values that no char
// can, such as kLeft.
std::vector<std::uint16_t> keysOf(const std::string& text, std::vector<std::uint16_t> tail) {
    std::vector<std::uint16_t> keys(text.begin(), text.end());
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

// In eighty_first_refused the 81st key, 'r', costs one beep and leaves the 80 characters alone;
// one_more_after_backspace shows that erasing makes room again, so 's' takes the last place. The
// nine codes between 'a' and 'b' in extended_keys_refused account for its nine beeps.
const LineCase kCases[] = {
    {"enter_at_once", {13}, 2, 13, "", 0},
    {"plain_text", keysOf("a b.sav", {13}), 0, 13, "a b.sav", 0},
    {"esc_after_typing", keysOf("abc", {27}), 2, 27, "", 0},
    {"backspace_and_left_at_start_are_silent", {kBackspace, kLeft, kBackspace, 13}, 0, 13, "", 0},
    {"backspace_and_left_erase", keysOf("abc", {kBackspace, kLeft, 'x', 13}), 0, 13, "ax", 0},
    {"eighty_characters", keysOf(typed(80, 'q'), {13}), 0, 13, typed(80, 'q'), 0},
    {"eighty_first_refused", keysOf(typed(80, 'q'), {'r', 13}), 0, 13, typed(80, 'q'), 1},
    {"one_more_after_backspace", keysOf(typed(80, 'q'), {'r', kBackspace, 's', 13}), 0, 13,
     typed(79, 'q') + "s", 1},
    {"extended_keys_refused",
     {'a', 0x4D00, 0x4800, 0x5000, 0x4700, 0x4F00, 0x5300, 0x5200, 0x3B00, 0x3C00, 'b', 13},
     0,
     13,
     "ab",
     9},
    {"key_without_code_refused", {'a', 0, 0, 'b', 13}, 0, 13, "ab", 1},
    {"control_characters_stored", {9, 1, 0x7F, 0xE9, 13}, 0, 13, "\t\x01\x7F\xE9", 0},
};

class LineEntryTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEntryTest, StoresWhatWasTyped) {
    const LineCase& c = GetParam();
    resetGame();
    saveState.textLength = c.startLength;
    for (std::uint16_t key : c.keys) memory_console::pushKey(key);
    EXPECT_EQ(readLine(kPrompt), c.result);
    // Enter adds the typed characters to the length, while Esc leaves it where it started:
    // plain_text goes from 0 to 7, esc_after_typing stays at 2 although three characters were
    // typed.
    const std::uint16_t expectedLength =
        static_cast<std::uint16_t>(c.startLength + (c.result == 13 ? c.text.size() : 0));
    EXPECT_EQ(saveState.textLength, expectedLength);
    EXPECT_EQ(std::string(saveState.textBuffer + c.startLength, saveState.textLength - c.startLength),
              c.text);
    EXPECT_EQ(memory_console::errorBeepCount(), c.beeps);
    // An empty queue shows that the prompt read up to the ending key and did not return early.
    EXPECT_EQ(memory_console::keysQueued(), 0u);
}

// Names a case by its name in test listings, not by its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// case must be named that way.
INSTANTIATE_TEST_SUITE_P(Keys, LineEntryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text must have at most 80 characters: a longer one makes the unsigned difference wrap round
// to a huge count.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(LineEntryScreen, PromptStaysUntilTheFirstCharacter) {
    resetGame();
    moveCursor(1, kMessageRow);
    // Fills the whole row first, so that any old character the prompt fails to overwrite shows up
    // in the comparison.
    printFormatted("%s", padded("-0123 analysis line left on row twelve").c_str());
    // The backspace has nothing to erase and must not count as the first character, which would
    // clear the prompt.
    memory_console::pushKeys({kBackspace, 13});
    readLine(kPrompt);
    EXPECT_EQ(memory_console::rowText(kMessageRow), padded(kPrompt));
    EXPECT_EQ(memory_console::cursorColumn(), 1);
    EXPECT_EQ(memory_console::cursorRow(), kMessageRow);
}

// The first character alone clears the prompt; a backspace erases the last one.
TEST(LineEntryScreen, FirstCharacterClearsThePromptAndBackspaceErases) {
    const struct {
        std::vector<KeyValue> keys;
        const char* shown;
    } cases[] = {{{'a', 27}, "a"}, {{'a', 'b', 'c', kBackspace, 27}, "ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        resetGame();
        for (const KeyValue key : c.keys) memory_console::pushKey(key);
        EXPECT_EQ(readLine(kPrompt), 27);
        EXPECT_EQ(memory_console::rowText(kMessageRow), padded(c.shown));
        // The cursor waits one column past the text, counted from 1: after "ab" it stands in
        // column 3.
        EXPECT_EQ(memory_console::cursorColumn(), static_cast<int>(std::strlen(c.shown)) + 1);
    }
}

TEST(LineEntryScreen, FullLineKeepsItsLastCharacter) {
    resetGame();
    // The 80th character differs from the rest, so the row shows whether the refused 'r' overwrote
    // the last column.
    for (int i = 0; i < 80; ++i) memory_console::pushKey(i == 79 ? 'w' : 'q');
    memory_console::pushKeys({'r', 13});
    readLine(kPrompt);
    EXPECT_EQ(memory_console::rowText(kMessageRow), typed(79, 'q') + "w");
}

}  // namespace
}  // namespace tulka::testing
