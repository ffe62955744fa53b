// print_command.h: the window's Ctrl+P: the circuit drawn as PDF sheets beside its file.
#pragma once

// Writes NAME.pdf beside the element file NAME.cir the title names, or, for a circuit
// no file holds, talven-NNNN.pdf (the first free number) in the current directory.
// Reads the circuit only: the screen and the run are left as they are. False, for the
// caller's beep, when there is no circuit or the file cannot be written.
bool PrintCircuitBeside();
