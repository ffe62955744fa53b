// history.h: undo and redo of the edits made to the circuit.
#pragma once
#include "circuit/circuit_state.h"

enum { HistorySteps = 100 }; // the oldest edits beyond these are forgotten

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
