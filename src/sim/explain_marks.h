// explain_marks.h: explaining during a run (the key e): a click on a load marks why it
// is on or off, a click on a coil, timer or contact marks where its name stands, and the
// marks go at the next click, at e, or when anything in the circuit changes state.
#pragma once
#include "circuit/circuit.h"
#include "sim/run.h"

extern bool Explaining; // e turns it on and off; off at the start of every run

void ExplainToggle(); // e; the status line says "Explain" while on
// A new left click in view cell (column, row), relative to the view. Drops the marks
// shown; while explaining, a click on a load, a coil, a timer or a contact is taken here
// (true) instead of doing what a click does.
bool ExplainClick(int column, int row, const ClockTime &now);
// Once a pass: a state the run redrew since the marks were drawn takes them away.
void ExplainWatch();
// The marks and their texts taken away, the screen under them as it was; at the end of
// a run too, before the view is redrawn.
void DropMarks();
