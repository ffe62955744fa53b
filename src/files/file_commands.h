// file_commands.h: the File menu's commands. They keep CircuitSaved (declared with the
// lists): Save and a complete Open set it, New and Exit ask before dropping changes.
#pragma once

// Each is called by the File menu after its box has closed; New and Exit call Save.
void OpenCommand(); // reads a circuit; New is its clear step
// Open's steps after its dialog, for a name given from outside the picture (the command
// line, a dropped file), which the main loop takes at the start of a pass. A dropped file
// that is not a circuit's element file is left alone.
void OpenNamedCommand(const char *name, bool dropped);
void NewCommand();  // empties the circuit and the view; nothing at all when it is empty
void SaveCommand(); // writes the circuit files under a typed name
// Also run by the main loop when the window is closed or the program is signalled.
[[noreturn]] void ExitCommand();
