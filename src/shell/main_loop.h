// main_loop.h: the one long-lived loop that hands each pass to a handler.
#pragma once

// Returns when both buttons are held at the end of a pass, once it has offered to save
// unsaved work.
void MainLoop();
