// The root of the game's search and its helper threads: the root's moves after the first
// are shared out between the threads, each searching on its own copy of the position.
#include "ai/fast_search.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/move_ordering.h"
#include "ai/table_node.h"
#include "ai/transposition_table.h"
#include "ai/trial_move.h"
#include "engine/move_generation.h"

namespace tulka {

std::uint64_t fastSearchNodes = 0;

namespace fast {

constinit thread_local SearchThread self{};
std::atomic<bool> stopRequested{false};

namespace {

PositionKey flagKey = 0;
int threadCount = 0;
std::vector<std::thread> helpers;
std::atomic<std::uint64_t> helperNodes{0};
GameState snapshot;

// Returns the root's moves in the reference order: the stored move when it is legal here,
// then by destination the grow before the jumps in ring order, without the stored move twice.
int rootMoves(Move* list, Move stored) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    int count = 0;
    if (g.board[stored.to] == kEmpty &&
        (stored.from == kNoSquare ? (g.adjacentMask[s] & kCellBit[stored.to]) != 0
                                  : g.board[stored.from] == pieceOf(s)))
        list[count++] = stored;
    forEachMove(s, [&](Square from, Square to) {
        if (!(Move{from, to} == stored)) list[count++] = {from, to};
        return false;
    });
    return count;
}

// The root's moves after the first at one iteration, shared out between the main thread and
// the helpers. The best so far is the highest exact value, the earliest move on a tie.
struct RootShare {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::uint64_t job = 0;
    bool quit = false;
    int busy = 0;
    int depth = 0;
    int ply = 0;
    PositionKey key = 0;
    int count = 0;
    Move list[kMaxMoves];
    std::atomic<int> next{0};
    int best = 0;
    int bestIndex = 0;
};
RootShare share;

// Searches root moves taken from the share until none is left: a null window tells whether
// a move beats the best so far, and only one that does is searched again for its value.
void searchSharedMoves() {
    GameState& g = game;
    const int d = share.depth;
    for (int i = share.next++; i < share.count; i = share.next++) {
        int alpha;
        {
            std::lock_guard lock(share.mutex);
            alpha = i < share.bestIndex ? share.best - 1 : share.best;
        }
        g.currentFrom = share.list[i].from;
        g.currentTo = share.list[i].to;
        const PositionKey childKey = keyAfterMove(share.key);
        int v;
        {
            const TrialMove trial;
            v = valueAfterMove(d, alpha, alpha + 1, childKey, share.ply);
            if (v > alpha) v = valueAfterMove(d, alpha, kInfinity, childKey, share.ply);
        }
        if (stopping()) return;
        if (v <= alpha) continue;
        std::lock_guard lock(share.mutex);
        if (v > share.best || (v == share.best && i < share.bestIndex)) {
            share.best = v;
            share.bestIndex = i;
        }
    }
}

// Returns the best value of a node of depth d after its first move, valued at first, the
// other moves being shared out with the helpers; bestIndex is that of the first move of it.
int shareMoves(int d, PositionKey key, int ply, const Move* list, int count, int first, int& bestIndex) {
    {
        std::lock_guard lock(share.mutex);
        snapshot = game;
        share.depth = d;
        share.ply = ply;
        share.key = key;
        share.count = count;
        std::copy(list, list + count, share.list);
        share.next = 1;
        share.best = first;
        share.bestIndex = 0;
        share.busy = static_cast<int>(helpers.size());
        ++share.job;
    }
    share.wake.notify_all();
    searchSharedMoves();
    std::unique_lock lock(share.mutex);
    share.idle.wait(lock, [] { return share.busy == 0; });
    bestIndex = share.bestIndex;
    return share.best;
}

// Returns the value of the root's first move, made on the masks, at depth d: the replies
// after the first are shared out with the helpers, which would otherwise wait for it.
int firstMoveValue(int d, PositionKey childKey) {
    GameState& g = game;
    if (helpers.empty() || d < 4 || g.moveCount[g.sideToMove ^ 1] == 0)
        return valueAfterMove(d, -kInfinity, kInfinity, childKey, 0);
    g.sideToMove ^= 1;
    ++g.moveNumber;
    const TableEntry stored = probeTable(childKey, static_cast<std::uint8_t>(d - 1));
    OrderedMove ordered[kMaxMoves];
    const int count = orderMoves(ordered, {stored.from, stored.to});
    std::stable_sort(ordered, ordered + count, ranksHigher);
    Move list[kMaxMoves];
    for (int i = 0; i < count; ++i) list[i] = ordered[i].move;
    g.currentFrom = list[0].from;
    g.currentTo = list[0].to;
    const PositionKey replyKey = keyAfterMove(childKey);
    int best;
    {
        const TrialMove trial;
        best = valueAfterMove(d - 1, -kInfinity, kInfinity, replyKey, 1);
    }
    int bestIndex = 0;
    if (count > 1 && !stopping()) best = shareMoves(d - 1, childKey, 1, list, count, best, bestIndex);
    --g.moveNumber;
    g.sideToMove ^= 1;
    return -best;
}

// Returns the root's value at depth d, the first move of the highest exact value being
// left in currentFrom/currentTo. With helpers, the moves after the first are shared out.
int rootNode(int d, Move stored) {
    GameState& g = game;
    const PositionKey key = positionKey() ^ flagKey;
    if (g.moveCount[g.sideToMove] == 0) {
        // The pass is the first and only move: its replies are shared out with the helpers.
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        ++self.nodes;
        const int v = firstMoveValue(d, keyAfterMove(key));
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        return v;
    }
    Move list[kMaxMoves];
    const int count = rootMoves(list, stored);
    int best = -kInfinity;
    Move bestMove{kNoSquare, kNoSquare};
    for (int i = 0; i < count; ++i) {
        g.currentFrom = list[i].from;
        g.currentTo = list[i].to;
        const PositionKey childKey = keyAfterMove(key);
        int v;
        {
            const TrialMove trial;
            v = i == 0 ? firstMoveValue(d, childKey) : valueAfterMove(d, best, best + 1, childKey, 0);
            if (i > 0 && v > best) v = valueAfterMove(d, best, kInfinity, childKey, 0);
        }
        if (stopping()) break;
        if (i == 0 || v > best) {
            best = v;
            bestMove = list[i];
        }
        if (i == 0 && !helpers.empty() && count > 1) {
            int bestIndex;
            best = shareMoves(d, key, 0, list, count, best, bestIndex);
            bestMove = list[bestIndex];
            break;
        }
    }
    g.currentFrom = bestMove.from;
    g.currentTo = bestMove.to;
    return best;
}

// Runs a helper thread: past the job seen, it waits for the root moves of each iteration to be shared out and
// searches its part of them on its own copy of the position.
void runHelper(std::uint64_t seen) {
    self.pollsConsole = false;
    for (;;) {
        {
            std::unique_lock lock(share.mutex);
            share.wake.wait(lock, [&] { return share.quit || share.job != seen; });
            if (share.quit) return;
            seen = share.job;
            game = snapshot;
        }
        self.nodes = 0;
        searchSharedMoves();
        helperNodes += self.nodes;
        {
            std::lock_guard lock(share.mutex);
            --share.busy;
        }
        share.idle.notify_all();
    }
}

}  // namespace

}  // namespace fast

using namespace fast;

void setSearchThreads(int threads) { threadCount = std::max(threads, 1); }

int searchThreads() {
    // Unless told otherwise, the cores the machine has, at most four: more pay little.
    if (threadCount == 0)
        threadCount = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return threadCount;
}

void beginFastThink() {
    const GameState& g = game;
    flagKey = (g.phaseFlag ? kPhaseKey : 0) ^ (g.variantFlag ? kVariantKey : 0);
    stopRequested.store(false);
    self.nodes = 0;
    self.pollsConsole = true;
    self.pollCountdown = kNodesPerPoll;
    transpositionTableBytes();
    const int count = searchThreads() - 1;
    helperNodes = 0;
    share.quit = false;
    for (int i = 0; i < count; ++i) helpers.emplace_back(runHelper, share.job);
}

void endFastThink() {
    stopRequested.store(true);
    {
        std::lock_guard lock(share.mutex);
        share.quit = true;
    }
    share.wake.notify_all();
    for (std::thread& helper : helpers) helper.join();
    helpers.clear();
    fastSearchNodes = self.nodes + helperNodes;
}

Score fastRootSearch() {
    GameState& g = game;
    const std::uint8_t d = g.remainingDepth;
    const int v = rootNode(d, {g.bestFrom[d], g.bestTo[d]});
    g.bestFrom[d] = g.pvFrom[d][d] = g.currentFrom;
    g.bestTo[d] = g.pvTo[d][d] = g.currentTo;
    fastSearchNodes = self.nodes + helperNodes;
    return toScore(v);
}

}  // namespace tulka
