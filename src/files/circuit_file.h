// circuit_file.h: the two circuit files, the element file (".cir") and the node file
// (".ndt"): their names and writing the circuit out.
#pragma once
#include <string>

#include "circuit/circuit.h"

// ---- file names -------------------------------------------------------------------
struct CircuitFiles {
    std::string element, node;
};
// Whether the Open dialog could have taken the name: at most 31 letters, digits, ".",
// ":" and "\".
bool DialogCanType(const char *name);
// A circuit's element file by its name: it ends in .cir, in any case.
bool IsElementFileName(const char *name);
// The element and node file names for a name typed in the Save (writing) or Open dialog,
// by the dialog's rules: at most 8 characters of the base name, up to its first dot.
// A name to read that the dialog cannot type (a longer one, or other characters, as a
// file manager or a download gives) keeps its whole stem, up to the last dot of its
// last part: "carl (1)" and "carl (1).cir" read carl (1).cir and carl (1).ndt.
CircuitFiles CircuitFileNames(const char *typed, bool writing);

// ---- writing ------------------------------------------------------------------------
// Writes data_list (not empty; Save checks) and Node_list under the typed name, in one
// step (save_steps.h): both new files are written whole and on the disk before either
// replaces an old one, and a failure leaves the old files as they were and no new ones.
// A circuit without nodes removes a node file of its name. The drawing's faults go into
// the fault file of the name in the same step; without faults it is removed. A file of the name under
// another case is replaced under its own spelling. Elements on the neutral row get
// Downcon 0, in memory too. False on any failure, and for a name whose element file
// would be its node file (a typed extension ".NDT"); the caller then leaves
// CircuitSaved as it was.
bool WriteCircuit(const char *typed);

// ---- an interrupted Save ------------------------------------------------------------
// Brings the files of a circuit to a whole circuit again, the old or the new one, after
// a Save of them was cut off at any point, and leaves none of the Save's own files.
// Works from either set of names (reading or writing): they share the node file. Open
// runs it before it reads, Save before it writes. False when it could not: the disk
// could not tell what is there or refused a step, or a marker names a file other than
// the element file of the typed name; nothing is then moved on a guess, and the caller
// answers "I/O error occured".
bool SettleInterruptedSave(const char *typed, bool writing);
