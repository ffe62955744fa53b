// linux_path.h: a Linux path, as a command line or a dropped file gives it, in the
// program's own form of names (dos.h).
#pragma once
#include <string>

// "/" becomes "\" and an absolute path gets "C:": "/home/ana/dol.cir" is
// "C:\home\ana\dol.cir", "../x/dol" is "..\x\dol".
std::string ProgramPath(const char *linux_path);

// The file at linux_path to be opened once the main loop takes it: named on the command
// line, or dropped on the window or the page, which the program opens only when it is a
// circuit. Open reads a name of any length.
void FeedOpenPath(const char *linux_path);
void FeedDroppedPath(const char *linux_path);
