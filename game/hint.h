// The hint: the move the computer would play for the side to move, shown and
// not played.
#pragma once

namespace tulka {

// Thinks as the computer would at the selected level and variant and shows the move
// it finds, marked on the board and named in the settings block; a key pressed during
// the think stops it and shows nothing. The history, the sides and the settings stay.
void showHint();

// Marks the hinted move's squares while a key is awaited.
void drawHintMarks();

// Erases the marks and the hint's name: the hint lasts until the next key.
void clearHint();

}  // namespace tulka
