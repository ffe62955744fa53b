// fault_places.h: the places a fault can stand on as the screen shows them: picking one
// under the pointer, the box that offers the faults that fit it, and the marks of the
// faults while the Damage creator is on.
#pragma once
#include <cstdint>

#include "circuit/faults.h"

// The element under the pointer (its icon box and name), else the wire within two
// pixels of it, in the view; false for neither. *kind: the element's placed kind.
bool PlaceUnderPointer(int px, int py, FaultPlace *place, uint8_t *kind);
// The small box of the faults that fit a place, near (px, py): the kind clicked, or
// FaultNone for a right click or Escape. Saves and restores the screen under it.
FaultType AskFaultKind(const FaultPlace &place, uint8_t kind, int px, int py);
// A small light red cross on every fault in the view, drawn in XOR: drawn twice, the
// screen is as it was. The pointer is hidden around it.
void ToggleFaultMarks();
void ToggleFaultMark(const FaultPlace &place);
