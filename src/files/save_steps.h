// save_steps.h: a Save as one step. The new files are written whole beside the old
// ones under names of their own; a small marker file then commits them, and renames
// put them in place. A Save cut off on the way is finished, or undone while nothing
// has been replaced, by SettleInterruptedSave at the next Open or Save of the name.
#pragma once
#include <cstdint>
#include <string>

#include "files/circuit_names.h"

struct DosLock;

// What a file holds, in short: its size and a hash of its bytes (64-bit FNV-1a).
struct FileSum {
    uint64_t size = 0, hash = 14695981039346656037ull;
};
void AddToSum(FileSum *sum, const void *bytes, size_t size);

// The files of one Save, all in the directory of its node file DIR\STEM.ndt: the new
// element and node files DIR\STEM.ce$ and DIR\STEM.nd$, the old element file set aside
// as DIR\STEM.co$, and the marker DIR\STEM.sv$, which names the element file, says
// whether the new circuit has a node file and holds the sums of the new files (the fault
// file's too, or that the Save wrote none). Only
// these files and the circuit's own two are ever renamed or removed, and only when they
// are regular files or links (a link as a link, never what it names). DIR\STEM.lk$ is
// the lock that keeps the Saves and settlings of one name apart. An exercise's faults
// go the same way: the new ones written as DIR\STEM.fl$, the old DIR\STEM.flt set aside
// as DIR\STEM.fo$, so that the faults beside a circuit are always its own.
// What a marker says of the new faults: nothing (a marker of an earlier form, whose new
// fault file is taken as it stands), that the Save wrote none, or the sum of the file.
enum FaultsSaid { FaultsUnsaid, NoFaultsSaved, FaultsSummed };
struct SaveFiles {
    std::string element, node, faults; // spelt as the disk spells them where they exist
    std::string new_element, new_nodes, old_element, marker;
    std::string new_faults, old_faults;
    FileSum element_sum, nodes_sum, faults_sum; // of the new files, as they were written
    FaultsSaid faults_said = FaultsUnsaid;
};

// One Save or settling of a circuit at a time, among all the programs that save it:
// the lock of its name (either set of names: they share the node file), held from the
// first step to the last. Another program's is waited for a short time. False when it
// is held still; *lock is then null. *lock is null too when the lock file cannot be made
// (a folder that cannot be written, where no Save can be made either).
bool TakeSaveLock(const char *typed, bool writing, DosLock **lock);
void DropSaveLock(DosLock *lock); // a null one too

// The files of a Save under the writing names. False when the names cannot be saved
// as two files (the element file would be the node file or one of the Save's own), or
// when the disk cannot tell how they are spelt.
bool SaveFileNames(const CircuitFiles &files, SaveFiles *save);

// Once the new files are written and committed (DosCommit) under their new names, with
// their sums in `save` (and faults_said NoFaultsSaved or FaultsSummed):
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
// runs it before it reads, Save before it writes, each with the Save's lock held. The
// new files are read before they are put in place: one that does not hold what the
// marker says was written is a Save not committed, undone while the old circuit is still
// there to keep. A marker that is none of the program's (it names another file, is cut
// short past its name, is a link or no file) is none of this circuit's Save: Open leaves
// it and the files as they stand; Save removes it, as a name of its own, and goes on.
// False when it could not settle: the disk could not tell what is there or refused a
// step; nothing is then moved on a guess, and the caller answers "I/O error occured".
bool SettleInterruptedSave(const char *typed, bool writing);
