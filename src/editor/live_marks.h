// live_marks.h: a run's picture for eyes that cannot tell green from white: with the
// setting on, live wires are 3 pixels wide, live icons drawn with thick strokes and lit
// lamps with rays. Off, nothing here draws anything.
#pragma once
#include "editor/view.h"

extern bool LiveMarks; // the setting; off unless asked for

// The outer pixels of a horizontal or vertical wire just drawn in the current colour:
// green ones for a live (green) wire, cleared for a white one. They stop 3 pixels short
// of both ends, where the joints' markers stand.
void LiveWireSides(int x1, int y1, int x2, int y2);
// A live element's icon at the cell's left edge x, thickened, with rays for a lamp.
void PutLiveIcon(int x, int y, Icon icon, int kind);
