// run.h: the simulation run and the flags the rest of the program sees of it.
#pragma once
#include "sim/scan.h"

extern bool SimRequested; // the menu asks the main loop for a run
// Push-buttons pressed only while the mouse button is held on them, as real ones are;
// off: each click presses or lets go. Switches always keep what the last click left.
extern bool MomentaryButtons;

void RunSimulation(); // one run, from the preparation to the restore; clears SimRequested
// Every element and node back to its rest state: the fields the run writes directly,
// outside the history's notes (circuit.h).
void ResetRunState();
