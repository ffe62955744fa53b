// empty_circuit.cpp: the circuit emptied, over the lists and the history.
#include "circuit/empty_circuit.h"

#include "circuit/circuit.h"
#include "circuit/history.h"

void EmptyCircuit()
{
    ClearCircuit();
    NeutralRow = 7;
    ViewColumnPage = 0;
    ViewRowPage = 0;
    StartHistory();
}
