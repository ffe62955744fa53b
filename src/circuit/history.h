// history.h: undo and redo of the edits made to the circuit.
#pragma once
#include "circuit/circuit_state.h"

// The oldest edits beyond these are forgotten, and beyond what the held circuits take
// in memory: a circuit of millions of records would otherwise take gigabytes in 100
// steps. The newest edit is always kept.
enum { HistorySteps = 100 };
const unsigned long long HistoryBytes = 256ull << 20;

// An action that may change the circuit takes the state before it and hands it back
// after: one edit when the circuit changed, and what could be redone is dropped.
void RecordEdit(CircuitState before);
// New, Open: no edit to undo or redo. The circuit is the saved one when CircuitSaved is 1.
void StartHistory();
void CircuitWasSaved(); // a Save wrote the circuit as it stands
// The circuit before the latest edit, or after the latest one undone; with the view
// drawn afresh and CircuitSaved set by the saved circuit. One beep when there is none.
void UndoCommand();
void RedoCommand();
