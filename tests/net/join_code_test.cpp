/*
 * Checks that a join code survives the trip from symbols to the grouped text a player sees and
 * back, and that typed variants come down to one normal form. Random codes serve the round trip,
 * while a fixed table drives the accepted and refused spellings.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/join_code.h"

namespace tulka::testing {
namespace {

TEST(JoinCodeTest, NewCodesUseTheSymbolsAndDiffer) {
    const JoinCode first = newJoinCode();
    const JoinCode second = newJoinCode();
    for (char symbol : first.symbols)
        EXPECT_NE(kJoinCodeSymbols.find(symbol), std::string_view::npos) << symbol;
    EXPECT_NE(first, second);  // alike once in 2^40
}

TEST(JoinCodeTest, GroupedFormReadsBack) {
    const JoinCode code = newJoinCode();
    const std::string shown = groupedJoinCode(code).data();
    // Eight symbols and one hyphen after the fourth make 9 characters, which also keeps the index
    // below in range.
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[4], '-');
    JoinCode read;
    ASSERT_TRUE(readJoinCode(shown, read));
    EXPECT_EQ(read, code);
}

TEST(JoinCodeTest, ReadsTypedCodes) {
    struct Case {
        const char* typed;
        const char* normal;  // 0 when refused
    };
    const Case cases[] = {
        {"K7QD-M3XA", "K7QDM3XA"}, {"k7qd m3xa", "K7QDM3XA"},
        {"k7qdm3xa", "K7QDM3XA"},  {"oOiI-lL00", "00111100"},  // read as the symbols they look like
        {"K7QD-M3X", nullptr},     {"K7QD-M3XAB", nullptr},
        {"K7QD-M3XU", nullptr},  // U is no symbol
        {"K7QD_M3XA", nullptr},    {"", nullptr},
    };
    for (const Case& c : cases) {
        JoinCode code;
        const bool read = readJoinCode(c.typed, code);
        EXPECT_EQ(read, c.normal != nullptr) << c.typed;
        // Both must hold before comparing: a refused entry has a null normal form, which
        // std::string must not be given.
        if (read && c.normal) {
            EXPECT_EQ(std::string(code.symbols.data(), 8), c.normal) << c.typed;
        }
    }
}

}  // namespace
}  // namespace tulka::testing
