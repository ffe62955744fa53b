// empty_circuit.h: the circuit emptied, as the program starts and as New leaves it.
#pragma once

// Releases every element and node, puts the neutral row back to 7 and the view on its
// first pages, and starts the history afresh (history.h): no edit to undo or redo.
void EmptyCircuit();
