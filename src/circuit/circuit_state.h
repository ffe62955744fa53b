// circuit_state.h: the whole circuit as a value, to put back later exactly as it was.
#pragma once
#include <cstdint>
#include <vector>

#include "circuit/circuit.h"

// The records in list order, their links as positions in the lists (-1: none).
struct ElementState {
    Element record; // Next and Driver null
    int32_t driver;
};
struct NodeState {
    Node record; // Next and Partner null
    int32_t partner;
};
struct CircuitState {
    std::vector<ElementState> elements;
    std::vector<NodeState> nodes;
    uint16_t neutral_row = 7;
};

CircuitState TakeCircuitState(); // reads the lists; changes nothing
// Replaces the lists by fresh records built from the state, and NeutralRow by its row.
void PutCircuitState(const CircuitState &state);
// The same circuit as the editor sees it: every record field an edit sets, the links
// and the neutral row; what a run leaves in the records does not count.
bool SameCircuit(const CircuitState &a, const CircuitState &b);
