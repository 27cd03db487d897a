// Whether the searches of one bench --fast line agree: the reference search,
// where it runs, and the game's search with each thread count.
#pragma once

#include <span>

#include "engine/game_state.h"

namespace tulka {

struct BenchResult {
    Square from;
    Square to;
    Score score;
};

// Returns whether every search of the line chose the move and score of the first:
// the reference search's where it ran, else the game's search on one thread.
inline bool benchLineAgrees(std::span<const BenchResult> results) {
    for (const BenchResult& result : results)
        if (result.from != results[0].from || result.to != results[0].to || result.score != results[0].score)
            return false;
    return true;
}

}  // namespace tulka
