#include "ai/last_plies.h"
#include "ai/search_record.h"

#include "ai/cell_counts.h"
#include "ai/last_ply_bounds.h"
#include "ai/masks_only_move.h"
#include "ai/move_ordering.h"
#include "engine/child_step.h"
#include "engine/counts_after_move.h"

namespace tulka::fast {

namespace {

// Returns whether the other side keeps a move whatever move is made: seven of its pieces
// reach two or more empty cells, and a move flips at most six and fills one cell.
[[TULKA_CLONED]] bool otherSideKeepsAMove() {
    const GameState& g = game;
    int mobile = 0;
    for (CellMask m = g.pieceMask[g.sideToMove ^ 1]; m != 0; m &= m - 1) {
        const Square p = lowestSquare(m);
        const CellMask reach = (kNeighbourMask[p] | kRingMask[p]) & g.emptyMask;
        if ((reach & (reach - 1)) != 0 && ++mobile == 7) return true;
    }
    return false;
}

// Fills byFlips[k] with the destinations of the side's moves that flip k pieces, from the
// flips counted for every cell at once.
[[gnu::always_inline]] inline void destinationsByFlips(Side s, CellMask (&byFlips)[7]) {
    const GameState& g = game;
    CellMask destinations = g.emptyMask & g.adjacentMask[s];
    // Without branches: whether a cell is reached is hard to predict.
    for (CellMask m = g.emptyMask & ~g.adjacentMask[s]; m != 0; m &= m - 1)
        destinations |= lowestIf(m, (ringOfLowest(m) & g.pieceMask[s]) != 0);
    const FlipPlanes planes = flipPlanes();
    for (int k = 0; k <= kMostFlips; ++k) byFlips[k] = destinations & cellsFlipping(planes, k);
}

// Returns the static value, for its mover, of a move counted at the last ply.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int countedValue(const CountsAfterMove& a) {
    ++self.nodes;
    return toValue(lastPlyScore<WithEnclosed>(a.ownPieces, a.otherPieces, a.ownMoves, a.otherMoves,
                                              a.ownEnclosed, a.otherEnclosed));
}

// A node at the last ply: the best static value of its moves (fail-soft), counted without
// making them. The reply that cut off at a sibling cuts off first when its least value
// reaches beta; a bound from the largest possible flip count fails the whole node low; a
// move with enough flips cuts off uncounted; then the killer is counted, then the
// destinations by flips, most first, and a move whose best possible value cannot beat
// alpha or the best so far is not counted. Where the other side may run out of moves, the
// won score of the margin a move leaves bounds it instead.
template <bool WithEnclosed>
struct LastPly {
    int alpha, beta, ply;
    Side s, o;
    int margin;
    // The high term can also gain from enclosed pieces with both flags set in variant 0.
    bool enclosedInHigh, enclosedLow;
    int enclosedBase;
    int mobility;
    int mostFlips;
    // Whether the other side keeps a move: 1 or 0, -1 until it is worked out, which is only
    // done when a bound is to be used.
    int keeps;
    int best = -kInfinity;
    int unexplored = -kInfinity;  // the highest bound of a move left uncounted

    [[gnu::always_inline]] LastPly(int alphaIn, int betaIn, int plyIn)
        : alpha(alphaIn), beta(betaIn), ply(plyIn), s(game.sideToMove), o(s ^ 1) {
        const GameState& g = game;
        margin = g.pieceCount[s] - g.pieceCount[o];
        enclosedInHigh = WithEnclosed && !searchRecord.variantFlag;
        enclosedLow = WithEnclosed && searchRecord.variantFlag;
        enclosedBase = g.enclosedCount[s] - g.enclosedCount[o];
        mobility = g.moveCount[s] - g.moveCount[o];
        mostFlips = std::min<int>(6, g.pieceCount[o]);
        keeps = g.moveCount[o] > otherMovesLossBound(mostFlips) ? 1 : -1;
    }

    // Returns the most a move of the class scores statically. sealed: the enclosed pieces a
    // grow gains, at most its flips and seven in any class, and exactly known at one cell; a
    // jump also frees at most six of the other side's.
    [[gnu::always_inline]] int staticBound(int flips, bool grow, int sealed) const {
        int high = margin + grow + 2 * flips;
        if (enclosedInHigh) high += enclosedBase + sealed + (grow ? 0 : 6);
        const int low =
            enclosedLow ? enclosedBase + sealed + (grow ? 0 : 6) : mobility + mobilityGainBound(flips, !grow);
        return kPieceWeight * high + std::min(low, kLowTermMost);
    }

    [[gnu::always_inline]] bool keepsAMove() {
        if (keeps < 0) keeps = otherSideKeepsAMove() ? 1 : 0;
        return keeps == 1;
    }

    // Returns whether no move of the class can beat the limit, with the most it can score in
    // ceiling: the static bound, or while the other side may run out of moves, the won score
    // of the margin the move leaves (a finished game scores no more).
    [[gnu::always_inline]] bool ceilingBelow(int flips, bool grow, int limit, int& ceiling, int sealed = -1) {
        const int bound = staticBound(flips, grow, sealed < 0 ? flips + 7 : sealed);
        if (bound > limit) return false;
        ceiling = keepsAMove() ? bound : std::max(bound, toValue(kWonBase) + margin + grow + 2 * flips);
        return ceiling <= limit;
    }

    // Returns ceilingBelow for the most flips of a kind, -1 where the kind has no move.
    [[gnu::always_inline]] bool kindBelow(int flips, bool grow, int limit, int& ceiling) {
        ceiling = -kInfinity;
        return flips < 0 || ceilingBelow(flips, grow, limit, ceiling);
    }

    // Returns the least a move can score: it cuts off uncounted when that reaches beta and the
    // mover surely keeps a move (no lost or finished score). A grow seals only pieces that
    // become the mover's; a jump frees at most its source and six of the mover's around it.
    [[gnu::always_inline]] int leastValue(int flips, bool grow) const {
        if (game.moveCount[s] <= ownMovesLossBound(!grow)) return -kInfinity;
        const int high = margin + grow + 2 * flips;
        const int lowMobility = mobility - mobilityLossBound(!grow);
        if constexpr (!WithEnclosed) return kPieceWeight * high + lowMobility;
        const int enclosed = enclosedBase - (grow ? 0 : 7);
        if (enclosedLow) return kPieceWeight * high + enclosed;
        return kPieceWeight * (high + enclosed) + lowMobility;
    }

    // Returns whether a move of the kind with that many flips surely reaches beta.
    [[gnu::always_inline]] bool reachesBeta(int flips, bool grow) const {
        return flips >= 0 && leastValue(0, grow) != -kInfinity &&
               flips >= flipsToGain(beta - leastValue(0, grow));
    }

    // Returns whether a counted move's value cuts off, keeping it as the ply's killer then.
    [[gnu::always_inline]] bool cutsOff(Move move, int value) {
        best = std::max(best, value);
        if (best < beta) return false;
        self.killer[ply][0] = move;
        return true;
    }

    // Keeps the class's bounds as those of moves left uncounted where it has moves.
    [[gnu::always_inline]] void leaveClass(CellMask cells, int growCeiling, int jumpCeiling) {
        const GameState& g = game;
        if ((cells & g.adjacentMask[s]) != 0) unexplored = std::max(unexplored, growCeiling);
        if (jumpCeiling > unexplored)
            for (CellMask m = cells; m != 0; m &= m - 1)
                if ((ringOfLowest(m) & g.pieceMask[s]) != 0) {
                    unexplored = jumpCeiling;
                    break;
                }
    }

    // Returns whether one of the moves into the cell, counted unless bounded, cuts off.
    [[gnu::always_inline]] bool destinationCutsOff(const NodeMasks& node, CellMask m, int flips, Move killer,
                                                   bool killerLegal) {
        const Square to = lowestSquare(m);
        // With enclosed pieces, a grow here seals exactly the pieces around it with no
        // other open neighbour, and the cell itself when it has none.
        int sealed = -1;
        if constexpr (WithEnclosed) {
            const CellMask open = kPlayableMask & ~(node.own | node.other);
            sealed = countCells(kNeighbourMask[to] & node.singleOpen) + ((kNeighbourMask[to] & open) == 0);
        }
        int growCeiling = 0;
        int jumpCeiling = 0;
        const bool growBounded = ceilingBelow(flips, true, std::max(alpha, best), growCeiling, sealed);
        const bool jumpsBounded = ceilingBelow(flips, false, std::max(alpha, best), jumpCeiling, sealed);
        const bool grows = (node.ownAdjacent & (m & -m)) != 0;
        CellMask sources = kRingMask[to] & node.own;
        if (grows && growBounded) unexplored = std::max(unexplored, growCeiling);
        if (sources != 0 && jumpsBounded) unexplored = std::max(unexplored, jumpCeiling);
        if ((!grows || growBounded) && (sources == 0 || jumpsBounded)) return false;
        const DestinationCounts dest = destinationCounts<WithEnclosed>(node, to);
        if (grows && !growBounded && !(killerLegal && killer == Move{kNoSquare, to}) &&
            cutsOff({kNoSquare, to}, countedValue<WithEnclosed>(countsAfterGrow<WithEnclosed>(dest))))
            return true;
        if (jumpsBounded) return false;
        for (; sources != 0; sources &= sources - 1) {
            const Square from = lowestSquare(sources);
            if (killerLegal && killer == Move{from, to}) continue;
            if (cutsOff({from, to},
                        countedValue<WithEnclosed>(countsAfterJump<WithEnclosed>(node, dest, from))))
                return true;
        }
        return false;
    }

    [[gnu::always_inline]] int value() {
        const GameState& g = game;
        int growCeiling = 0;
        int jumpCeiling = 0;
        // The reply that cut off at a sibling often cuts off here too: it is tried first.
        const Move killer = self.killer[ply][0];
        const bool killerLegal = isLegalMove(killer.from, killer.to);
        if (killerLegal) {
            const int least =
                leastValue(countCells(kNeighbourMask[killer.to] & g.pieceMask[o]), killer.from == kNoSquare);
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
        if (reachesBeta(growFlips, true)) {
            ++self.nodes;
            return leastValue(growFlips, true);
        }
        if (reachesBeta(jumpFlips, false)) {
            ++self.nodes;
            return leastValue(jumpFlips, false);
        }
        // No move that flips the most of its kind can beat alpha: none can.
        if (kindBelow(growFlips, true, alpha, growCeiling) &&
            kindBelow(boundJumpFlips, false, alpha, jumpCeiling))
            return std::max(growCeiling, jumpCeiling);
        if (killerLegal) {
            const NodeMasks around = nodeMasks<WithEnclosed, false>(s, killer.from);
            const DestinationCounts dest = destinationCounts<WithEnclosed>(around, killer.to);
            best = countedValue<WithEnclosed>(killer.from == kNoSquare
                                                  ? countsAfterGrow<WithEnclosed>(dest)
                                                  : countsAfterJump<WithEnclosed>(around, dest, killer.from));
            if (best >= beta) return best;
        }
        CellMask byFlips[7];
        destinationsByFlips(s, byFlips);
        // The masks for counting, worked out at the first move counted.
        NodeMasks node;
        bool nodeReady = false;
        for (int flips = 6; flips >= 0; --flips) {
            const CellMask cells = byFlips[flips];
            if (cells == 0) continue;
            // A class none of whose moves can beat the limit is bounded as a whole.
            if (ceilingBelow(flips, true, std::max(alpha, best), growCeiling) &&
                ceilingBelow(flips, false, std::max(alpha, best), jumpCeiling)) {
                leaveClass(cells, growCeiling, jumpCeiling);
                continue;
            }
            if (!nodeReady) {
                node = nodeMasks<WithEnclosed, true>(s);
                nodeReady = true;
            }
            for (CellMask m = cells; m != 0; m &= m - 1)
                if (destinationCutsOff(node, m, flips, killer, killerLegal)) return best;
        }
        return std::max(best, unexplored);
    }
};

// Returns the value of a node at the last ply: a pass there is scored as it stands.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int lastPlyChild(int alpha, int beta, int ply) {
    if (mustStop()) return 0;
    if (game.moveCount[game.sideToMove] == 0) {
        ++self.nodes;
        return staticValue();
    }
    return LastPly<WithEnclosed>(alpha, beta, ply).value();
}

// The pieces and empty cells a move of the side to move leaves, worked out without making it.
struct UnmadeMove {
    Side s, o;  // the mover and the replier
    bool jump;
    int flips;
    CellMask ownAfter, otherAfter, emptyAfter;
};

// The masks and counters of a node one ply above the last, read once for the bounds of all
// its moves.
struct UnmadeNode {
    Side s, o;  // the side to move and the replier
    CellMask own, other, empty, ownAdjacent, otherAdjacent;
    int pieceMargin;  // the replier's pieces less the mover's
    int moveMargin;   // the replier's moves less the mover's
    int ownMoves, otherMoves;
};

// Returns the masks and counters of the position on the board for the bounds of its moves.
[[gnu::always_inline]] inline UnmadeNode unmadeNode() {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    return {s,
            o,
            g.pieceMask[s],
            g.pieceMask[o],
            g.emptyMask,
            g.adjacentMask[s],
            g.adjacentMask[o],
            g.pieceCount[o] - g.pieceCount[s],
            g.moveCount[o] - g.moveCount[s],
            g.moveCount[s],
            g.moveCount[o]};
}

// Returns the pieces and empty cells the move of the side to move would leave.
[[gnu::always_inline]] inline UnmadeMove unmadeMove(const UnmadeNode& node, Move move) {
    const CellMask toBit = kCellBit[move.to];
    const CellMask flipped = kNeighbourMask[move.to] & node.other;
    return {node.s,
            node.o,
            move.from != kNoSquare,
            countCells(flipped),
            (node.own | flipped | toBit) & ~kCellBit[move.from],
            node.other & ~flipped,
            (node.empty & ~toBit) | kCellBit[move.from]};
}

// Returns the pieces and empty cells a jump from the cell leaves, from those that the grow
// into its destination leaves.
[[gnu::always_inline]] inline UnmadeMove jumpInstead(UnmadeMove grow, Square from) {
    grow.jump = true;
    grow.ownAfter &= ~kCellBit[from];
    grow.emptyAfter |= kCellBit[from];
    return grow;
}

// Returns the replier's enclosed pieces minus the mover's once the side to move has made
// the move, from the pieces with no open neighbour (enclosed) and with one (singleOpen)
// before it: filling the destination seals the pieces around it whose last open cell it
// was, all of them the mover's once flipped, and itself when it has no open neighbour;
// a jump's source, emptied, frees the enclosed pieces around it that are not next to the
// destination, and itself.
[[gnu::always_inline]] inline int enclosedMarginAfter(Move move, CellMask enclosed, CellMask singleOpen) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    const CellMask open = kPlayableMask & ~(g.pieceMask[s] | g.pieceMask[o]);
    const CellMask around = kNeighbourMask[move.to];
    const CellMask sealed = around & singleOpen;
    const CellMask aroundFrom = kNeighbourMask[move.from];
    const CellMask freed = ((aroundFrom & ~around) | kCellBit[move.from]) & enclosed;
    const int own = g.enclosedCount[s] + ((around & open) == 0) + countCells(sealed) -
                    countCells(sealed & aroundFrom) - countCells(freed & g.pieceMask[s]);
    const int other = g.enclosedCount[o] - countCells(freed & g.pieceMask[o]);
    return other - own;
}

// Returns the least value of a reply with that many flips, for the side that replies: from
// its least margin, mobility and enclosed pieces once the move is made.
template <bool WithEnclosed>
[[gnu::always_inline]] inline int replyLeast(int margin, int mobility, int enclosed, int replyFlips,
                                             bool grow) {
    const int high = margin + grow + 2 * replyFlips;
    const int low = mobility - mobilityLossBound(!grow);
    if constexpr (!WithEnclosed) return kPieceWeight * high + low;
    if (searchRecord.variantFlag) return kPieceWeight * high + enclosed - (grow ? 0 : 7);
    return kPieceWeight * (high + enclosed - (grow ? 0 : 7)) + low;
}

// Returns whether the side to move's move is refuted without making it, at a node one ply
// above the last: a reply of the other side, the ply's killer or a grow with enough flips,
// surely reaches the reply's beta by the bounds on what the move changes. least is then
// that reply's least value, for the side that replies.
template <bool WithEnclosed>
[[gnu::always_inline]] inline bool refutedUnmade(Move move, const UnmadeNode& node, const UnmadeMove& after,
                                                 const NodeMasks& board, Move killer, int replyBeta,
                                                 int& least) {
    const auto [s, o, jump, flips, ownAfter, otherAfter, emptyAfter] = after;
    // The replying side's least moves, margin and mobility once the move is made.
    const int replierMoves = node.otherMoves - otherMovesLossBound(flips);
    if (replierMoves <= ownMovesLossBound(false)) return false;
    const int margin = node.pieceMargin - !jump - 2 * flips;
    const int mobility = node.moveMargin - mobilityGainBound(flips, jump);
    // The enclosed pieces the move leaves are worked out exactly; a reply's grow loses none
    // of the replier's, its jump at most seven.
    const int enclosed = WithEnclosed ? enclosedMarginAfter(move, board.enclosed, board.singleOpen) : 0;
    if ((emptyAfter & kCellBit[killer.to]) != 0) {
        const bool grow = killer.from == kNoSquare;
        const bool legal = grow ? (kNeighbourMask[killer.to] & otherAfter) != 0
                                : (otherAfter & kRingMask[killer.to] & kCellBit[killer.from]) != 0;
        if (legal && (grow || replierMoves > ownMovesLossBound(true))) {
            least = replyLeast<WithEnclosed>(margin, mobility, enclosed,
                                             countCells(kNeighbourMask[killer.to] & ownAfter), grow);
            if (least >= replyBeta) return true;
        }
    }
    // A grow that flips is next to the mover after the move: within two steps of its
    // destination if not before.
    const int need = flipsToGain(replyBeta - replyLeast<WithEnclosed>(margin, mobility, enclosed, 0, true));
    if (need > 6) return false;
    const CellMask flipping =
        need == 0 ? kPlayableMask : node.ownAdjacent | kNeighbourMask[move.to] | kRingMask[move.to];
    for (CellMask m = emptyAfter & node.otherAdjacent & flipping; m != 0; m &= m - 1) {
        const CellMask around = neighboursOfLowest(m);
        const int replyFlips = countCells(around & ownAfter);
        if (replyFlips >= need && (around & otherAfter) != 0) {
            least = replyLeast<WithEnclosed>(margin, mobility, enclosed, replyFlips, true);
            return true;
        }
    }
    return false;
}

// Returns the most a reply with that many flips (-1: none) can score, for the side that
// replies, from its margin and the most its mobility can be once the move is made.
[[gnu::always_inline]] inline int replyCeiling(int margin, int mobility, int replyFlips, bool grow) {
    if (replyFlips < 0) return -kInfinity;
    return kPieceWeight * (margin + grow + 2 * replyFlips) +
           std::min(mobility + mobilityGainBound(replyFlips, !grow), kLowTermMost);
}

// Returns the least value, for the side to move, of its move at a node one ply above the
// last in phase 0, bounded without making it: the replies that flip the most of their kind
// score at most the bounds on what either move changes; -kInfinity where the bounds may
// miss a finished game or a side left without moves.
[[gnu::always_inline]] inline int leastUnmade(Move move, const UnmadeNode& node, const UnmadeMove& after) {
    const auto [s, o, jump, flips, ownAfter, otherAfter, emptyAfter] = after;
    if (node.otherMoves <= otherMovesLossBound(flips)) return -kInfinity;
    // The replies, as in the last ply: the cells next to the replier before the move hold
    // all its grows after it, a grow bounds the jumps into its cell, and only cells next to
    // the mover after the move, within two steps of its destination if not before, flip.
    const CellMask flipping = node.ownAdjacent | kNeighbourMask[move.to] | kRingMask[move.to];
    const CellMask grows = emptyAfter & node.otherAdjacent;
    const CellMask jumps = emptyAfter & ~node.otherAdjacent;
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
    if (mostFlips < 0 || node.ownMoves <= ownMovesLossBound(jump) + otherMovesLossBound(mostFlips))
        return -kInfinity;
    // The replier's margin after the move, and the most its mobility can be.
    const int margin = node.pieceMargin - !jump - 2 * flips;
    const int mobility = node.moveMargin + mobilityLossBound(jump);
    return -std::max(replyCeiling(margin, mobility, growFlips, true),
                     replyCeiling(margin, mobility, jumpFlips, false));
}

// A node one ply above the last (fail-soft), without the table: its values serve no other
// node, and its moves are ordered cheaply, the killers first, then by destinations with the
// most flips, the grow before the jumps. A move changes only the masks and counters, then
// the last ply counts the replies from them.
template <bool WithEnclosed>
struct OneAboveLast {
    int alpha, beta, ply;
    Side s;
    Move killers[2];
    Move reply;  // the last ply's killer, tried first to refute a move unmade
    MaskState before;
    UnmadeNode counters;
    // With enclosed pieces, the masks every move shares, for the whole board.
    NodeMasks board;
    int margin;
    int best = -kInfinity;
    int unexplored = -kInfinity;  // the highest bound of a move left untried
    bool first = true;

    [[gnu::always_inline]] OneAboveLast(int alphaIn, int betaIn, int plyIn)
        : alpha(alphaIn),
          beta(betaIn),
          ply(plyIn),
          s(game.sideToMove),
          killers{self.killer[plyIn][0], self.killer[plyIn][1]},
          reply(self.killer[plyIn + 1][0]),
          before(maskState()),
          counters(unmadeNode()),
          margin(game.pieceCount[s] - game.pieceCount[s ^ 1]) {}

    // Returns the value of the move made on the masks, from the last ply's window (a, b).
    [[gnu::always_inline]] int madeValue(int a, int b) {
        GameState& g = game;
        if (g.moveCount[kO] == 0 && g.moveCount[kX] == 0) return staticValue();
        return valueFromChild<false>([&] { return lastPlyChild<WithEnclosed>(-b, -a, ply + 1); });
    }

    // Returns the value of the move (a bound outside the window), made only when the bounds
    // without making it prove neither a cut-off nor a refutation. A killer is likely to
    // cut off, any other move to be refuted: that is tested first.
    [[gnu::always_inline]] int moveValue(Move move, const UnmadeMove& after, bool killer) {
        // With enclosed pieces the bounds of the replies are too wide to prove a cut-off.
        if (killer && !WithEnclosed)
            if (const int least = leastUnmade(move, counters, after); least >= beta) return least;
        if (int bound; refutedUnmade<WithEnclosed>(move, counters, after, board, reply, -alpha, bound))
            return -bound;
        if (!killer && !WithEnclosed)
            if (const int least = leastUnmade(move, counters, after); least >= beta) return least;
        if constexpr (WithEnclosed)
            makeMasksOnly<true, true>(board, move);
        else
            makeMasksOnly<false, true>(s, move);
        int v;
        if (first) {
            v = madeValue(alpha, beta);
        } else {
            v = madeValue(alpha, alpha + 1);
            if (v > alpha && v < beta) v = madeValue(alpha, beta);
        }
        setMaskState(before);
        return v;
    }

    // Returns whether the move, valued, cuts off; after is what it leaves.
    [[gnu::always_inline]] bool cutsOff(Move move, const UnmadeMove& after, bool killer = false) {
        ++self.nodes;
        const int v = moveValue(move, after, killer);
        first = false;
        if (v <= best) return false;
        best = v;
        if (v > alpha) alpha = v;
        if (alpha < beta) return false;
        noteCutoff(move, ply);
        return true;
    }

    // Returns the most a move can score: the won score of the margin it leaves, which the
    // reply can only lower.
    [[gnu::always_inline]] int wonCeiling(int flips, bool grow) const {
        return toValue(kWonBase) + margin + grow + 2 * flips;
    }

    // Returns whether the moves of the kind with that many flips cannot beat the best so far,
    // keeping their ceiling as that of moves left untried.
    [[gnu::always_inline]] bool bounded(int flips, bool grow) {
        const int ceiling = wonCeiling(flips, grow);
        if (ceiling > std::max(alpha, best)) return false;
        unexplored = std::max(unexplored, ceiling);
        return true;
    }

    [[gnu::always_inline]] bool isKiller(Move move) const { return move == killers[0] || move == killers[1]; }

    [[gnu::always_inline]] int value() {
        // Near the won range, the won ceiling bounds the moves that cannot beat the best so far.
        if (const int ceiling = wonCeiling(std::min<int>(6, game.pieceCount[s ^ 1]), true); ceiling <= alpha)
            return ceiling;
        if constexpr (WithEnclosed) board = nodeMasks<true, true>(s);
        for (int k = 0; k < 2; ++k)
            if (isLegalMove(killers[k].from, killers[k].to) && !(k == 1 && killers[1] == killers[0]) &&
                cutsOff(killers[k], unmadeMove(counters, killers[k]), true))
                return best;
        CellMask byFlips[7];
        destinationsByFlips(s, byFlips);
        for (int flips = 6; flips >= 0; --flips) {
            // The classes of fewer flips are bounded lower still.
            if (byFlips[flips] != 0 && bounded(flips, true)) break;
            for (CellMask m = byFlips[flips]; m != 0; m &= m - 1) {
                const Square to = lowestSquare(m);
                const UnmadeMove grow = unmadeMove(counters, {kNoSquare, to});
                // The killers were tried first: only the moves into their cells can be one.
                const bool killerHere = killers[0].to == to || killers[1].to == to;
                if ((before.adjacentMask[s] & kCellBit[to]) != 0 &&
                    !(killerHere && isKiller({kNoSquare, to})) && !bounded(flips, true) &&
                    cutsOff({kNoSquare, to}, grow))
                    return best;
                for (CellMask r = kRingMask[to] & before.pieceMask[s]; r != 0; r &= r - 1) {
                    const Move jump{lowestSquare(r), to};
                    if (!(killerHere && isKiller(jump)) && !bounded(flips, false) &&
                        cutsOff(jump, jumpInstead(grow, jump.from)))
                        return best;
                }
            }
        }
        return std::max(best, unexplored);
    }
};

// Returns the cells whose count, kept in bit planes, is not zero.
[[gnu::always_inline]] inline CellMask anyCounted(const CellMask (&count)[3]) {
    return count[0] | count[1] | count[2];
}

// Returns the highest of the counts, kept in bit planes, of the cells of a non-empty mask,
// keeping in the mask only the cells that have it.
[[gnu::always_inline]] inline int mostCounted(const CellMask (&count)[3], CellMask& cells) {
    int most = 0;
#pragma GCC unroll 3
    for (int plane = 2; plane >= 0; --plane) {
        const CellMask counted = cells & count[plane];
        const bool any = counted != 0;
        cells = any ? counted : cells;
        most |= int{any} << plane;
    }
    return most;
}

// Returns whether one of the pieces is next to one of the cells or two steps from it.
[[gnu::always_inline]] inline bool reachesAny(CellMask pieces, CellMask cells) {
    for (CellMask m = cells; m != 0; m &= m - 1)
        if (((neighboursOfLowest(m) | ringOfLowest(m)) & pieces) != 0) return true;
    return false;
}

// Returns the most a last move of the side with the pieces own, against other, raises its
// margin with its enclosed pieces less the other side's: its grow, two per flip and the
// pieces it seals, which have its cell as their only open one, and for a jump also the
// other side's enclosed pieces that its source, emptied, frees. openCount holds the open
// neighbours of every cell.
[[gnu::always_inline]] inline int lastMoveGain(CellMask own, CellMask other, CellMask empty,
                                               const CellMask (&openCount)[3]) {
    const CellMask open = kPlayableMask & ~(own | other);
    const CellMask touchesOpen = openCount[0] | openCount[1] | openCount[2];
    const CellMask singleOpen = (own | other) & openCount[0] & ~openCount[1] & ~openCount[2];
    const CellMask otherEnclosed = other & ~touchesOpen;
    // A jump frees at most the most enclosed pieces of the other side next to one of its pieces.
    CellMask nextToEnclosed = 0;
    for (CellMask m = otherEnclosed; m != 0; m &= m - 1) nextToEnclosed |= neighboursOfLowest(m);
    int freed = 0;
    for (CellMask m = own & nextToEnclosed; m != 0; m &= m - 1)
        freed = std::max(freed, countCells(neighboursOfLowest(m) & otherEnclosed));
    int gain = 0;
    for (CellMask m = empty; m != 0; m &= m - 1) {
        const CellMask around = neighboursOfLowest(m);
        const int flips =
            2 * countCells(around & other) + countCells(around & singleOpen) + ((around & open) == 0);
        const int grow = (around & own) != 0 ? flips + 1 : -kInfinity;
        const int jump = (ringOfLowest(m) & own) != 0 ? flips + freed : -kInfinity;
        gain = std::max({gain, grow, jump});
    }
    return gain;
}

// Counts the open neighbours of every cell of the node two plies above the last, at the
// first call.
[[gnu::always_inline]] inline void countOpenNeighbours(TwoAboveLast& node) {
    if (node.openReady) return;
    countAround(node.openCount, kPlayableMask & ~(game.pieceMask[kO] | game.pieceMask[kX]));
    node.openReady = true;
}

// Returns the side's pieces that reach at least the given number of empty cells.
[[gnu::always_inline]] inline CellMask piecesReaching(Side side, int cells) {
    const GameState& g = game;
    CellMask mobile = 0;
    for (CellMask m = g.pieceMask[side]; m != 0; m &= m - 1)
        mobile |= lowestIf(m, countCells((neighboursOfLowest(m) | ringOfLowest(m)) & g.emptyMask) >= cells);
    return mobile;
}

}  // namespace

[[TULKA_CLONED]] int ceilingTwoAboveLast(Move move, int limit, TwoAboveLast& node) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    const CellMask toBit = kCellBit[move.to];
    const CellMask fromBit = kCellBit[move.from];
    const CellMask flipped = kNeighbourMask[move.to] & g.pieceMask[o];
    const CellMask own = (g.pieceMask[s] | flipped | toBit) & ~fromBit;
    const CellMask other = g.pieceMask[o] & ~flipped;
    const CellMask empty = (g.emptyMask & ~toBit) | fromBit;
    // The pieces of each side around every cell once the move is made.
    if (!node.countsReady) {
        countAround(node.ownCount, g.pieceMask[s]);
        countAround(node.otherCount, g.pieceMask[o]);
        node.countsReady = true;
    }
    CellMask ownAround[3] = {node.ownCount[0], node.ownCount[1], node.ownCount[2]};
    CellMask otherAround[3] = {node.otherCount[0], node.otherCount[1], node.otherCount[2]};
    countUp(ownAround, kNeighbourMask[move.to]);
    for (CellMask m = flipped; m != 0; m &= m - 1) {
        countUp(ownAround, neighboursOfLowest(m));
        countDown(otherAround, neighboursOfLowest(m));
    }
    countDown(ownAround, kNeighbourMask[move.from]);
    // The reply: the other side's grow with the most flips, the lowest cell of those, looked
    // for where it flips something, next to the mover's pieces before the move or within two
    // steps of its destination.
    const CellMask flipping = g.adjacentMask[s] | kNeighbourMask[move.to] | kRingMask[move.to];
    CellMask replyCell = empty & g.adjacentMask[o] & flipping & anyCounted(otherAround);
    if (replyCell == 0) return kInfinity;
    const int replyFlips = mostCounted(ownAround, replyCell);
    replyCell &= -replyCell;
    // The mover's margin after both moves, with its enclosed pieces less the other side's
    // where they count in the high term: the reply only seals the other side's.
    const bool enclosedInHigh = searchRecord.phaseFlag && !searchRecord.variantFlag;
    int enclosedMargin = 0;
    if (enclosedInHigh) {
        countOpenNeighbours(node);
        const CellMask pieces = g.pieceMask[s] | g.pieceMask[o];
        const CellMask* open = node.openCount;
        enclosedMargin = enclosedMarginAfter(move, pieces & ~anyCounted(node.openCount),
                                             pieces & open[0] & ~(open[1] | open[2]));
    }
    const int margin = g.pieceCount[s] - g.pieceCount[o] + (move.from == kNoSquare) +
                       2 * countCells(flipped) - 1 - 2 * replyFlips - enclosedMargin;
    if (kPieceWeight * (margin + 1) + kLowTermMost > limit) return kInfinity;
    const Square replyTo = lowestSquare(replyCell);
    const CellMask replyFlipped = kNeighbourMask[replyTo] & own;
    const CellMask ownLast = own & ~replyFlipped;
    const CellMask otherLast = other | replyFlipped | replyCell;
    const CellMask emptyLast = empty & ~replyCell;
    countUp(otherAround, kNeighbourMask[replyTo]);
    for (CellMask m = replyFlipped; m != 0; m &= m - 1) countUp(otherAround, neighboursOfLowest(m));
    // The last move with the most flips: the cells around the most of the other side's
    // pieces, the most first, until the mover reaches one of them.
    int lastFlips = 0;
    for (CellMask cells = emptyLast & anyCounted(otherAround); cells != 0;) {
        CellMask most = cells;
        const int flips = mostCounted(otherAround, most);
        if (reachesAny(ownLast, most)) {
            lastFlips = flips;
            break;
        }
        cells &= ~most;
    }
    // Where enclosed pieces count in the high term, the pieces a last move seals add to this.
    if (kPieceWeight * (margin + 1 + 2 * lastFlips) + kLowTermMost > limit) return kInfinity;
    // A won or finished game scores above the bound: the other side must keep a move through
    // the reply and the last move, which fill two cells and flip at most six of its pieces.
    if (g.moveCount[o] <= otherMovesLossBound(countCells(flipped)) + ownMovesLossBound(false) +
                              otherMovesLossBound(lastFlips)) {
        if (!node.mobileReady) {
            node.otherMobile = piecesReaching(o, 4);
            node.mobileReady = true;
        }
        if (countCells(node.otherMobile & ~flipped) < 7) return kInfinity;
    }
    if (!enclosedInHigh) return kPieceWeight * (margin + 1 + 2 * lastFlips) + kLowTermMost;
    // A last move seals at most seven pieces, and a jump frees at most six more.
    if (const int loose = kPieceWeight * (margin + 2 * lastFlips + 13) + kLowTermMost; loose <= limit)
        return loose;
    CellMask openCount[3] = {node.openCount[0], node.openCount[1], node.openCount[2]};
    countDown(openCount, kNeighbourMask[move.to]);
    countUp(openCount, kNeighbourMask[move.from]);
    countDown(openCount, kNeighbourMask[replyTo]);
    return kPieceWeight * (margin + lastMoveGain(ownLast, otherLast, emptyLast, openCount)) + kLowTermMost;
}

// The last two plies in each phase, built also for processors with popcount.
[[TULKA_HOT_NODE]] int lastPlyNodeWithoutEnclosed(int alpha, int beta, int ply) {
    return LastPly<false>(alpha, beta, ply).value();
}
[[TULKA_HOT_NODE]] int lastPlyNodeWithEnclosed(int alpha, int beta, int ply) {
    return LastPly<true>(alpha, beta, ply).value();
}
[[TULKA_HOT_NODE]] int oneAboveLastNodeWithoutEnclosed(int alpha, int beta, int ply) {
    return OneAboveLast<false>(alpha, beta, ply).value();
}
[[TULKA_HOT_NODE]] int oneAboveLastNodeWithEnclosed(int alpha, int beta, int ply) {
    return OneAboveLast<true>(alpha, beta, ply).value();
}

}  // namespace tulka::fast
