// The player's settings, which the settings block shows: the game holds the record
// (game/settings.h) and hands it to the display to draw.
#pragma once

#include <cstdint>

namespace tulka {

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
};

}  // namespace tulka
