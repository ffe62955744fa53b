// check_box.h: a check run from inside the program on the drawing in memory, as a
// student checks before handing in: a check file dropped on the window or the page,
// or named at the start (talven --check CHECK); the report in a box, scrolled when
// long; F5 runs the last check again.
#pragma once

// Reads the check file (program form), runs it on the circuit in memory and shows the
// report, or the check's error, in the box; it becomes the last check.
void CheckCommand(const char *file);
void CheckAgainCommand(); // the last check again; a beep when there is none
// A check to run once control is back in the main loop, after the circuit to open that
// came with it (talven --check CHECK FILE, a circuit and a check dropped on the page).
void CheckWhenReady(const char *file);
void RunRequestedCheck(); // the main loop, after it took the file to open
