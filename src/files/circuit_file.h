// circuit_file.h: the two circuit files, the element file (".cir") and the node file
// (".ndt"): their names, writing the circuit out and reading it back into the lists.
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

// ---- reading ------------------------------------------------------------------------
enum ReadResult {
    Loaded,      // elements and nodes read
    NotOpened,   // "File not found", "No such path", "I/O error occured"; circuit kept
    BadFormat,   // "Invalid File Format"; circuit kept
    NodesFailed, // "I/O error occured": elements loaded, Node_list empty
};
// Replaces the circuit by the one in the files of the typed name. Both files are read
// and checked whole first; only then does the clear step run (Open passes New, which
// may save the old circuit), after which the lists are rebuilt, NeutralRow derived
// and both view pages set to 0. *message is the text to show, nullptr for Loaded.
// CircuitSaved is the caller's.
ReadResult ReadCircuit(const char *typed, void (*clear)(), const char **message);
