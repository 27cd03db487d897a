/*
 * Makes, shows and reads the join code. All three work on the eight-symbol normal form, so the
 * dash and the typed variants never reach a stored code.
 */
#include "net/join_code.h"

#include <sodium.h>

#include <cstdlib>

namespace tulka {

JoinCode newJoinCode() {
    if (sodium_init() < 0) std::abort();  // no secure source: a guessable code would be worse
    JoinCode code;
    for (char& symbol : code.symbols)
        symbol = kJoinCodeSymbols[randombytes_uniform(static_cast<std::uint32_t>(kJoinCodeSymbols.size()))];
    return code;
}

std::array<char, kJoinCodeLength + 2> groupedJoinCode(const JoinCode& code) {
    std::array<char, kJoinCodeLength + 2> text{};
    // Eight symbols and one dash fill nine places; the tenth stays 0 and ends the text.
    int out = 0;
    for (int i = 0; i < kJoinCodeLength; ++i) {
        if (i == kJoinCodeLength / 2) text[out++] = '-';
        text[out++] = code.symbols[i];
    }
    return text;
}

namespace {

// Returns the symbol a typed character stands for, or 0 when it stands for none.
char symbolTyped(char typed) {
    char c = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    // A letter left out of the alphabet, such as U, ends here as 0.
    return kJoinCodeSymbols.find(c) == std::string_view::npos ? 0 : c;
}

}  // namespace

bool readJoinCode(std::string_view typed, JoinCode& code) {
    JoinCode read;
    int count = 0;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        const char symbol = symbolTyped(c);
        // The count is checked before the store, so a ninth symbol never runs past the array.
        if (symbol == 0 || count == kJoinCodeLength) return false;
        read.symbols[count++] = symbol;
    }
    if (count != kJoinCodeLength) return false;
    code = read;
    return true;
}

}  // namespace tulka
