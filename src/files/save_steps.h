// save_steps.h: a Save as one step. The new files are written whole beside the old
// ones under names of their own; a small marker file then commits them, and renames
// put them in place. A Save cut off on the way is finished, or undone while nothing
// has been replaced, by SettleInterruptedSave (circuit_file.h) at the next Open or
// Save of the name.
#pragma once
#include "files/circuit_file.h"

// The files of one Save, all in the directory of its node file DIR\BASE.ndt: the new
// element and node files DIR\BASE.ce$ and DIR\BASE.nd$, the old element file set aside
// as DIR\BASE.co$, and the marker DIR\BASE.sv$, which names the element file and says
// whether the new circuit has a node file.
struct SaveFiles {
    char element[64], node[64]; // spelt as the disk spells them where they exist
    char new_element[64], new_nodes[64], old_element[64], marker[64];
};

// The files of a Save under the writing names. False when the names cannot be saved
// as two files: the element file would be the node file or one of the Save's own.
bool SaveFileNames(const CircuitFiles &files, SaveFiles *save);

// Once the new files are written and committed (DosCommit) under their new names:
// they take the place of the old ones, and a circuit without nodes loses its old node
// file. True when the new circuit is in place and nothing of the Save is left; false
// when it failed, which has left the old files as they were, and no new ones, unless
// the disk failed after the node file was replaced: the next Open or Save finishes it.
bool CommitSave(const SaveFiles &save, bool have_nodes);

// A Save that failed before its commit: its new files go.
void DiscardSave(const SaveFiles &save);
