// What the screen shows of a computer's think: the thinking line, at a bounded rate,
// and with the analysis on, each iteration's move and score; a waiting key stops it.
#pragma once

#include <cstdint>

#include "ai/think.h"

namespace tulka {

class ThinkView final : public ThinkObserver {
  public:
    void thinkStarted(Score staticScore) override;
    void iterationStarted(int depth) override;
    void iterationFinished(int depth, const IterationResult& result) override;
    // Returns whether a key is waiting, without taking it, after redrawing the thinking
    // line if it is due.
    bool stopWanted() override;

  private:
    int depth_ = 0;   // being searched
    int column_ = 1;  // of the analysis line's next entry
    std::uint64_t startMillis_ = 0;
    std::uint64_t drawnMillis_ = 0;  // when the line was last drawn, or the think began
};

// Thinks for the side to move at the level and variant, or for the time per move where
// one is given, as the screen shows it; the move is left in currentFrom/currentTo.
void thinkOnScreen(std::uint8_t level, std::uint8_t variant, std::uint8_t seconds = 0);

// Hands the last think's completed iterations to the wide window's analysis view.
void showThinkInViews(Side side);

}  // namespace tulka
