// circuit_read.h: reading a circuit back from its two files into the lists.
#pragma once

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
