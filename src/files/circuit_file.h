// circuit_file.h: the two circuit files, the element file (".cir") and the node file
// (".ndt"): their names and writing the circuit out.
#pragma once
#include "circuit/circuit.h"

// ---- file names -------------------------------------------------------------------
struct CircuitFiles {
    char element[64]; // a typed name holds at most 31 characters
    char node[64];
};
// The element and node file names for a name typed in the Save (writing) or Open dialog.
CircuitFiles CircuitFileNames(const char *typed, bool writing);

// ---- writing ------------------------------------------------------------------------
// Writes data_list (not empty; Save checks) and Node_list under the typed name. Each
// file goes to a temporary file in its directory first and then replaces the old one,
// so a failure leaves the old files as they were. A circuit without nodes removes a
// node file of its name. Elements on the neutral row get Downcon 0, in memory too.
// False on any failure; the caller then leaves CircuitSaved as it was.
bool WriteCircuit(const char *typed);

// ---- an interrupted Save ------------------------------------------------------------
// Brings the files of a circuit to a whole circuit again after a Save of them was cut
// off; Open runs it before it reads them.
void SettleInterruptedSave(const CircuitFiles &files);
