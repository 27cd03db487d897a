#include "display/wide_view.h"

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "display/display.h"
#include "display/layout.h"
#include "display/screen_state.h"
#include "engine/board.h"
#include "engine/move_text.h"

namespace tulka {

namespace {

// The extra room: right of the gap at column 81, and below the legend and row 25.
constexpr int kRightColumn = kScreenColumns + 2;
constexpr int kBottomRow = kScreenRows + 1;

// The map: each name 4 columns from the next in its row, each row 2 columns left of
// the one above, as the board's cells stand; E1, the leftmost, at the map's left edge.
constexpr int kMapWidth = 34;
constexpr int kMapHeight = 10;  // the title, then rows A to I
constexpr int kAnalysisWidth = 30;
constexpr int kAnalysisDepthsShown = 9;  // the deepest iterations of a longer think
constexpr int kAnalysisHeight = 2 + kAnalysisDepthsShown;
constexpr int kMoveEntryWidth = 11;  // as in a saved game: "%4d " and the move's five characters
constexpr int kMovesMinHeight = 2;

constexpr std::uint8_t kNoScoreSide = 2;

struct KeptAnalysis {
    Side side = kNoScoreSide;
    int count = 0;
    AnalysisStep steps[kMaxSearchPlies] = {};
};

KeptAnalysis analysis;

// The v key's setting: the views may take the rows below the board while the legend is hidden.
bool viewsBelowBoard = false;

// The rows below the board that the views may take: the legend's, but its title row.
constexpr int kBelowBoardRow = kLegendTitleRow + 1;
constexpr int kBelowBoardWidth = kScreenColumns / 2;

// Returns whether the views take the rows below the board now.
bool belowBoardInUse() { return viewsBelowBoard && !screenState.legendShown; }

// A part of the extra room: where its next view starts, its width and its last row.
struct Area {
    int column;
    int row;
    int width;
    int lastRow;
};

void blank(int column, int row, int width) {
    moveCursor(column, row);
    printFormatted("%*s", width, "");
}

void drawMap(int column, int row) {
    setTextColour(kDarkGrey);
    moveCursor(column, row);
    printFormatted("%-*s", kMapWidth, "Cells: rows A-I, 1-9 to the right");
    setTextColour(kLightGrey);
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (!isPlayable(square)) continue;
        const int t = square - kFirstSquare;
        moveCursor(column + 8 + 4 * (t % 10) - 2 * (t / 10), row + 1 + t / 10);
        printSquareName(static_cast<Square>(square));
    }
}

void drawAnalysis(int column, int row) {
    moveCursor(column, row);
    if (analysis.side == kNoScoreSide)
        printFormatted("%-*s", kAnalysisWidth, "Analysis: no think yet");
    else
        printFormatted("Analysis, in pieces for %c:", sideLetter(analysis.side));
    moveCursor(column, row + 1);
    setTextColour(kDarkGrey);
    printFormatted("%-*s", kAnalysisWidth, "depth  move    score");
    setTextColour(kLightGrey);
    const int first = std::max(0, analysis.count - kAnalysisDepthsShown);
    for (int k = first; k < analysis.count; ++k) {
        const AnalysisStep& step = analysis.steps[k];
        moveCursor(column, row + 2 + k - first);
        printFormatted("%5d  %-5s  %s", k + 1, moveWord(moveText(step.move)), piecesText(step.score).data());
    }
}

// Returns the length of the recorded line.
int recordedLength() {
    int length = 0;
    while (length < kMaxGameMoves && game.historyTo[length] != 0) ++length;
    return length;
}

void drawMoves(const Area& area) {
    const int perRow = std::max(1, area.width / kMoveEntryWidth);
    const int rows = area.lastRow - area.row;  // below the title
    const int length = recordedLength();
    // Whole rows from the start, or so that the move just made shows on the last row.
    const int lastShown = std::max<int>(game.moveNumber, 1) - 1;
    const int firstRow = std::max(0, lastShown / perRow - rows + 1);
    moveCursor(area.column, area.row);
    printFormatted("Moves (%d made", game.moveNumber);
    if (length > game.moveNumber) printFormatted(", %d to make again, grey", length - game.moveNumber);
    printFormatted("):");
    for (int i = firstRow * perRow; i < length && i < (firstRow + rows) * perRow; ++i) {
        moveCursor(area.column + kMoveEntryWidth * (i % perRow), area.row + 1 + i / perRow - firstRow);
        setTextColour(i < game.moveNumber ? kLightGrey : kDarkGrey);
        printFormatted("%4d %s", i + 1, moveText({game.historyFrom[i], game.historyTo[i]}).data());
    }
    setTextColour(kLightGrey);
}

// Returns the area a view of the width and height fits, or nullptr.
template <std::size_t N>
Area* placeView(Area (&areas)[N], int width, int height) {
    for (Area& area : areas)
        if (area.width >= width && area.lastRow - area.row + 1 >= height) return &area;
    return nullptr;
}

}  // namespace

PiecesText piecesText(Score score) {
    PiecesText text = {};
    constexpr Score kWonBelow = 0xFF80;   // 0xFFC0 + a margin of at most 61 pieces either way
    constexpr Score kLostAbove = 0x0080;  // 0x0040 + the same
    if (score >= kWonBelow)
        std::snprintf(text.data(), text.size(), "won %+d", score - 0xFFC0);
    else if (score <= kLostAbove)
        std::snprintf(text.data(), text.size(), "lost %+d", score - 0x0040);
    else
        std::snprintf(text.data(), text.size(), "%+.2f", (score - 0x8000) / 256.0);
    return text;
}

void showThinkAnalysis(Side side, const AnalysisStep* steps, int count) {
    analysis.side = side;
    analysis.count = std::clamp(count, 0, static_cast<int>(kMaxSearchPlies));
    std::copy_n(steps, analysis.count, analysis.steps);
    drawWideViews();
}

void forgetThinkAnalysis() { analysis = KeptAnalysis{}; }

void drawWideViews() {
    const int columns = windowColumns();
    const int rows = windowRows();
    if (columns <= kScreenColumns && rows <= kScreenRows && !belowBoardInUse()) return;
    clearWideViews();
    const int belowLastRow = belowBoardInUse() ? std::min(kLegendLastRow, rows) : 0;
    Area areas[4] = {{kRightColumn, 1, columns - kRightColumn + 1, rows},
                     {1, kBottomRow, kScreenColumns, rows},
                     {1, kBelowBoardRow, kBelowBoardWidth, belowLastRow},
                     {1 + kBelowBoardWidth, kBelowBoardRow, kBelowBoardWidth, belowLastRow}};
    if (Area* area = placeView(areas, kMapWidth, kMapHeight)) {
        drawMap(area->column, area->row);
        area->row += kMapHeight + 1;
    }
    if (Area* area = placeView(areas, kAnalysisWidth, kAnalysisHeight)) {
        drawAnalysis(area->column, area->row);
        area->row += kAnalysisHeight + 1;
    }
    if (Area* area = placeView(areas, kMoveEntryWidth * 3, kMovesMinHeight)) drawMoves(*area);
    locateCell(screenState.cursorSquare);  // the located cell as the input leaves it
}

void clearWideViews() {
    const int columns = windowColumns();
    const int rows = windowRows();
    if (columns > kScreenColumns)
        for (int row = 1; row <= rows; ++row) blank(kScreenColumns + 1, row, columns - kScreenColumns);
    for (int row = kBottomRow; row <= rows; ++row) blank(1, row, kScreenColumns);
    if (belowBoardInUse())
        for (int row = kBelowBoardRow; row <= std::min(kLegendLastRow, rows); ++row)
            blank(1, row, kScreenColumns);
}

void toggleViewsBelowBoard() {
    const bool wasInUse = belowBoardInUse();
    if (wasInUse) clearWideViews();
    viewsBelowBoard = !viewsBelowBoard;
    if (!wasInUse) drawWideViews();
}

}  // namespace tulka
