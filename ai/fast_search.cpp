// The game's search. Values are kept as score - 0x8000, so negation is plain minus.
#include "ai/fast_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/last_ply_bounds.h"
#include "ai/last_ply_score.h"
#include "ai/think.h"
#include "ai/transposition_table.h"
#include "ai/zobrist.h"
#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/counts_after_move.h"
#include "engine/move_generation.h"

// The hottest nodes are built whole (flattened) and, with g++, also for processors with
// popcount; clang cannot clone a flattened function, so its build is flattened alone.
#if defined(__clang__)
#define TULKA_HOT_NODE gnu::flatten
#else
#define TULKA_HOT_NODE gnu::target_clones("default", "popcnt"), gnu::flatten
#endif

namespace tulka {

std::uint64_t fastSearchNodes = 0;

namespace {

constexpr int kInfinity = 0x8000;
constexpr int kMaxMoves = 256;
// The thread that runs think polls the console once per this many nodes.
constexpr std::uint32_t kNodesPerPoll = 2048;
constexpr int kPickedMoves = 3;

struct Move {
    Square from, to;
    bool operator==(const Move&) const = default;
};

struct OrderedMove {
    Move move;
    std::uint32_t rank;
};

// What each search thread keeps for itself: its node count and its ordering tables.
struct SearchThread {
    std::uint64_t nodes;
    std::uint32_t pollCountdown;
    bool pollsConsole;
    Move killer[kMaxSearchPlies + 1][2];
    // Indexed by side, destination and the source's ring index (12 for a grow).
    std::uint32_t history[2][kBoardCells][13];
};

constinit thread_local SearchThread self{};

std::atomic<bool> stopRequested{false};
bool interrupted = false;
PositionKey flagKey = 0;
int threadCount = 0;
std::vector<std::thread> helpers;
std::atomic<std::uint64_t> helperNodes{0};
GameState snapshot;

// Returns the index of the ring offset from the destination to the source, 12 for a grow.
constexpr std::array<std::uint8_t, 45> kRingIndex = [] {
    std::array<std::uint8_t, 45> index{};
    index.fill(12);
    for (int i = 0; i < 12; ++i) index[22 - kRingOffsets[i]] = static_cast<std::uint8_t>(i);
    return index;
}();

// Returns for each cell index (a mask's bit number) the mask of the given cells around it,
// sparing the square lookup in the loops over a mask's cells.
constexpr std::array<CellMask, 64> byCellIndex(const std::array<CellMask, kBoardCells>& bySquare) {
    std::array<CellMask, 64> masks{};
    for (int cell = 0; cell < kPlayableCells; ++cell) masks[cell] = bySquare[kCellSquare[cell]];
    return masks;
}
inline constexpr std::array<CellMask, 64> kNeighboursOfCell = byCellIndex(kNeighbourMask);
inline constexpr std::array<CellMask, 64> kRingOfCell = byCellIndex(kRingMask);

// Returns the mask of the given cells around the lowest cell of a non-empty mask.
inline CellMask neighboursOfLowest(CellMask m) { return kNeighboursOfCell[__builtin_ctzll(m)]; }
inline CellMask ringOfLowest(CellMask m) { return kRingOfCell[__builtin_ctzll(m)]; }

std::uint32_t& historyOf(Side s, Move m) {
    return self.history[s][m.to][m.from == kNoSquare ? 12 : kRingIndex[22 + m.from - m.to]];
}

// Returns the fewest flips that raise a value by at least the gain: each is worth two
// pieces of margin.
constexpr int flipsToGain(int gain) { return (std::max(gain, 0) + 511) >> 9; }

int toValue(Score score) { return static_cast<int>(score) - 0x8000; }
Score toScore(int value) { return static_cast<Score>(value + 0x8000); }

// Returns whether the search must give up: the main thread looks at the console now and then.
bool mustStop() {
    if (self.pollsConsole && --self.pollCountdown == 0) {
        self.pollCountdown = kNodesPerPoll;
        if (keyWaitingDuringThink()) {
            interrupted = true;
            stopRequested.store(true, std::memory_order_relaxed);
        }
    }
    return stopRequested.load(std::memory_order_relaxed);
}

// Returns the key of the position the current move leaves at a node of depth d, its table
// bucket on its way to the cache; 0 when the child keeps no entries (the last two plies).
PositionKey childKeyOf(int d, PositionKey key) {
    if (d <= 2) return 0;
    const PositionKey child = keyAfterMove(key);
    prefetchTable(child);
    return child;
}

// Returns the static value, for the side that has just moved, of the position on the board.
int staticValue() {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    return toValue(lastPlyScore(g.pieceCount[s], g.pieceCount[o], g.moveCount[s], g.moveCount[o],
                                g.enclosedCount[s], g.enclosedCount[o]));
}

// Returns whether the other side keeps a move whatever move is made: seven of its pieces
// reach two or more empty cells, and a move flips at most six and fills one cell.
[[gnu::target_clones("default", "popcnt")]] bool otherSideKeepsAMove() {
    const GameState& g = game;
    int mobile = 0;
    for (CellMask m = g.pieceMask[g.sideToMove ^ 1]; m != 0; m &= m - 1) {
        const Square p = lowestSquare(m);
        const CellMask reach = (kNeighbourMask[p] | kRingMask[p]) & g.emptyMask;
        if ((reach & (reach - 1)) != 0 && ++mobile == 7) return true;
    }
    return false;
}

// Fills byFlips[k] with the destinations of the side's moves that flip k pieces, counting
// the other side's pieces around every cell at once in three bit planes.
[[gnu::always_inline]] inline void destinationsByFlips(Side s, CellMask (&byFlips)[7]) {
    const GameState& g = game;
    CellMask destinations = g.emptyMask & g.adjacentMask[s];
    // Without branches: whether a cell is reached is hard to predict.
    for (CellMask m = g.emptyMask & ~g.adjacentMask[s]; m != 0; m &= m - 1)
        destinations |= m & -m & -CellMask{(ringOfLowest(m) & g.pieceMask[s]) != 0};
    CellMask ones = 0, twos = 0, fours = 0;
    for (CellMask m = g.pieceMask[s ^ 1]; m != 0; m &= m - 1) {
        const CellMask around = neighboursOfLowest(m) & destinations;
        const CellMask carry = ones & around;
        ones ^= around;
        fours |= twos & carry;
        twos ^= carry;
    }
    for (int k = 0; k < 7; ++k)
        byFlips[k] =
            destinations & (k & 1 ? ones : ~ones) & (k & 2 ? twos : ~twos) & (k & 4 ? fours : ~fours);
}

int searchNode(int d, int alpha, int beta, PositionKey key, int ply);

// The masks and counters of a position: all the search reads of it, so all a trial move
// has to change.
struct MaskState {
    CellMask pieceMask[2];
    CellMask emptyMask;
    CellMask adjacentMask[2];
    std::uint8_t pieceCount[2];
    std::uint8_t moveCount[2];
    std::uint8_t enclosedCount[2];
};

// Returns the masks and counters of the position on the board.
MaskState maskState() {
    const GameState& g = game;
    return {{g.pieceMask[0], g.pieceMask[1]},       g.emptyMask,
            {g.adjacentMask[0], g.adjacentMask[1]}, {g.pieceCount[0], g.pieceCount[1]},
            {g.moveCount[0], g.moveCount[1]},       {g.enclosedCount[0], g.enclosedCount[1]}};
}

// Puts back masks and counters kept with maskState.
void setMaskState(const MaskState& in) {
    GameState& g = game;
    for (int side = 0; side < 2; ++side) {
        g.pieceMask[side] = in.pieceMask[side];
        g.adjacentMask[side] = in.adjacentMask[side];
        g.pieceCount[side] = in.pieceCount[side];
        g.moveCount[side] = in.moveCount[side];
        g.enclosedCount[side] = in.enclosedCount[side];
    }
    g.emptyMask = in.emptyMask;
}

// Returns the adjacency mask without those candidate cells that no piece of pieces touches.
CellMask dropUnreached(CellMask adjacent, CellMask candidates, CellMask pieces) {
    for (CellMask m = candidates & adjacent; m != 0; m &= m - 1)
        adjacent &= ~(m & -m & -CellMask{(neighboursOfLowest(m) & pieces) == 0});
    return adjacent;
}

// Writes the masks and counters the side's move leaves, and nothing else: the board, the
// history and the per-square tables stay those of the root, which the search never reads
// below it. ForLastPly, the adjacency masks are only kept right on the cells the last ply
// reads: the empty cells, and for the other side also its pieces, the sources of its jumps.
template <bool WithEnclosed, bool ForLastPly = false>
[[gnu::always_inline]] inline void makeMasksOnly(Side s, Move move) {
    GameState& g = game;
    if (move.to == kPassSquare) return;
    const Side o = s ^ 1;
    // Without enclosed pieces a jump reads the cells next to its source alone only where they
    // are empty and not next to the move's other pieces, found after the destination's part.
    NodeMasks node = nodeMasks<WithEnclosed, false>(s, WithEnclosed ? move.from : kNoSquare);
    const DestinationCounts dest = destinationCounts<WithEnclosed>(node, move.to);
    if (!WithEnclosed && move.from != kNoSquare) {
        const CellMask fromBit = kCellBit[move.from];
        for (CellMask m = kNeighbourMask[move.from] & node.empty & ~dest.gained; m != 0; m &= m - 1)
            node.soleOwnNeighbour |= m & -m & -CellMask{(neighboursOfLowest(m) & node.own) == fromBit};
    }
    const CountsAfterMove after = move.from == kNoSquare
                                      ? countsAfterGrow<WithEnclosed>(dest)
                                      : countsAfterJump<WithEnclosed>(node, dest, move.from);
    const CellMask fromBit = kCellBit[move.from];
    const CellMask own = dest.ownAfter & ~fromBit;
    g.pieceMask[s] = own;
    g.pieceMask[o] = dest.otherAfter;
    const CellMask emptyAfter = (node.empty & ~kCellBit[move.to]) | fromBit;
    g.emptyMask = emptyAfter;
    const CellMask ownRead = ForLastPly ? emptyAfter : kPlayableMask;
    const CellMask otherRead = ForLastPly ? emptyAfter | dest.otherAfter : kPlayableMask;
    // There the empty cells a jump leaves without an own neighbour are those found above.
    if (ForLastPly && !WithEnclosed)
        g.adjacentMask[s] = (node.ownAdjacent & ~node.soleOwnNeighbour) | dest.gained;
    else
        g.adjacentMask[s] =
            dropUnreached(node.ownAdjacent, kNeighbourMask[move.from] & ownRead, own) | dest.gained;
    // The counts have dropped the cells empty before and after that the other side no
    // longer reaches; the others are looked at here.
    const CellMask checked = node.empty & ~kCellBit[move.to];
    g.adjacentMask[o] =
        dropUnreached(dest.otherAdjacent, dest.flippedNeighbours & otherRead & ~checked, dest.otherAfter);
    g.pieceCount[s] = after.ownPieces;
    g.pieceCount[o] = after.otherPieces;
    g.moveCount[s] = after.ownMoves;
    g.moveCount[o] = after.otherMoves;
    g.enclosedCount[s] = after.ownEnclosed;
    g.enclosedCount[o] = after.otherEnclosed;
}

// Makes the current move of the side to move on the masks and counters alone.
[[gnu::target_clones("default", "popcnt")]] void makeTrial() {
    const GameState& g = game;
    if (g.phaseFlag)
        makeMasksOnly<true>(g.sideToMove, {g.currentFrom, g.currentTo});
    else
        makeMasksOnly<false>(g.sideToMove, {g.currentFrom, g.currentTo});
}

// Returns the value, for the side that made it, of the move just made at a node of depth d;
// childKey is the key of the position it left.
int valueAfterMove(int d, int alpha, int beta, PositionKey childKey, int ply) {
    GameState& g = game;
    if (d == 0 || (g.moveCount[kO] == 0 && g.moveCount[kX] == 0)) return staticValue();
    g.sideToMove ^= 1;
    ++g.moveNumber;
    const int v = -searchNode(d - 1, -beta, -alpha, childKey, ply + 1);
    --g.moveNumber;
    g.sideToMove ^= 1;
    return v;
}

// Returns the value of the current move for the side to move: made, valued and taken back.
int tryMove(int d, int alpha, int beta, PositionKey key, int ply) {
    ++self.nodes;
    const PositionKey childKey = childKeyOf(d, key);
    const MaskState saved = maskState();
    makeTrial();
    const int v = valueAfterMove(d, alpha, beta, childKey, ply);
    setMaskState(saved);
    return v;
}

// Returns whether a move kept from another position is legal here.
bool isLegalHere(Move move) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    if ((g.emptyMask & kCellBit[move.to]) == 0) return false;
    if (move.from == kNoSquare) return (g.adjacentMask[s] & kCellBit[move.to]) != 0;
    return (g.pieceMask[s] & kRingMask[move.to] & kCellBit[move.from]) != 0;
}

// Returns the best static value of the moves at the last ply (fail-soft), counted without
// making them. The reply that cut off at a sibling cuts off first when its least value
// reaches beta; a bound from the largest possible flip count fails the whole node low; a
// move with enough flips cuts off uncounted; then the killer is counted, then the
// destinations by flips, most first, and a move whose best possible value cannot beat
// alpha or the best so far is not counted. Where the other side may run out of moves, the won score of the
// margin a move leaves bounds it instead.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int lastPlyNode(int alpha, int beta, int ply) {
    GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    const int margin = g.pieceCount[s] - g.pieceCount[o];
    // The high term can also gain from enclosed pieces with both flags set in variant 0.
    const bool enclosedInHigh = WithEnclosed && !g.variantFlag;
    const bool enclosedLow = WithEnclosed && g.variantFlag;
    const int enclosedBase = g.enclosedCount[s] - g.enclosedCount[o];
    const int mobility = g.moveCount[s] - g.moveCount[o];
    // sealed: the enclosed pieces a grow gains, at most its flips and seven in any class, and
    // exactly known at one cell; a jump also frees at most six of the other side's.
    auto boundOf = [&](int flips, bool grow, int sealed) __attribute__((always_inline)) {
        int high = margin + grow + 2 * flips;
        if (enclosedInHigh) high += enclosedBase + sealed + (grow ? 0 : 6);
        const int low =
            enclosedLow ? enclosedBase + sealed + (grow ? 0 : 6) : mobility + mobilityGainBound(flips, !grow);
        return 256 * high + std::min(low, 255);
    };
    const int mostFlips = std::min<int>(6, g.pieceCount[o]);
    // Whether the other side keeps a move, worked out only when a bound is to be used.
    int keeps = g.moveCount[o] > otherMovesLossBound(mostFlips) ? 1 : -1;
    auto keepsAMove = [&]() __attribute__((always_inline)) {
        if (keeps < 0) keeps = otherSideKeepsAMove() ? 1 : 0;
        return keeps == 1;
    };
    // Whether no move of the class can beat the limit, with the most it can score: the static
    // bound, or while the other side may run out of moves, the won score of the margin the
    // move leaves (a finished game scores no more).
    auto ceilingBelow = [&](int flips, bool grow, int limit, int& ceiling, int sealed = -1)
        __attribute__((always_inline)) {
        const int bound = boundOf(flips, grow, sealed < 0 ? flips + 7 : sealed);
        if (bound > limit) return false;
        ceiling = keepsAMove() ? bound : std::max(bound, toValue(kWonBase) + margin + grow + 2 * flips);
        return ceiling <= limit;
    };
    int growCeiling = 0;
    int jumpCeiling = 0;
    auto valueOf = [&](const CountsAfterMove& a) __attribute__((always_inline)) {
        ++self.nodes;
        return toValue(lastPlyScore<WithEnclosed>(a.ownPieces, a.otherPieces, a.ownMoves, a.otherMoves,
                                                  a.ownEnclosed, a.otherEnclosed));
    };
    // The least a move can score, without the enclosed pieces: it cuts off uncounted when
    // that reaches beta and the mover surely keeps a move (no lost or finished score).
    auto leastOf = [&](int flips, bool grow) __attribute__((always_inline)) {
        if (WithEnclosed || g.moveCount[s] <= ownMovesLossBound(!grow)) return -kInfinity;
        return 256 * (margin + grow + 2 * flips) + mobility - mobilityLossBound(!grow);
    };
    int best = -kInfinity;
    int unexplored = -kInfinity;  // the highest bound of a move left uncounted
    // The reply that cut off at a sibling often cuts off here too: it is tried first.
    const Move killer = self.killer[ply][0];
    const bool killerLegal = isLegalHere(killer);
    if (killerLegal) {
        const int least =
            leastOf(countCells(kNeighbourMask[killer.to] & g.pieceMask[o]), killer.from == kNoSquare);
        if (least >= beta) {
            ++self.nodes;
            return least;
        }
    }
    if (ceilingBelow(mostFlips, true, alpha, growCeiling) &&
        ceilingBelow(mostFlips, false, alpha, jumpCeiling))
        return std::max(growCeiling, jumpCeiling);
    // The most flips of a grow, and of a jump, -1 where there is none; only the cells next to
    // the other side flip anything. Without enclosed pieces in the high term a grow bounds the
    // jumps into its cell: only the other cells are looked at for jumps. Without branches:
    // which cells a side reaches is hard to predict.
    const CellMask other = g.pieceMask[o];
    const CellMask grows = g.emptyMask & g.adjacentMask[s];
    int growFlips = grows != 0 ? 0 : -1;
    for (CellMask m = grows & g.adjacentMask[o]; m != 0; m &= m - 1)
        growFlips = std::max(growFlips, countCells(neighboursOfLowest(m) & other));
    const CellMask jumps = enclosedInHigh ? g.emptyMask : g.emptyMask & ~g.adjacentMask[s];
    int jumpFlips = -1;
    for (CellMask m = jumps & g.adjacentMask[o]; m != 0; m &= m - 1) {
        const int flips = countCells(neighboursOfLowest(m) & other);
        const int reached = (ringOfLowest(m) & g.pieceMask[s]) != 0;
        jumpFlips = std::max(jumpFlips, reached * (flips + 1) - 1);
    }
    // Jumps that flip nothing are not looked for: they only count in the bounds below.
    const int boundJumpFlips = std::max(jumpFlips, (jumps & ~g.adjacentMask[o]) != 0 ? 0 : -1);
    // A move whose least value reaches beta cuts off uncounted.
    auto reachesBeta = [&](int flips, bool grow) __attribute__((always_inline)) {
        return flips >= 0 && leastOf(0, grow) != -kInfinity && flips >= flipsToGain(beta - leastOf(0, grow));
    };
    if (reachesBeta(growFlips, true)) {
        ++self.nodes;
        return leastOf(growFlips, true);
    }
    if (reachesBeta(jumpFlips, false)) {
        ++self.nodes;
        return leastOf(jumpFlips, false);
    }
    // No move that flips the most of its kind can beat alpha: none can.
    auto boundedBelow = [&](int flips, bool grow, int limit, int& ceiling) __attribute__((always_inline)) {
        ceiling = -kInfinity;
        return flips < 0 || ceilingBelow(flips, grow, limit, ceiling);
    };
    if (boundedBelow(growFlips, true, alpha, growCeiling) &&
        boundedBelow(boundJumpFlips, false, alpha, jumpCeiling))
        return std::max(growCeiling, jumpCeiling);
    if (killerLegal) {
        const NodeMasks around = nodeMasks<WithEnclosed, false>(s, killer.from);
        const DestinationCounts dest = destinationCounts<WithEnclosed>(around, killer.to);
        best = valueOf(killer.from == kNoSquare ? countsAfterGrow<WithEnclosed>(dest)
                                                : countsAfterJump<WithEnclosed>(around, dest, killer.from));
        if (best >= beta) return best;
    }
    auto cutsOff = [&](Move move, int value) __attribute__((always_inline)) {
        best = std::max(best, value);
        if (best < beta) return false;
        self.killer[ply][0] = move;
        return true;
    };
    CellMask byFlips[7];
    destinationsByFlips(s, byFlips);
    // The masks for counting, worked out at the first move counted.
    NodeMasks node;
    bool nodeReady = false;
    const CellMask ownAdjacent = g.adjacentMask[s];
    const CellMask own = g.pieceMask[s];
    for (int flips = 6; flips >= 0; --flips) {
        const CellMask cells = byFlips[flips];
        if (cells == 0) continue;
        // A class none of whose moves can beat the limit is bounded as a whole.
        if (ceilingBelow(flips, true, std::max(alpha, best), growCeiling) &&
            ceilingBelow(flips, false, std::max(alpha, best), jumpCeiling)) {
            if ((cells & ownAdjacent) != 0) unexplored = std::max(unexplored, growCeiling);
            if (jumpCeiling > unexplored)
                for (CellMask m = cells; m != 0; m &= m - 1)
                    if ((ringOfLowest(m) & own) != 0) {
                        unexplored = jumpCeiling;
                        break;
                    }
            continue;
        }
        if (!nodeReady) {
            node = nodeMasks<WithEnclosed, true>(s);
            nodeReady = true;
        }
        for (CellMask m = cells; m != 0; m &= m - 1) {
            const Square to = lowestSquare(m);
            // With enclosed pieces, a grow here seals exactly the pieces around it with no
            // other open neighbour, and the cell itself when it has none.
            int sealed = -1;
            if constexpr (WithEnclosed) {
                const CellMask open = kPlayableMask & ~(node.own | node.other);
                sealed =
                    countCells(kNeighbourMask[to] & node.singleOpen) + ((kNeighbourMask[to] & open) == 0);
            }
            const bool growBounded = ceilingBelow(flips, true, std::max(alpha, best), growCeiling, sealed);
            const bool jumpsBounded = ceilingBelow(flips, false, std::max(alpha, best), jumpCeiling, sealed);
            const bool grows = (node.ownAdjacent & (m & -m)) != 0;
            CellMask sources = kRingMask[to] & node.own;
            if (grows && growBounded) unexplored = std::max(unexplored, growCeiling);
            if (sources != 0 && jumpsBounded) unexplored = std::max(unexplored, jumpCeiling);
            if ((!grows || growBounded) && (sources == 0 || jumpsBounded)) continue;
            const DestinationCounts dest = destinationCounts<WithEnclosed>(node, to);
            if (grows && !growBounded && !(killerLegal && killer == Move{kNoSquare, to}) &&
                cutsOff({kNoSquare, to}, valueOf(countsAfterGrow<WithEnclosed>(dest))))
                return best;
            if (jumpsBounded) continue;
            for (; sources != 0; sources &= sources - 1) {
                const Square from = lowestSquare(sources);
                if (killerLegal && killer == Move{from, to}) continue;
                if (cutsOff({from, to}, valueOf(countsAfterJump<WithEnclosed>(node, dest, from))))
                    return best;
            }
        }
    }
    return std::max(best, unexplored);
}

// Returns the value of a node at the last ply: a pass there is scored as it stands.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int lastPlyChild(int alpha, int beta, int ply) {
    if (mustStop()) return 0;
    if (game.moveCount[game.sideToMove] == 0) {
        ++self.nodes;
        return staticValue();
    }
    return lastPlyNode<WithEnclosed>(alpha, beta, ply);
}

// The last ply in each phase, built also for processors with popcount.
[[TULKA_HOT_NODE]] int lastPlyNodeWithoutEnclosed(int alpha, int beta, int ply) {
    return lastPlyNode<false>(alpha, beta, ply);
}
[[TULKA_HOT_NODE]] int lastPlyNodeWithEnclosed(int alpha, int beta, int ply) {
    return lastPlyNode<true>(alpha, beta, ply);
}

// Returns the node's moves in the order they are tried: the table's move, the killers,
// then by flips, most first, and by history.
[[gnu::target_clones("default", "popcnt")]] int orderMoves(OrderedMove* list, Move tableMove, int ply) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const CellMask own = g.pieceMask[s];
    const CellMask other = g.pieceMask[s ^ 1];
    int count = 0;
    auto add = [&](Move m, std::uint32_t flipsRank) __attribute__((always_inline)) {
        std::uint32_t rank = flipsRank << 24 | std::min<std::uint32_t>(historyOf(s, m), 0xFFFFFF);
        if (m == self.killer[ply][0])
            rank = 0xFE000000u;
        else if (m == self.killer[ply][1])
            rank = 0xFD000000u;
        if (m == tableMove) rank = 0xFFFFFFFFu;
        list[count++] = {m, rank};
    };
    // Sources go by increasing square here, not in ring order: the sort below breaks ties
    // by this order, and this one needs fewer nodes than the generator's.
    for (CellMask m = g.emptyMask; m != 0; m &= m - 1) {
        const Square to = lowestSquare(m);
        const CellMask sources = kRingMask[to] & own;
        const bool grow = (g.adjacentMask[s] & kCellBit[to]) != 0;
        if (!grow && sources == 0) continue;
        const std::uint32_t flips = static_cast<std::uint32_t>(countCells(kNeighbourMask[to] & other));
        if (grow) add({kNoSquare, to}, 2 * flips + 1);
        for (CellMask r = sources; r != 0; r &= r - 1) add({lowestSquare(r), to}, 2 * flips);
    }
    return count;
}

// Returns the value of the current move for the side to move; all but a node's first
// move get a null window first and a full one only when they land inside the window.
int searchMove(int d, int alpha, int beta, PositionKey key, int ply, bool first) {
    if (first) return tryMove(d, alpha, beta, key, ply);
    ++self.nodes;
    const PositionKey childKey = childKeyOf(d, key);
    const MaskState saved = maskState();
    makeTrial();
    int v = valueAfterMove(d, alpha, alpha + 1, childKey, ply);
    if (v > alpha && v < beta) v = valueAfterMove(d, alpha, beta, childKey, ply);
    setMaskState(saved);
    return v;
}

// Keeps the move that caused a cut-off as the ply's first killer and raises its history.
void noteCutoff(Move move, int d, int ply) {
    if (!(move == self.killer[ply][0])) {
        self.killer[ply][1] = self.killer[ply][0];
        self.killer[ply][0] = move;
    }
    historyOf(game.sideToMove, move) += static_cast<std::uint32_t>(d * d);
}

// The pieces and empty cells a move of the side to move leaves, worked out without making it.
struct UnmadeMove {
    Side s, o;  // the mover and the replier
    bool jump;
    int flips;
    CellMask ownAfter, otherAfter, emptyAfter;
};

// Returns the pieces and empty cells the move of the side to move would leave.
[[gnu::always_inline]] inline UnmadeMove unmadeMove(Move move) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    const CellMask toBit = kCellBit[move.to];
    const CellMask flipped = kNeighbourMask[move.to] & g.pieceMask[o];
    return {s,
            o,
            move.from != kNoSquare,
            countCells(flipped),
            (g.pieceMask[s] | flipped | toBit) & ~kCellBit[move.from],
            g.pieceMask[o] & ~flipped,
            (g.emptyMask & ~toBit) | kCellBit[move.from]};
}

// Returns whether the side to move's move is refuted without making it, at a node one ply
// above the last: a reply of the other side, the ply's killer or a grow with enough flips,
// surely reaches the reply's beta by the bounds on what the move changes. least is then
// that reply's least value, for the side that replies.
template <bool WithEnclosed>
[[gnu::always_inline]] inline bool refutedUnmade(Move move, const UnmadeMove& after, Move killer,
                                                 int replyBeta, int& least) {
    const GameState& g = game;
    const auto [s, o, jump, flips, ownAfter, otherAfter, emptyAfter] = after;
    // The replying side's least moves, margin and mobility once the move is made.
    const int replierMoves = g.moveCount[o] - otherMovesLossBound(flips);
    if (replierMoves <= ownMovesLossBound(false)) return false;
    const int margin = g.pieceCount[o] - g.pieceCount[s] - !jump - 2 * flips;
    const int mobility = g.moveCount[o] - g.moveCount[s] - mobilityGainBound(flips, jump);
    // A move gains at most its flips and seven enclosed pieces, a jump six more; a reply's
    // grow loses none, its jump at most seven.
    const int enclosed = WithEnclosed ? g.enclosedCount[o] - g.enclosedCount[s] - flips - (jump ? 13 : 7) : 0;
    auto leastOf = [&](int replyFlips, bool grow) __attribute__((always_inline)) {
        const int high = margin + grow + 2 * replyFlips;
        const int low = mobility - mobilityLossBound(!grow);
        if constexpr (!WithEnclosed) return 256 * high + low;
        if (g.variantFlag) return 256 * high + enclosed - (grow ? 0 : 7);
        return 256 * (high + enclosed - (grow ? 0 : 7)) + low;
    };
    if ((emptyAfter & kCellBit[killer.to]) != 0) {
        const bool grow = killer.from == kNoSquare;
        const bool legal = grow ? (kNeighbourMask[killer.to] & otherAfter) != 0
                                : (otherAfter & kRingMask[killer.to] & kCellBit[killer.from]) != 0;
        if (legal && (grow || replierMoves > ownMovesLossBound(true))) {
            least = leastOf(countCells(kNeighbourMask[killer.to] & ownAfter), grow);
            if (least >= replyBeta) return true;
        }
    }
    // A grow that flips is next to the mover after the move: within two steps of its
    // destination if not before.
    const int need = flipsToGain(replyBeta - leastOf(0, true));
    if (need > 6) return false;
    const CellMask flipping =
        need == 0 ? kPlayableMask : g.adjacentMask[s] | kNeighbourMask[move.to] | kRingMask[move.to];
    for (CellMask m = emptyAfter & g.adjacentMask[o] & flipping; m != 0; m &= m - 1) {
        const CellMask around = neighboursOfLowest(m);
        const int replyFlips = countCells(around & ownAfter);
        if (replyFlips >= need && (around & otherAfter) != 0) {
            least = leastOf(replyFlips, true);
            return true;
        }
    }
    return false;
}

// Returns the least value, for the side to move, of its move at a node one ply above the
// last in phase 0, bounded without making it: the replies that flip the most of their kind
// score at most the bounds on what either move changes; -kInfinity where the bounds may
// miss a finished game or a side left without moves.
[[gnu::always_inline]] inline int leastUnmade(Move move, const UnmadeMove& after) {
    const GameState& g = game;
    const auto [s, o, jump, flips, ownAfter, otherAfter, emptyAfter] = after;
    if (g.moveCount[o] <= otherMovesLossBound(flips)) return -kInfinity;
    // The replies, as in the last ply: the cells next to the replier before the move hold
    // all its grows after it, a grow bounds the jumps into its cell, and only cells next to
    // the mover after the move, within two steps of its destination if not before, flip.
    const CellMask flipping = g.adjacentMask[s] | kNeighbourMask[move.to] | kRingMask[move.to];
    const CellMask grows = emptyAfter & g.adjacentMask[o];
    const CellMask jumps = emptyAfter & ~g.adjacentMask[o];
    int growFlips = grows != 0 ? 0 : -1;
    for (CellMask m = grows & flipping; m != 0; m &= m - 1)
        growFlips = std::max(growFlips, countCells(neighboursOfLowest(m) & ownAfter));
    int jumpFlips = jumps != 0 ? 0 : -1;
    for (CellMask m = jumps & flipping; m != 0; m &= m - 1) {
        const int replyFlips = countCells(neighboursOfLowest(m) & ownAfter);
        const int reached = (ringOfLowest(m) & otherAfter) != 0;
        jumpFlips = std::max(jumpFlips, reached * (replyFlips + 1) - 1);
    }
    const int mostFlips = std::max(growFlips, jumpFlips);
    if (mostFlips < 0 || g.moveCount[s] <= ownMovesLossBound(jump) + otherMovesLossBound(mostFlips))
        return -kInfinity;
    // The replier's margin after the move, and the most its mobility can be.
    const int margin = g.pieceCount[o] - g.pieceCount[s] - !jump - 2 * flips;
    const int mobility = g.moveCount[o] - g.moveCount[s] + mobilityLossBound(jump);
    auto ceilingOf = [&](int replyFlips, bool grow) __attribute__((always_inline)) {
        if (replyFlips < 0) return -kInfinity;
        return 256 * (margin + grow + 2 * replyFlips) +
               std::min(mobility + mobilityGainBound(replyFlips, !grow), 255);
    };
    return -std::max(ceilingOf(growFlips, true), ceilingOf(jumpFlips, false));
}

// Returns the value of a node one ply above the last (fail-soft), without the table: its
// values serve no other node, and its moves are ordered cheaply, the killers first, then
// by destinations with the most flips, the grow before the jumps. A move changes only the
// masks and counters, then the last ply counts the replies from them.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int depthOneNode(int alpha, int beta, int ply) {
    GameState& g = game;
    const Side s = g.sideToMove;
    const Move killers[2] = {self.killer[ply][0], self.killer[ply][1]};
    const MaskState before = maskState();
    int best = -kInfinity;
    bool first = true;
    auto valueOf = [&](int a, int b) __attribute__((always_inline)) {
        if (g.moveCount[kO] == 0 && g.moveCount[kX] == 0) return staticValue();
        g.sideToMove ^= 1;
        const int v = -lastPlyChild<WithEnclosed>(-b, -a, ply + 1);
        g.sideToMove ^= 1;
        return v;
    };
    const Move reply = self.killer[ply + 1][0];
    // Returns the value of the move (a bound outside the window), made only when the bounds
    // without making it prove neither a cut-off nor a refutation. A killer is likely to
    // cut off, any other move to be refuted: that is tested first.
    auto valueOfMove = [&](Move move, bool killer) __attribute__((always_inline)) {
        // With enclosed pieces the bounds of the replies are too wide to prove a cut-off.
        const UnmadeMove after = unmadeMove(move);
        if (killer && !WithEnclosed)
            if (const int least = leastUnmade(move, after); least >= beta) return least;
        if (int bound; refutedUnmade<WithEnclosed>(move, after, reply, -alpha, bound)) return -bound;
        if (!killer && !WithEnclosed)
            if (const int least = leastUnmade(move, after); least >= beta) return least;
        makeMasksOnly<WithEnclosed, true>(s, move);
        int v;
        if (first) {
            v = valueOf(alpha, beta);
        } else {
            v = valueOf(alpha, alpha + 1);
            if (v > alpha && v < beta) v = valueOf(alpha, beta);
        }
        setMaskState(before);
        return v;
    };
    auto cutsOff = [&](Move move, bool killer = false) __attribute__((always_inline)) {
        ++self.nodes;
        const int v = valueOfMove(move, killer);
        first = false;
        if (v <= best) return false;
        best = v;
        if (v > alpha) alpha = v;
        if (alpha < beta) return false;
        noteCutoff(move, 1, ply);
        return true;
    };
    // A move scores at most the won score of the margin it leaves, which the reply can only
    // lower: near the won range, that bounds the moves that cannot beat the best so far.
    const int margin = g.pieceCount[s] - g.pieceCount[s ^ 1];
    auto wonCeiling = [&](int flips, bool grow) __attribute__((always_inline)) {
        return toValue(kWonBase) + margin + grow + 2 * flips;
    };
    if (const int ceiling = wonCeiling(std::min<int>(6, g.pieceCount[s ^ 1]), true); ceiling <= alpha)
        return ceiling;
    int unexplored = -kInfinity;  // the highest bound of a move left untried
    auto bounded = [&](int flips, bool grow) __attribute__((always_inline)) {
        const int ceiling = wonCeiling(flips, grow);
        if (ceiling > std::max(alpha, best)) return false;
        unexplored = std::max(unexplored, ceiling);
        return true;
    };
    for (int k = 0; k < 2; ++k)
        if (isLegalHere(killers[k]) && !(k == 1 && killers[1] == killers[0]) && cutsOff(killers[k], true))
            return best;
    CellMask byFlips[7];
    destinationsByFlips(s, byFlips);
    auto isKiller = [&](Move move) __attribute__((always_inline)) {
        return move == killers[0] || move == killers[1];
    };
    for (int flips = 6; flips >= 0; --flips) {
        // The classes of fewer flips are bounded lower still.
        if (byFlips[flips] != 0 && bounded(flips, true)) break;
        for (CellMask m = byFlips[flips]; m != 0; m &= m - 1) {
            const Square to = lowestSquare(m);
            if ((before.adjacentMask[s] & kCellBit[to]) != 0 && !isKiller({kNoSquare, to}) &&
                !bounded(flips, true) && cutsOff({kNoSquare, to}))
                return best;
            for (CellMask r = kRingMask[to] & before.pieceMask[s]; r != 0; r &= r - 1) {
                const Move jump{lowestSquare(r), to};
                if (!isKiller(jump) && !bounded(flips, false) && cutsOff(jump)) return best;
            }
        }
    }
    return std::max(best, unexplored);
}

// The node one ply above the last in each phase, built also for processors with popcount.
[[TULKA_HOT_NODE]] int depthOneNodeWithoutEnclosed(int alpha, int beta, int ply) {
    return depthOneNode<false>(alpha, beta, ply);
}
[[TULKA_HOT_NODE]] int depthOneNodeWithEnclosed(int alpha, int beta, int ply) {
    return depthOneNode<true>(alpha, beta, ply);
}

// Returns the value of the position for the side to move at depth d (fail-soft: at most
// alpha when no move beats alpha, at least beta after a cut-off, otherwise exact).
int searchNode(int d, int alpha, int beta, PositionKey key, int ply) {
    GameState& g = game;
    if (mustStop()) return 0;
    if (d == 0 && g.moveCount[g.sideToMove] == 0) {
        ++self.nodes;
        return staticValue();
    }
    if (g.moveCount[g.sideToMove] == 0) {
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        return tryMove(d, alpha, beta, key, ply);
    }
    if (d == 0)
        return g.phaseFlag ? lastPlyNodeWithEnclosed(alpha, beta, ply)
                           : lastPlyNodeWithoutEnclosed(alpha, beta, ply);

    if (d == 1)
        return g.phaseFlag ? depthOneNodeWithEnclosed(alpha, beta, ply)
                           : depthOneNodeWithoutEnclosed(alpha, beta, ply);

    const TableEntry stored = probeTable(key, static_cast<std::uint8_t>(d));
    if (stored.bound == Bound::exact) return stored.value;
    if (stored.bound == Bound::lower && stored.value >= beta) return stored.value;
    if (stored.bound == Bound::upper && stored.value <= alpha) return stored.value;
    const int alphaAtStart = alpha;
    int best = -kInfinity;
    Move bestMove{kNoSquare, kNoSquare};
    int searched = 0;
    // Returns whether the node is done with the move searched: a cut-off or a stop.
    auto doneAfter = [&](Move move) {
        g.currentFrom = move.from;
        g.currentTo = move.to;
        const int v = searchMove(d, alpha, beta, key, ply, searched++ == 0);
        if (stopRequested.load(std::memory_order_relaxed)) return true;
        if (v <= best) return false;
        best = v;
        bestMove = move;
        if (v > alpha) alpha = v;
        if (alpha < beta) return false;
        noteCutoff(move, d, ply);
        return true;
    };
    // The table's move and the killers come first in the order: they are tried before the
    // other moves are generated, which a cut-off by one of them spares.
    const Move early[3] = {{stored.from, stored.to}, self.killer[ply][0], self.killer[ply][1]};
    bool triedEarly[3] = {false, false, false};
    bool done = false;
    for (int k = 0; k < 3 && !done; ++k) {
        if (!isLegalHere(early[k]) || (k >= 1 && early[k] == early[0]) || (k == 2 && early[2] == early[1]))
            continue;
        triedEarly[k] = true;
        done = doneAfter(early[k]);
    }
    if (stopRequested.load(std::memory_order_relaxed)) return 0;
    if (!done) {
        OrderedMove list[kMaxMoves];
        const int count = orderMoves(list, early[0], ply);
        for (int i = 0; i < count; ++i) {
            // The first moves usually decide the node: pick them one by one; the rest follow
            // as generated, which needed fewer nodes than sorting them.
            auto higher = [](const OrderedMove& a, const OrderedMove& b) { return a.rank > b.rank; };
            if (i < kPickedMoves) std::swap(list[i], *std::min_element(list + i, list + count, higher));
            const Move move = list[i].move;
            if ((triedEarly[0] && move == early[0]) || (triedEarly[1] && move == early[1]) ||
                (triedEarly[2] && move == early[2]))
                continue;
            if (doneAfter(move)) break;
        }
        if (stopRequested.load(std::memory_order_relaxed)) return 0;
    }
    const Bound bound = best <= alphaAtStart ? Bound::upper : best >= beta ? Bound::lower : Bound::exact;
    storeTable(key, {bound, static_cast<std::uint8_t>(d), static_cast<std::int16_t>(best), bestMove.from,
                     bestMove.to});
    return best;
}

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
        ++self.nodes;
        const PositionKey childKey = keyAfterMove(share.key);
        const MaskState saved = maskState();
        makeTrial();
        int v = valueAfterMove(d, alpha, alpha + 1, childKey, share.ply);
        if (v > alpha) v = valueAfterMove(d, alpha, kInfinity, childKey, share.ply);
        setMaskState(saved);
        if (stopRequested.load(std::memory_order_relaxed)) return;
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
    const int count = orderMoves(ordered, {stored.from, stored.to}, 1);
    std::stable_sort(ordered, ordered + count,
                     [](const OrderedMove& a, const OrderedMove& b) { return a.rank > b.rank; });
    Move list[kMaxMoves];
    for (int i = 0; i < count; ++i) list[i] = ordered[i].move;
    g.currentFrom = list[0].from;
    g.currentTo = list[0].to;
    ++self.nodes;
    const PositionKey replyKey = keyAfterMove(childKey);
    const MaskState saved = maskState();
    makeTrial();
    int best = valueAfterMove(d - 1, -kInfinity, kInfinity, replyKey, 1);
    setMaskState(saved);
    int bestIndex = 0;
    if (count > 1 && !stopRequested.load(std::memory_order_relaxed))
        best = shareMoves(d - 1, childKey, 1, list, count, best, bestIndex);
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
        ++self.nodes;
        const PositionKey childKey = keyAfterMove(key);
        const MaskState saved = maskState();
        makeTrial();
        int v = i == 0 ? firstMoveValue(d, childKey) : valueAfterMove(d, best, best + 1, childKey, 0);
        if (i > 0 && v > best) v = valueAfterMove(d, best, kInfinity, childKey, 0);
        setMaskState(saved);
        if (stopRequested.load(std::memory_order_relaxed)) break;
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

PositionKey positionKey() {
    const GameState& g = game;
    PositionKey key = g.sideToMove == kX ? kXToMoveKey : 0;
    for (Square square : kCellSquare) {
        if (g.board[square] == kOPiece || g.board[square] == kXPiece)
            key ^= kPieceKey[g.board[square] - 1][square];
        if (g.board[square] == kBlocked) key ^= kBlockedKey[square];
    }
    return key;
}

void setSearchThreads(int threads) { threadCount = std::max(threads, 1); }

int searchThreads() {
    // Unless told otherwise, the cores the machine has, at most four: more pay little.
    if (threadCount == 0)
        threadCount = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return threadCount;
}

void beginFastThink(std::uint8_t) {
    const GameState& g = game;
    flagKey = (g.phaseFlag ? kPhaseKey : 0) ^ (g.variantFlag ? kVariantKey : 0);
    stopRequested.store(false);
    interrupted = false;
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

bool fastSearchInterrupted() { return interrupted; }

}  // namespace tulka
