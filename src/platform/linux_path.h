// linux_path.h: a Linux path, as a command line or a dropped file gives it, in the
// program's own form of names (dos.h).
#pragma once
#include <cstddef>
#include <string>

// "/" becomes "\" and an absolute path gets "C:": "/home/ana/dol.cir" is
// "C:\home\ana\dol.cir", "../x/dol" is "..\x\dol".
std::string ProgramPath(const char *linux_path);

// A name for the file at linux_path of at most max characters: its program form, or,
// when that is longer, its base name once the process's current directory has become
// the file's directory. When neither fits, the program form in full, which the caller
// reports and the program refuses.
std::string ShortProgramPath(const char *linux_path, size_t max);

// The file at linux_path to be opened once the main loop takes it (a file named on the
// command line or dropped on the window): as a name Open can take, `max` characters at
// most; one that cannot be made so short is said on standard error, and Open refuses it.
void FeedOpenPath(const char *linux_path, size_t max);
