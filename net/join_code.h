// The join code: eight symbols from a secure random source that the host reads out
// to the partner, shown in two groups of four and typed in any case.
#pragma once

#include <array>
#include <string_view>

namespace tulka {

inline constexpr int kJoinCodeLength = 8;

// Thirty-two symbols without I, L, O and U, so that no two are read alike.
inline constexpr std::string_view kJoinCodeSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
static_assert(kJoinCodeSymbols.size() == 32);

// A code in its normal form: eight symbols of kJoinCodeSymbols, no separator.
struct JoinCode {
    std::array<char, kJoinCodeLength> symbols{};
    bool operator==(const JoinCode&) const = default;
};

// Returns a new code of 40 random bits from the system's secure source.
JoinCode newJoinCode();

// Returns the code as shown and read out: "K7QD-M3XA" and a closing 0.
std::array<char, kJoinCodeLength + 2> groupedJoinCode(const JoinCode& code);

// Returns whether the typed text is a code, and puts it in normal form: letters in
// either case, dashes and spaces ignored, O read as 0 and I or L as 1.
bool readJoinCode(std::string_view typed, JoinCode& code);

}  // namespace tulka
