// save_steps.h: a Save as one step. The new files are written whole beside the old
// ones under names of their own; a small marker file then commits them, and renames
// put them in place. A Save cut off on the way is finished, or undone while nothing
// has been replaced, by SettleInterruptedSave at the next Open or Save of the name.
#pragma once
#include <string>

#include "files/circuit_names.h"

// The files of one Save, all in the directory of its node file DIR\STEM.ndt: the new
// element and node files DIR\STEM.ce$ and DIR\STEM.nd$, the old element file set aside
// as DIR\STEM.co$, and the marker DIR\STEM.sv$, which names the element file and says
// whether the new circuit has a node file. Only these files and the circuit's own two
// are ever renamed or removed, and only when they are regular files or links (a link
// as a link, never what it names). An exercise's faults go the same way: the new ones
// written as DIR\STEM.fl$, the old DIR\STEM.flt set aside as DIR\STEM.fo$, so that the
// faults beside a circuit are always its own.
struct SaveFiles {
    std::string element, node, faults; // spelt as the disk spells them where they exist
    std::string new_element, new_nodes, old_element, marker;
    std::string new_faults, old_faults;
};

// The files of a Save under the writing names. False when the names cannot be saved
// as two files (the element file would be the node file or one of the Save's own), or
// when the disk cannot tell how they are spelt.
bool SaveFileNames(const CircuitFiles &files, SaveFiles *save);

// Once the new files are written and committed (DosCommit) under their new names:
// they take the place of the old ones, and a circuit without nodes loses its old node
// file. True when the new circuit is in place, on the disk, and nothing of the Save is
// left. False when anything failed, every fsync included. Until the node file is
// replaced (the point of no return) a failure undoes the Save: the old files stay as
// they were. After it the Save can only go on: what a failure leaves, the next Open or
// Save of the name finishes, and it is the new circuit.
bool CommitSave(const SaveFiles &save, bool have_nodes);

// A Save that failed before its commit: its new files go, as far as they can.
void DiscardSave(const SaveFiles &save);

// ---- an interrupted Save ------------------------------------------------------------
// Brings the files of a circuit to a whole circuit again, the old or the new one, after
// a Save of them was cut off at any point, and leaves none of the Save's own files.
// Works from either set of names (reading or writing): they share the node file. Open
// runs it before it reads, Save before it writes. False when it could not: the disk
// could not tell what is there or refused a step, or a marker names a file other than
// the element file of the typed name; nothing is then moved on a guess, and the caller
// answers "I/O error occured".
bool SettleInterruptedSave(const char *typed, bool writing);
