#include "ai/table_node.h"
#include "ai/search_record.h"

#include "ai/last_plies.h"
#include "ai/masks_only_move.h"
#include "ai/move_ordering.h"
#include "ai/transposition_table.h"
#include "engine/child_step.h"

namespace tulka::fast {

namespace {

// From this depth on, a node looks up its children in the table before searching any but
// the table's move: one stored as failing low for its mover cuts this node off at once.
constexpr int kChildLookupDepth = 3;

// Returns the least value, for the side to move, that a child stored in the table proves
// for one of the moves: a cut-off when it reaches beta; -kInfinity when none is stored so.
int storedChildCutoff(const OrderedMove* list, int count, int d, int beta, PositionKey key, Move& move) {
    PositionKey childKeys[kMaxMoves];
    for (int i = 0; i < count; ++i) {
        childKeys[i] = keyAfterMove(key, list[i].move);
        prefetchTable(childKeys[i]);
    }
    for (int i = 0; i < count; ++i) {
        const TableEntry child = probeTable(childKeys[i], static_cast<std::uint8_t>(d - 1));
        if ((child.bound == Bound::upper || child.bound == Bound::exact) && -child.value >= beta) {
            move = list[i].move;
            return -child.value;
        }
    }
    return -kInfinity;
}

// Returns the value of the move for the side to move: made, valued and taken back.
int tryMove(Move move, int d, int alpha, int beta, PositionKey key, int ply) {
    const TrialMove trial(move, d, key);
    return valueAfterMove(d, alpha, beta, trial.childKey(), ply);
}

// Returns the value of the move for the side to move; all but a node's first move get a
// null window first and a full one only when they land inside the window.
int searchMove(Move move, int d, int alpha, int beta, PositionKey key, int ply, bool first) {
    if (first) return tryMove(move, d, alpha, beta, key, ply);
    const TrialMove trial(move, d, key);
    int v = valueAfterMove(d, alpha, alpha + 1, trial.childKey(), ply);
    if (v > alpha && v < beta) v = valueAfterMove(d, alpha, beta, trial.childKey(), ply);
    return v;
}

// What a node with the table keeps while it tries its moves.
struct TableNode {
    int d, alpha, beta, ply;
    PositionKey key;
    int best = -kInfinity;
    Move bestMove{kNoSquare, kNoSquare};
    int searched = 0;

    TwoAboveLast twoAboveLast{};

    // Returns whether the node is done with the move searched: a cut-off or a stop. Two
    // plies above the last, a move that the bounds fail low is not made.
    [[gnu::always_inline]] bool doneAfter(Move move) {
        if (d == 2)
            if (const int ceiling = ceilingTwoAboveLast(move, alpha, twoAboveLast); ceiling <= alpha) {
                ++self.nodes;
                if (ceiling > best) {
                    best = ceiling;
                    bestMove = move;
                }
                return false;
            }
        const int v = searchMove(move, d, alpha, beta, key, ply, searched++ == 0);
        if (stopping()) return true;
        if (v <= best) return false;
        best = v;
        bestMove = move;
        if (v > alpha) alpha = v;
        if (alpha < beta) return false;
        noteTableCutoff(move, d);
        return true;
    }

    // Returns whether the node is done after the grows or the jumps into the cells, those
    // already tried aside.
    bool doneAfterMovesInto(CellMask cells, bool grows, Move tried, Move triedToo) {
        const GameState& g = game;
        const Side s = g.sideToMove;
        if (grows) {
            for (CellMask m = cells & g.adjacentMask[s]; m != 0; m &= m - 1)
                if (const Move move{kNoSquare, lowestSquare(m)};
                    !(move == tried) && !(move == triedToo) && doneAfter(move))
                    return true;
            return false;
        }
        for (CellMask m = cells; m != 0; m &= m - 1) {
            const Square to = lowestSquare(m);
            for (CellMask r = kRingMask[to] & g.pieceMask[s]; r != 0; r &= r - 1)
                if (const Move move{lowestSquare(r), to};
                    !(move == tried) && !(move == triedToo) && doneAfter(move))
                    return true;
        }
        return false;
    }

    // Returns whether the node two plies above the last is done after its moves, the tried
    // move aside. Most of them are settled by bounds unmade, which ranking them all would
    // cost more than it spares: the highest ranked comes first, and it usually cuts off;
    // the others follow by flips, most first, a grow before the jumps.
    bool doneAfterTwoAboveLast(Move tried) {
        const FlipPlanes planes = flipPlanes();
        const Move first = highestRankedMove(planes, tried);
        if (first.to == kNoSquare) return false;
        if (doneAfter(first)) return true;
        for (int k = kMostFlips; k >= 0; --k) {
            const CellMask cells = cellsFlipping(planes, k);
            if (doneAfterMovesInto(cells, true, tried, first) ||
                doneAfterMovesInto(cells, false, tried, first))
                return true;
        }
        return false;
    }
};

}  // namespace

int valueAfterMove(int d, int alpha, int beta, PositionKey childKey, int ply) {
    GameState& g = game;
    if (d == 0 || (g.moveCount[kO] == 0 && g.moveCount[kX] == 0)) return staticValue();
    return valueFromChild([&] { return searchNode(d - 1, -beta, -alpha, childKey, ply + 1); });
}

int searchNode(int d, int alpha, int beta, PositionKey key, int ply) {
    GameState& g = game;
    if (mustStop()) return 0;
    if (d == 0 && g.moveCount[g.sideToMove] == 0) {
        ++self.nodes;
        return staticValue();
    }
    if (g.moveCount[g.sideToMove] == 0) {
        return tryMove({kNoSquare, kPassSquare}, d, alpha, beta, key, ply);
    }
    if (d == 0)
        return searchRecord.phaseFlag ? lastPlyNodeWithEnclosed(alpha, beta, ply)
                                      : lastPlyNodeWithoutEnclosed(alpha, beta, ply);
    if (d == 1)
        return searchRecord.phaseFlag ? oneAboveLastNodeWithEnclosed(alpha, beta, ply)
                                      : oneAboveLastNodeWithoutEnclosed(alpha, beta, ply);

    const TableEntry stored = probeTable(key, static_cast<std::uint8_t>(d));
    if (stored.bound == Bound::exact) return stored.value;
    if (stored.bound == Bound::lower && stored.value >= beta) return stored.value;
    if (stored.bound == Bound::upper && stored.value <= alpha) return stored.value;
    TableNode node{d, alpha, beta, ply, key};
    // The table's move comes first: it is tried before the other moves are generated, which
    // a cut-off by it spares.
    const Move tableMove{stored.from, stored.to};
    const bool tableMoveTried = isLegalMove(tableMove.from, tableMove.to);
    if (!tableMoveTried || !node.doneAfter(tableMove)) {
        const Move tried = tableMoveTried ? tableMove : Move{kNoSquare, kNoSquare};
        if (d == 2) {
            node.doneAfterTwoAboveLast(tried);
        } else {
            OrderedMove list[kMaxMoves];
            const int count = orderMoves(list, tableMove);
            if (Move move{kNoSquare, kNoSquare}; d >= kChildLookupDepth)
                if (const int least = storedChildCutoff(list, count, d, beta, key, move); least >= beta) {
                    storeTable(key, tableEntry(Bound::lower, d, least, move));
                    noteTableCutoff(move, d);
                    return least;
                }
            for (int i = 0; i < count; ++i) {
                placeNextMove(list, i, count);
                const Move move = list[i].move;
                if (move == tried) continue;
                if (node.doneAfter(move)) break;
            }
        }
    }
    if (stopping()) return 0;
    const int best = node.best;
    const Bound bound = best <= alpha ? Bound::upper : best >= beta ? Bound::lower : Bound::exact;
    storeTable(key, tableEntry(bound, d, best, node.bestMove));
    return best;
}

}  // namespace tulka::fast
