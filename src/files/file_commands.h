// file_commands.h: the File menu's commands. They keep CircuitSaved (declared with the
// lists): Save and a complete Open set it, New and Exit ask before dropping changes.
#pragma once

// Each is called by the File menu after its box has closed; New and Exit call Save.
void OpenCommand(); // reads a circuit; New is its clear step
// Open's steps after its dialog, for a name given from outside the picture (the command
// line, a dropped file), which the main loop takes at the start of a pass. A dropped file
// that is not a circuit's element file is left alone.
void OpenNamedCommand(const char *name, bool dropped);
// Empties the circuit and the view; nothing at all when it is empty. As Open's clear step
// it leaves the circuit as it was when the user keeps it (ChangesMayGo).
void NewCommand();
void SaveCommand(); // writes the circuit files under a typed name
// Before the circuit or the program goes (New, Exit, the end by both buttons): unsaved
// changes are offered to Save. True when they may go: nothing unsaved, No, or a Save
// that wrote them. False after Yes and a Save cancelled or failed: the drawing is shown
// again as it was, and nothing is to be ended, cleared or removed.
bool ChangesMayGo();
// Ends the program, unless ChangesMayGo keeps the drawing: it then returns. Also run by
// the main loop when the window is closed.
void ExitCommand();
