// faults.h: the hidden faults of a fault-finding exercise: which places of the drawing
// do not work as drawn. They belong to the drawing (undone, saved and opened with it);
// a run applies them.
#pragma once
#include <cstdint>
#include <string>

#include "circuit/circuit.h"

enum FaultType : uint8_t {
    FaultNone,
    StaysOpen,   // a contact, push-button or switch that never conducts
    StaysClosed, // one welded shut: it always conducts
    Burnt,       // a coil or timer that never picks up, a lamp or horn that never works
    Broken,      // a wire that does not conduct
};

// A place of the drawing: an element's cell, or a wire between two node positions,
// its smaller end first as AddConnection orders them.
struct FaultPlace {
    bool wire;
    uint16_t x1, y1, x2, y2; // an element's column and row are x1, y1
};

struct Fault {
    FaultPlace place;
    FaultType kind;
};

enum { MostFaults = 8 };
struct FaultTable {
    int count;
    Fault list[MostFaults];
};

extern FaultTable Faults; // the drawing's faults, in the order they were made

FaultPlace ElementPlace(const Element *e);
FaultPlace WirePlace(const Node *n); // the connection n is one end of
bool SamePlace(const FaultPlace &a, const FaultPlace &b);
bool SameFaults(const FaultTable &a, const FaultTable &b); // the same faults in the same order
// The kinds that fit an element's placed kind (or a wire), in the order a box offers
// them; their number.
int FaultKindsFor(bool wire, uint8_t kind, FaultType kinds[2]);

// Whether the fault's place stands in the lists and can have that fault.
bool FaultFits(const Fault &f);
// The fault at a place; FaultNone when there is none.
FaultType FaultAt(const FaultPlace &place);
// A fault on an element or on the connection a node is one end of; FaultNone without.
// Inline: the scan asks at every step, and most drawings have none.
inline FaultType ElementFault(const Element *e)
{
    return Faults.count == 0 ? FaultNone : FaultAt(ElementPlace(e));
}
inline FaultType WireFault(const Node *n)
{
    return Faults.count == 0 ? FaultNone : FaultAt(WirePlace(n));
}

// Changes to the table, noted for the history like the lists' (call them inside an
// edit). False when the table is full or holds a fault at the place already.
bool AddFault(const FaultPlace &place, FaultType kind);
void RemoveFault(const FaultPlace &place);
// The lists' operations keep the faults on their places: an element replaced by one
// that cannot have its fault loses it, and one moved down by the neutral-rail shift
// takes it along.
void DropUnfittingFault(const Element *e);
void MoveFault(const FaultPlace &from, const FaultPlace &to);

// ---- in words -------------------------------------------------------------------------
// A fault as the command line and the result files write it: "C,R KIND" for the element
// in column C, row R, "C,R-C,R KIND" for the wire between two node positions; KIND is
// open, closed, burnt or broken.
const char *FaultKindWord(FaultType kind);
std::string FaultPlaceText(const FaultPlace &place);
// "PLACE:KIND" or "PLACE KIND"; false for anything else.
bool ParseFault(const std::string &text, Fault *fault);
