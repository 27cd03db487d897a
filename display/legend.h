// The key legend in rows 13 to 24, shown and hidden by F1 or '?'.
#pragma once

namespace tulka {

// Shows the legend when it is hidden and hides it when it shows.
void toggleLegend();

// Draws the legend again if it shows, after the screen was cleared.
void drawLegendIfShown();

// Blanks the rows of the legend.
void clearLegend();

}  // namespace tulka
