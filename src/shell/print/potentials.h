// potentials.h: the circuit's potentials: the points wires join, numbered for the
// drawing's wire numbers.
#pragma once
#include "circuit/circuit.h"
#include <unordered_map>

struct LeadNumbers {
    int top, bottom; // the potentials at an element's upper and lower lead, from 1
};

// Every element's two potentials. The phase rail, everything joined to it and then the
// rest are numbered from 1 in path order; the neutral rail takes its number where it is
// first reached. Each element and node is visited a bounded number of times.
std::unordered_map<const Element *, LeadNumbers> NumberPotentials();
