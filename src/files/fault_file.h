// fault_file.h: an exercise's faults in the file beside its circuit, NAME.flt. The
// bytes are scrambled, so that a glance at the file does not give the faults away; a
// student who sets out to decode them can.
#pragma once
#include <string>

#include "circuit/faults.h"

std::string EncodeFaults(const FaultTable &table);
bool DecodeFaults(const std::string &bytes, FaultTable *table); // false: not one of ours
struct FileSum;
// Writes Faults into a new file (the Save's steps put it in place), its sum in *sum;
// false on a failure.
bool WriteFaultFile(const char *path, FileSum *sum);

enum FaultFileRead { NoFaultFile, FaultsRead, FaultsUnreadable };
FaultFileRead ReadFaultFile(const char *path, FaultTable *table);
// The faults beside a circuit just read (the name as Open took it), put on the drawing
// without an edit: FaultsRead, NoFaultFile, or FaultsUnreadable for a file that cannot
// be read or that puts faults on places the circuit lacks (an exercise no one could
// finish); the drawing then has none.
FaultFileRead ReadFaultsBeside(const char *typed);
