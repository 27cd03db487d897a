// The player's settings, which the settings block shows: the game holds the record
// (game/settings.h) and hands it to the display to draw.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tulka {

// The times per move that t cycles through, in seconds; 0: off, the level decides.
inline constexpr std::uint8_t kMoveSecondsChoices[] = {0, 1, 2, 5, 10, 30};

// Returns whether the number is one of the times per move t offers.
constexpr bool isMoveSecondsChoice(int seconds) {
    return std::find(std::begin(kMoveSecondsChoices), std::end(kMoveSecondsChoices), seconds) !=
           std::end(kMoveSecondsChoices);
}

// Returns the time per move that t selects after the given one.
constexpr std::uint8_t nextMoveSeconds(std::uint8_t seconds) {
    const auto* at = std::find(std::begin(kMoveSecondsChoices), std::end(kMoveSecondsChoices), seconds);
    return at == std::end(kMoveSecondsChoices) || at + 1 == std::end(kMoveSecondsChoices)
               ? kMoveSecondsChoices[0]
               : at[1];
}

struct Settings {
    std::uint8_t computerLevel[2] = {0, 0};  // the level the computer plays each side at, 0 for the user
    std::uint8_t selectedLevel = 1;          // the level Space hands over
    std::uint8_t selectedVariant = 0;        // the evaluation variant Space hands over
    std::uint16_t beepMillis = 1;
    std::uint8_t bellAfterMoves = 1;  // the tone after a computer move rings (--no-bell clears it)
    std::uint8_t flashMoves = 1;
    std::uint8_t computerVariant[2] = {0, 0};  // the evaluation variant the computer plays each side with
    std::uint8_t showAnalysis = 0;             // a think shows its analysis line
    std::uint8_t partnerPlays[2] = {0, 0};     // a partner on another terminal plays the side
    std::uint8_t selectedSeconds = 0;          // the time per move Space hands over, 0 for the level's depth
    std::uint8_t computerSeconds[2] = {0, 0};  // the time per move the computer plays each side to
};

}  // namespace tulka
