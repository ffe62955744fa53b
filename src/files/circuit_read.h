// circuit_read.h: reading a circuit back from its two files into the lists.
#pragma once

enum ReadResult {
    Loaded,      // elements and nodes read
    NotOpened,   // "File not found", "No such path", "I/O error occured"; circuit kept
    BadFormat,   // "Invalid File Format"; circuit kept
    NodesFailed, // "I/O error occured": elements loaded, Node_list empty
    Kept,        // the clear step kept the circuit in memory: nothing read, no message
};
// Replaces the circuit by the one in the files of the typed name. Both files are read a
// block of records at a time, each record checked as it is built into lists beside the
// circuit in memory; the first bad record refuses the files, and running out of memory
// leaves them unread (NotOpened), either way with everything the read took given back.
// Nodes pair as a walk of the list pairs them: each node not yet paired takes the first
// unpaired node at its partner point that names its own point, or else the first
// unpaired node there; a node left with none refuses the node file. Only when both
// files are sound does the clear step run (Open passes New, which may save the old
// circuit), after which the new lists take the place of the old, NeutralRow is derived
// and both view pages are set to 0; a clear step that leaves data_list as it was keeps
// the circuit (Kept). *message is the text to show, nullptr for Loaded and Kept.
// CircuitSaved is the caller's.
ReadResult ReadCircuit(const char *typed, void (*clear)(), const char **message);
