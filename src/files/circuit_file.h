// circuit_file.h: the circuit written out into its two files, the element file (".cir")
// and the node file (".ndt").
#pragma once

// ---- writing ------------------------------------------------------------------------
// Writes data_list (not empty; Save checks) and Node_list under the typed name, in one
// step (save_steps.h): both new files are written whole and on the disk before either
// replaces an old one, and a failure leaves the old files as they were and no new ones.
// A circuit without nodes removes a node file of its name. The drawing's faults go into
// the fault file of the name in the same step; without faults it is removed. A file of the name
// under another case is replaced under its own spelling. Elements on the neutral row get Downcon 0,
// in memory too. False on any failure, and for a name whose element file would be its node file (a
// typed extension ".NDT"); the caller then leaves CircuitSaved as it was.
bool WriteCircuit(const char *typed);
