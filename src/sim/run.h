// run.h: the simulation run and the flags the rest of the program sees of it.
#pragma once
#include "sim/scan.h"

extern bool SimRequested; // the menu asks the main loop for a run

void RunSimulation(); // one run, from the preparation to the restore; clears SimRequested
void ResetRunState(); // every element and node back to its rest state
