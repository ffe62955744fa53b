// run_display.h: what a run redraws of one element, one icon or one node, in green
// while live and white while not, with the geometry of the full redraw.
#pragma once
#include "circuit/circuit.h"
#include "editor/view.h"

// Counts every redraw below, so that what is drawn over the run can tell it changed.
extern uint32_t RunRedraws;

void RedrawElementState(const Element *e); // the caller hides the pointer around it
// Only the icon box of the cell at absolute (column, row); hides and shows the pointer.
void RedrawElementIcon(int column, int row, Icon icon);
void RedrawNodeState(const Node *n); // the caller hides the pointer around it
