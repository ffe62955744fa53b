// run.h: the simulation run and the flags the rest of the program sees of it.
#pragma once
#include <cstdint>

extern bool SimRequested;          // the menu asks the main loop for a run
extern bool ClickableKinds[16];    // kinds operated by clicking during a run
extern bool OpenKinds[16];         // kinds whose form is an open contact
