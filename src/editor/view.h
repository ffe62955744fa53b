// view.h: the page of the circuit on the screen: full redraw, icons by kind and
// state, the neutral rail, the four scroll buttons and Refresh.
#pragma once
#include "circuit/circuit.h"
#include <cstdint>

// An element's icon: its image and the x offset in the cell that puts the conductor
// on the stub line. Kinds outside 0 to 31 have none (a null image).
struct Icon {
    void *image;
    int16_t offset;
};
Icon NormalIcon(int kind);
Icon ActiveIcon(int kind);             // kind 7 has no green form: its normal icon
void PutIcon(int x, int y, Icon icon); // the cell's left edge at x; nothing for no image

// Set by the caller for a run whose screen shows only what a real panel would: live
// colours on the loads alone, contacts and wires as at rest.
extern bool LiveLoadsOnly;
// live: a run is on, and what carries potential is drawn green. Hides the pointer at
// its start, shows it at its end.
void RedrawCircuit(bool live);
void DrawNeutralRail();
void DrawBottomMarks(); // the dotted continuation marks at the foot of the view
// Each page turn redraws the circuit, in run colours when live.
void PageLeft(bool live);
void PageRight(bool live);
void PageDown(bool live);
void PageUp(bool live);
bool ScrollButtons(bool live); // a left click on an arrow turns the page; true if one did
void Refresh();                // the Edit menu's Refresh
// The view drawn afresh for lists that undo or redo brought back, as Refresh draws it but
// without changing the lists: the pages kept, the row page brought up to the one that
// holds the loads when it stands below them, and empty circuits drawn too.
void RedrawRestored();

// Geometry shared with the run's drawing of single items.
int ViewWireEnd(int row);       // a lower wire end relative to the view, at most 8
bool NodeInView(const Node *n); // nine node columns and rows
void DrawRoute(const Node *n);  // its wire to the partner, in the current colour
void NameText(const Element *e, char text[4]);
