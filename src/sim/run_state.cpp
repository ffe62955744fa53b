// run_state.cpp: the run request and the constant kind sets of a run.
#include "sim/run.h"

bool SimRequested;
bool ClickableKinds[16];
bool OpenKinds[16];
