// run_pace.h: the run's own clock, which pauses and slows down on request, and the
// pass-by-pass stepping of a paused run. At full speed and never paused it reads the
// clock of the day exactly, with the days counted since the run began.
#pragma once
#include "sim/run.h"
#include <cstdint>

void PaceStart();       // at the start of every run: full speed, not paused
ClockTime PacedClock(); // the run's time now; stands still while paused
bool RunPaused();       // nothing scans while paused
void PaceTogglePause(); // p
// Run time goes at 1, 1/2, 1/5 or 1/10 of the clock.
void PaceSlower(); // -: the next slower speed, none past 1/10
void PaceFaster(); // +: the next faster speed, none past 1
int PaceDivisor(); // 1, 2, 5 or 10
// s while paused: the scan goes on for one whole cycle of `items` steps, then stands.
void PaceStep(long items);
// Asked once a pass: whether the scan takes its step in this pass.
bool PaceScanGoesOn();
// The run's modes in the menu bar's free end: "Explain", "Paused", "Speed 1/5", as many
// as are on; the bar's own colour when none is.
void DrawPaceStatus(bool explaining);
