// Stepping backwards and forwards through the recorded line.
#pragma once

namespace tulka {

// Takes back one move, and a pass before it, so the side to move can move again.
void stepBack();

// Makes the next recorded move again, and a recorded pass right after it.
void stepForward();

// Makes every recorded move again up to the end of the recorded line.
void forwardToEnd();

// Takes back every move of the game.
void backToStart();

// Gives both sides to the user, as every history command and a load do.
void handBothSidesToUser();

}  // namespace tulka
