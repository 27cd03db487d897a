// The root of the game's search and its helper threads: the root's moves after the first
// are shared out between the threads, each searching on its own copy of the position, and
// a thread left without a root move joins the replies of one still being searched. While a
// root move's value is proved after its null window failed high, no other is tested: they
// would be tested against the bar it is about to raise.
#include "ai/fast_search.h"
#include "ai/search_record.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "ai/masks_only_move.h"
#include "ai/move_ordering.h"
#include "ai/table_node.h"
#include "ai/think_limits.h"
#include "ai/transposition_table.h"
#include "engine/child_step.h"
#include "engine/move_generation.h"

namespace tulka {

namespace fast {

constinit thread_local SearchThread self{};

namespace {

// The most threads a think runs, the bits of a split point's members.
constexpr int kMaxThreads = kMaxHelpers + 1;
static_assert(kMaxThreads <= 64);
// How often the thread that runs think checks the limits while it waits for others.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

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

// The moves of a node one or two plies below the root, shared out once the first of them has
// not cut off: the thread that searches the node owns them, idle threads join in. Guarded
// by the share's mutex.
struct SplitPoint {
    MaskState masks;  // the position of the node
    int ply = 0;
    int depth = 0;  // of the node
    PositionKey key = 0;
    int count = 0;
    Move list[kMaxMoves];
    int next = 0;
    int alpha = 0, beta = 0;
    int best = 0;
    Move bestMove{};
    std::uint64_t members = 0;  // the threads in it, the owner too, one bit each
    bool open = false;
    bool cutoff = false;
};

// The root's moves of one iteration, shared out between the threads once the first has its
// value. The best so far is the highest exact value, the earliest move on a tie; the lead is
// the highest value some move is known to reach, exact or a null window's fail-high, which
// the other moves must beat.
struct RootShare {
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t job = 0;
    bool stopped = false;  // the think is over or a key is waiting
    int inJob = 0;         // helpers working on the job
    int depth = 0;
    PositionKey key = 0;
    int count = 0;
    Move list[kMaxMoves];
    int next = 0;
    int searching = 0;   // threads searching a root move
    int proving = 0;     // threads proving the value of a root move that leads by a bound
    int retryCount = 0;  // root moves whose test was given up, to be tested again
    int retry[kMaxMoves];
    int testing[kMaxThreads];        // the root move each thread tests at a null window, or -1
    bool givenUp[kMaxThreads] = {};  // the thread must give up its test
    int best = 0;
    int bestIndex = 0;
    int lead = 0;
    int leadIndex = 0;
    std::atomic<bool>* threadStop[kMaxThreads] = {};
    std::uint64_t jobDone[kMaxThreads] = {};  // the last job each helper is through with
    SplitPoint splits[kMaxThreads];           // one for each thread, the owner
};

// The helper threads and what they share with the thread that thinks. Helpers are
// started the first time a think wants them and parked between thinks; one that cannot
// be started leaves the think with those it has.
struct SearchThreads {
    int wanted = 0;                // threads a think uses, the calling one too; 0 until set or asked
    int active = 0;                // helpers taking part in the think under way
    int startLimit = kMaxHelpers;  // helpers that may be started, lowered by tests
    PositionKey flagKey = 0;
    std::atomic<std::uint64_t> helperNodes{0};
    GameState snapshot;  // the position of the iteration's root, for the helpers
    SearchRecord recordSnapshot;
    RootShare share;
    std::vector<std::thread> helpers;
};

// Holds the search threads for the whole run: never destroyed, so the parked helpers
// never outlive what they wait on, and the process ends without joining them.
union ProcessLong {
    SearchThreads value;
    ProcessLong() : value() {}
    ~ProcessLong() {}
};
ProcessLong processLong;
SearchThreads& pool = processLong.value;
RootShare& share = pool.share;

std::uint64_t bitOf(int index) { return std::uint64_t{1} << index; }

}  // namespace

void requestStop() {
    {
        std::lock_guard lock(share.mutex);
        share.stopped = true;
        for (std::atomic<bool>* flag : share.threadStop)
            if (flag != nullptr) flag->store(true);
    }
    share.wake.notify_all();
}

void stopAtLimit() {
    if (thinkLimitReached(self.nodes + pool.helperNodes.load(std::memory_order_relaxed))) requestStop();
}

namespace {

// Waits on the share until done() holds; the main thread checks the limits meanwhile.
template <class Done>
void waitUntil(std::unique_lock<std::mutex>& lock, Done done) {
    while (!done()) {
        if (!self.checksLimits) {
            share.wake.wait(lock);
            continue;
        }
        share.wake.wait_for(lock, kPollInterval);
        if (done() || share.stopped) continue;
        lock.unlock();
        stopAtLimit();
        lock.lock();
    }
}

// Takes the thread out of the split point, its stop flag back to the think's or to the
// giving up of its root move's test. Under the mutex.
void leaveSplit(SplitPoint& sp) {
    sp.members &= ~bitOf(self.index);
    self.stopRequested.store(share.stopped || share.givenUp[self.index]);
    share.wake.notify_all();
}

// What a fail-high of a move shared between threads comes to: the move leads, or another
// move already reaches more and it is tried again at alpha.
struct Lead {
    bool leads;
    int alpha;
};

// The value of a move shared between threads, exact when above alpha.
struct SharedValue {
    int value;
    int alpha;
};

// Returns the value of the move at a node whose other moves other threads search
// meanwhile: a null window at alpha tells whether it beats alpha; a fail-high is published at
// once as a bound the others must beat (publish(bound)), and is tried again at the higher
// alpha another move reaches, so that only a move that leads is searched in the full window,
// from just below its bound. valueOf(alpha, beta, childKey) values the move made.
template <class Publish, class ValueOf>
SharedValue sharedMoveValue(Move move, int d, int alpha, int beta, PositionKey key, Publish publish,
                            ValueOf valueOf) {
    const TrialMove trial(move, d, key);
    const PositionKey childKey = trial.childKey();
    int v = valueOf(alpha, alpha + 1, childKey);
    while (v > alpha && v < beta && !stopping()) {
        const Lead lead = publish(v);
        if (!lead.leads) {
            alpha = lead.alpha;
            v = valueOf(alpha, alpha + 1, childKey);
            continue;
        }
        alpha = v - 1;
        v = valueOf(alpha, beta, childKey);
        break;
    }
    return {v, alpha};
}

// Searches moves taken from the split point until none is left or one cuts off, on the
// position of the split point's node.
void searchSplitMoves(SplitPoint& sp) {
    const int d = sp.depth;
    // A reply that reaches more than alpha raises it: the node's value is at least that.
    auto publish = [&](int bound) {
        std::lock_guard lock(share.mutex);
        if (bound <= sp.alpha) return Lead{false, sp.alpha};
        sp.alpha = bound;
        return Lead{true, bound};
    };
    auto valueOf = [&](int a, int b, PositionKey childKey) {
        return valueAfterMove(d, a, b, childKey, sp.ply);
    };
    for (;;) {
        int i, alpha;
        {
            std::lock_guard lock(share.mutex);
            if (sp.cutoff || sp.next == sp.count) return;
            i = sp.next++;
            alpha = sp.alpha;
        }
        const int v = sharedMoveValue(sp.list[i], d, alpha, sp.beta, sp.key, publish, valueOf).value;
        if (stopping()) return;
        std::lock_guard lock(share.mutex);
        if (v <= sp.best) continue;
        sp.best = v;
        sp.bestMove = sp.list[i];
        sp.alpha = std::max(sp.alpha, v);
        if (sp.alpha < sp.beta) continue;
        sp.cutoff = true;
        for (int t = 0; t < kMaxThreads; ++t)
            if (t != self.index && (sp.members & bitOf(t)) != 0) share.threadStop[t]->store(true);
        return;
    }
}

int valueSharingMoves(int d, int alpha, int beta, PositionKey childKey, int ply);

// Returns the value of a node of depth d at the ply, one or two below the root (fail-soft),
// as searchNode would: its first move is searched alone, the others shared out with idle
// threads. One ply below the root, the node its first move leaves shares out its moves too.
int splitNode(int d, int alpha, int beta, PositionKey key, int ply) {
    if (mustStop()) return 0;
    const TableEntry stored = probeTable(key, static_cast<std::uint8_t>(d));
    if (stored.bound == Bound::exact) return stored.value;
    if (stored.bound == Bound::lower && stored.value >= beta) return stored.value;
    if (stored.bound == Bound::upper && stored.value <= alpha) return stored.value;
    OrderedMove ordered[kMaxMoves];
    const int count = orderMoves(ordered, {stored.from, stored.to});
    // In the table node's order, put in place at once: the moves are shared out.
    for (int i = 0; i <= std::min(count - 1, kPickedMoves); ++i) placeNextMove(ordered, i, count);
    int best;
    {
        const TrialMove trial(ordered[0].move, d, key);
        best = ply == 1 ? valueSharingMoves(d, alpha, beta, trial.childKey(), ply)
                        : valueAfterMove(d, alpha, beta, trial.childKey(), ply);
    }
    Move bestMove = ordered[0].move;
    if (stopping()) return 0;
    if (best < beta && count > 1) {
        SplitPoint& sp = share.splits[self.index];
        {
            std::lock_guard lock(share.mutex);
            // Each thread has one split point: safe because only the thread that owns it
            // splits (joiners search the replies without splitting), never twice at once.
            assert(!self.joining && !sp.open && sp.members == 0);
            sp.masks = maskState();
            sp.ply = ply;
            sp.depth = d;
            sp.key = key;
            sp.count = count - 1;
            for (int i = 1; i < count; ++i) sp.list[i - 1] = ordered[i].move;
            sp.next = 0;
            sp.alpha = std::max(alpha, best);
            sp.beta = beta;
            sp.best = best;
            sp.bestMove = bestMove;
            sp.members = bitOf(self.index);
            sp.cutoff = false;
            sp.open = true;
        }
        share.wake.notify_all();
        searchSplitMoves(sp);
        std::unique_lock lock(share.mutex);
        sp.open = false;
        waitUntil(lock, [&] { return sp.members == bitOf(self.index); });
        best = sp.best;
        bestMove = sp.bestMove;
        leaveSplit(sp);
    }
    if (stopping()) return 0;
    if (best >= beta) noteTableCutoff(bestMove, d);
    const Bound bound = best <= alpha ? Bound::upper : best >= beta ? Bound::lower : Bound::exact;
    storeTable(key, tableEntry(bound, d, best, bestMove));
    return best;
}

// Returns the value of the move just made at a node of depth d at the ply; with helpers,
// the moves of the node it leaves are shared out once the first has not cut off.
int valueSharingMoves(int d, int alpha, int beta, PositionKey childKey, int ply) {
    GameState& g = game;
    if (pool.active == 0 || d < 4 || g.moveCount[g.sideToMove ^ 1] == 0)
        return valueAfterMove(d, alpha, beta, childKey, ply);
    return valueFromChild([&] { return splitNode(d - 1, -beta, -alpha, childKey, ply + 1); });
}

// Returns a split point with moves left that an idle thread can join, if any. Under the mutex.
SplitPoint* openSplit() {
    for (SplitPoint& sp : share.splits)
        if (sp.open && !sp.cutoff && sp.next < sp.count) return &sp;
    return nullptr;
}

// Makes the threads that test root moves at a null window give up, with the threads that
// help them, once a move leads by a fail-high: their bar is about to rise, and where their
// values lie between the two bars, proving their own fail-high costs far more than a test at
// the raised bar. Their moves are tested again once the leader's value is proved. Under the
// mutex.
void giveUpTests() {
    for (int t = 0; t < kMaxThreads; ++t) {
        if (share.threadStop[t] == nullptr || share.testing[t] < 0) continue;
        share.givenUp[t] = true;
        share.testing[t] = -1;
        share.splits[t].cutoff = true;  // none joins it any more
        for (int member = 0; member < kMaxThreads; ++member)
            if ((share.splits[t].members & bitOf(member)) != 0 || member == t)
                share.threadStop[member]->store(true);
    }
}

// Searches the root move of the index against the best so far and keeps it if it beats it.
void searchRootMove(int i) {
    const int d = share.depth;
    // Returns whether the move leads with the value or bound: a move before the leader
    // leads on a tie, one after it must beat it.
    auto leads = [i](int v) { return v > share.lead || (v == share.lead && i < share.leadIndex); };
    bool proved = false;
    auto publish = [&](int bound) {
        std::lock_guard lock(share.mutex);
        if (share.givenUp[self.index]) return Lead{false, kInfinity - 1};
        if (!leads(bound)) return Lead{false, share.lead - (i < share.leadIndex)};
        share.lead = bound;
        share.leadIndex = i;
        proved = true;
        ++share.proving;
        share.testing[self.index] = -1;
        giveUpTests();
        return Lead{true, bound};
    };
    auto valueOf = [d](int a, int b, PositionKey childKey) {
        return valueSharingMoves(d, a, b, childKey, 0);
    };
    int alpha;
    {
        std::lock_guard lock(share.mutex);
        alpha = share.lead - (i < share.leadIndex);
        share.testing[self.index] = i;
    }
    const SharedValue found =
        sharedMoveValue(share.list[i], d, alpha, kInfinity, share.key, publish, valueOf);
    std::lock_guard lock(share.mutex);
    share.testing[self.index] = -1;
    if (proved) --share.proving;
    if (share.givenUp[self.index]) {
        share.givenUp[self.index] = false;
        share.retry[share.retryCount++] = i;
        self.stopRequested.store(share.stopped);
        return;
    }
    if (stopping() || found.value <= found.alpha) return;
    if (leads(found.value)) {
        share.lead = found.value;
        share.leadIndex = i;
    }
    if (found.value > share.best || (found.value == share.best && i < share.bestIndex)) {
        share.best = found.value;
        share.bestIndex = i;
    }
}

// Joins the split point: takes its moves on the position it holds, then goes back to the root.
void joinSplit(SplitPoint& sp) {
    GameState& g = game;
    const MaskState root = maskState();
    setMaskState(sp.masks);
    g.sideToMove ^= sp.ply & 1;
    g.moveNumber += sp.ply;
    self.joining = true;
    searchSplitMoves(sp);
    self.joining = false;
    g.moveNumber -= sp.ply;
    g.sideToMove ^= sp.ply & 1;
    setMaskState(root);
}

// Returns whether a thread may take the next root move: while a leader's value is being
// proved, the others would be tested against a bar it is about to raise, and where their
// values lie between the two, proving their fail-high costs far more than a test at the
// raised bar; threads help the proof instead. Under the mutex.
bool rootMoveTakeable() { return (share.next < share.count || share.retryCount > 0) && share.proving == 0; }

// Takes work until the iteration's root moves are all searched: a root move while any is
// left, else the replies of a split point.
void shareWork() {
    std::unique_lock lock(share.mutex);
    for (;;) {
        if (share.stopped) return;
        if (rootMoveTakeable()) {
            const int i = share.retryCount > 0 ? share.retry[--share.retryCount] : share.next++;
            ++share.searching;
            lock.unlock();
            searchRootMove(i);
            lock.lock();
            --share.searching;
            share.wake.notify_all();  // a proof may be over too
            continue;
        }
        if (SplitPoint* sp = openSplit()) {
            sp->members |= bitOf(self.index);
            lock.unlock();
            joinSplit(*sp);
            lock.lock();
            leaveSplit(*sp);
            continue;
        }
        if (share.searching == 0) return;
        waitUntil(lock, [] {
            return share.stopped || rootMoveTakeable() || share.searching == 0 || openSplit() != nullptr;
        });
    }
}

// Returns the root's value at depth d, the first move of the highest exact value being
// left in currentFrom/currentTo. With helpers, the moves after the first are shared out.
int rootNode(int d, Move stored) {
    GameState& g = game;
    const PositionKey key = positionKey() ^ pool.flagKey;
    Move list[kMaxMoves];
    int count = 1;
    if (g.moveCount[g.sideToMove] == 0)
        list[0] = {kNoSquare, kPassSquare};  // the first and only move
    else
        count = rootMoves(list, stored);
    int best = -kInfinity;
    Move bestMove = list[0];
    if (pool.active != 0) {
        std::lock_guard lock(share.mutex);
        pool.snapshot = game;
        pool.recordSnapshot = searchRecord;
        share.depth = d;
        share.key = key;
        share.count = count;
        std::copy(list, list + count, share.list);
        share.next = count;  // none until the first has its value
        share.searching = 1;
        share.proving = 0;
        share.retryCount = 0;
        for (int t = 0; t < kMaxThreads; ++t) {
            share.testing[t] = -1;
            share.givenUp[t] = false;
        }
        ++share.job;
    }
    share.wake.notify_all();
    for (int i = 0; i < count; ++i) {
        int v;
        {
            const TrialMove trial(list[i], d, key);
            const PositionKey childKey = trial.childKey();
            v = i == 0 ? valueSharingMoves(d, -kInfinity, kInfinity, childKey, 0)
                       : valueAfterMove(d, best, best + 1, childKey, 0);
            if (i > 0 && v > best) v = valueAfterMove(d, best, kInfinity, childKey, 0);
        }
        if (stopping()) break;
        if (i == 0 || v > best) {
            best = v;
            bestMove = list[i];
        }
        if (pool.active == 0) continue;
        {
            std::lock_guard lock(share.mutex);
            share.best = share.lead = best;
            share.bestIndex = share.leadIndex = 0;
            share.next = 1;
            --share.searching;
        }
        share.wake.notify_all();
        shareWork();
        std::unique_lock lock(share.mutex);
        waitUntil(lock, [] { return share.stopped || share.inJob == 0; });
        best = share.best;
        bestMove = list[share.bestIndex];
        break;
    }
    g.currentFrom = bestMove.from;
    g.currentTo = bestMove.to;
    return best;
}

// Runs a helper thread: past the job seen, it waits for each iteration's work to be shared
// out and, while it takes part in the think, takes part of it on its own copy of the position.
void runHelper(int index, std::uint64_t seen) {
    self.checksLimits = false;
    self.index = index;
    {
        std::lock_guard lock(share.mutex);
        share.threadStop[index] = &self.stopRequested;
        self.stopRequested.store(share.stopped);
    }
    for (;;) {
        {
            std::unique_lock lock(share.mutex);
            share.wake.wait(lock, [&] { return share.job != seen; });
            seen = share.job;
            if (index > pool.active) {
                share.jobDone[index] = seen;
                continue;
            }
            game = pool.snapshot;
            searchRecord = pool.recordSnapshot;
            ++share.inJob;
        }
        self.nodes = 0;
        shareWork();
        pool.helperNodes += self.nodes;
        {
            std::lock_guard lock(share.mutex);
            --share.inJob;
            share.jobDone[index] = seen;
        }
        share.wake.notify_all();
    }
}

// Starts helpers until there are as many as wanted or one cannot be started.
void startHelpers(int wanted) {
    try {
        pool.helpers.reserve(kMaxThreads);
        while (static_cast<int>(pool.helpers.size()) < wanted) {
            const int index = static_cast<int>(pool.helpers.size()) + 1;
            if (index > pool.startLimit)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            std::uint64_t job;
            {
                std::lock_guard lock(share.mutex);
                job = share.job;
                share.jobDone[index] = job;
            }
            pool.helpers.emplace_back(runHelper, index, job);
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

}  // namespace fast

using namespace fast;

void setSearchThreads(int threads) { pool.wanted = std::clamp(threads, 1, kMaxThreads); }

int searchThreads() {
    // Unless told otherwise, the cores the machine has, at most four: more pay little.
    if (pool.wanted == 0)
        pool.wanted = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return pool.wanted;
}

int startedHelpers() { return static_cast<int>(pool.helpers.size()); }

void limitHelperStarts(int helpers) { pool.startLimit = std::clamp(helpers, 0, kMaxHelpers); }

void beginFastThink() {
    pool.flagKey = (searchRecord.phaseFlag ? kPhaseKey : 0) ^ (searchRecord.variantFlag ? kVariantKey : 0);
    self.nodes = 0;
    self.index = 0;
    self.checksLimits = true;
    self.pollCountdown = kNodesPerPoll;
    transpositionTableBytes();
    const int wantedHelpers = searchThreads() - 1;
    startHelpers(wantedHelpers);
    pool.helperNodes = 0;
    std::lock_guard lock(share.mutex);
    pool.active = std::min(wantedHelpers, startedHelpers());
    share.stopped = false;
    share.threadStop[0] = &self.stopRequested;
    for (std::atomic<bool>* flag : share.threadStop)
        if (flag != nullptr) flag->store(false);
}

void endFastThink() {
    requestStop();
    {
        // Every helper of the think is through with its last job before the next think
        // changes what they share.
        std::unique_lock lock(share.mutex);
        share.wake.wait(lock, [] {
            if (share.inJob != 0) return false;
            for (int index = 1; index <= pool.active; ++index)
                if (share.jobDone[index] != share.job) return false;
            return true;
        });
    }
    searchRecord.searchNodes = self.nodes + pool.helperNodes;
}

Score fastRootSearch() {
    GameState& g = game;
    const std::uint8_t d = searchRecord.remainingDepth;
    const int v = rootNode(d, {searchRecord.bestFrom[d], searchRecord.bestTo[d]});
    searchRecord.bestFrom[d] = searchRecord.pvFrom[d][d] = g.currentFrom;
    searchRecord.bestTo[d] = searchRecord.pvTo[d][d] = g.currentTo;
    searchRecord.searchNodes = self.nodes + pool.helperNodes;
    return toScore(v);
}

}  // namespace tulka
