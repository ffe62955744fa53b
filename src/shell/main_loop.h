// main_loop.h: the one long-lived loop that hands each pass to a handler.
#pragma once

// Returns when both buttons are held at the end of a pass, once it has offered to save
// unsaved work.
void MainLoop();

// Where the arrow covers nothing, once a finger that moved it has let go: the bar's empty
// stretch between the last title with a box and "Help". False while leaving would change
// what the user is doing: a menu box is open, or a wire's first node waits for its
// partner.
bool ArrowRestingPlace(int *x, int *y);
