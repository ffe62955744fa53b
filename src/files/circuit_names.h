// circuit_names.h: the names of a circuit's two files, the element file (".cir") and
// the node file (".ndt"), and the parts of the program's paths ("C:\work\dol.cir").
#pragma once
#include <string>

// ---- the parts of a path ------------------------------------------------------------
// Where the directory part of a name ends: after its last "\" or ":".
size_t FilePartAt(const std::string &name);
std::string FilePart(const std::string &name);
// The name without the extension of its file part: "C:\work\dol" for "C:\work\dol.cir".
std::string WithoutExtension(const std::string &name);

// ---- a circuit's files --------------------------------------------------------------
struct CircuitFiles {
    std::string element, node;
};
// Whether the Open dialog could have taken the name: at most 31 letters, digits, ".",
// ":", "\" and "/" (which it types as "\").
bool DialogCanType(const char *name);
// A circuit's element file by its name: it ends in .cir, in any case; its node file ends
// in .ndt.
bool IsElementFileName(const char *name);
bool IsNodeFileName(const char *name);
// The element and node file names for a name typed in the Save (writing) or Open dialog,
// by the dialog's rules: at most 8 characters of the base name, up to its first dot.
// A name to read that the dialog cannot type (a longer one, or other characters, as a
// file manager or a download gives) keeps its whole stem, up to the last dot of its
// last part: "carl (1)" and "carl (1).cir" read carl (1).cir and carl (1).ndt.
CircuitFiles CircuitFileNames(const char *typed, bool writing);
// An exercise's files beside the circuit: its faults (NAME.flt, beside the node file)
// and a student's result (NAME.res, beside the element file).
std::string FaultFileName(const CircuitFiles &files);
std::string ResultFileName(const std::string &element);
bool IsFaultFileName(const char *name);  // it ends in .flt, in any case
bool IsResultFileName(const char *name); // it ends in .res, in any case
// For a file put beside the others by hand (uploaded, dropped) at linux_path: the name,
// without its directory, of the node file that Open would read with it when none is
// there, so the circuit would open without its wires. "" when it is there, when the
// disk cannot say, or when linux_path names no element file.
std::string MissingNodeFile(const char *linux_path);
