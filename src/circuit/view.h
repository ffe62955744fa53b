// view.h: the page of the circuit on the screen: full redraw, icons by kind and
// state, the neutral rail, the four scroll buttons and Refresh.
#pragma once
#include "circuit/circuit.h"
#include <cstdint>

// The icon the drawing last chose and its x offset in the cell; never the palette's tool.
extern void *DrawnIcon;
extern int16_t DrawnIconOffset;

void SelectNormalIcon(int kind);
void SelectActiveIcon(int kind); // kind 7 has no green form: its normal icon
void RedrawCircuit();            // hides the pointer at its start, shows it at its end
void DrawNeutralRail();
void DrawBottomMarks(); // the dotted continuation marks at the foot of the view
void PageLeft();
void PageRight();
void PageDown();
void PageUp();
bool ScrollButtons();             // a left click on an arrow turns the page; true if one did
void Refresh(); // the Edit menu's Refresh
// Refresh for a circuit put back whole: the pages kept, the row page brought up to the
// one that holds the loads when it stands below them, and empty circuits drawn too.
void RedrawRestored();

// Geometry shared with the run's drawing of single items.
int ViewWireEnd(int row);       // a lower wire end relative to the view, at most 8
bool NodeInView(const Node *n); // nine node columns and rows
void DrawRoute(const Node *n);  // its wire to the partner, in the current colour
void NameText(const Element *e, char text[4]);
