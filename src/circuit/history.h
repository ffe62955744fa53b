// history.h: undo and redo of the edits made to the circuit.
#pragma once

// The oldest edits beyond these are forgotten, and beyond what the steps hold in memory
// (their notes and the records they keep out of the lists): a Shift N of a circuit of
// millions of records notes as many. The newest edit is always kept.
enum { HistorySteps = 100 };
const unsigned long long HistoryBytes = 256ull << 20;

// An action that may change the circuit calls BeginEdit before its first change to the
// lists and RecordEdit after its last. When the lists changed, RecordEdit keeps what
// changed as one step and drops what could be redone; when they did not, no step is
// made. Either way it sets CircuitSaved by where the history stands.
void BeginEdit();
void RecordEdit();
// New, Open: no edit to undo or redo. The circuit is the saved one when CircuitSaved is
// 1; when it is 0 no position in the history is saved until the next Save. Call it
// after the lists are built afresh: steps hold records of the lists they were made on.
void StartHistory();
void CircuitWasSaved(); // a Save wrote the circuit as it stands
// Runs the latest edit backwards, or the latest one undone forwards: the lists come back
// exactly as they were, and CircuitSaved is 1 when the history stands where the circuit
// was last saved or opened. A new edit after undoing past that place leaves it unsaved
// until the next Save, whatever the edit makes. False, with nothing changed, when there
// is nothing to undo or redo.
bool UndoStep();
bool RedoStep();
