// print_command.h: the window's Ctrl+P and Ctrl+T: the circuit drawn as PDF sheets, and
// the last run's timing chart, beside the circuit's file or in the documents folder.
#pragma once
#include <string>

// Writes NAME.pdf beside the element file NAME.cir the title names, or, for a circuit no
// file holds, talven-NNNN.pdf (the first free number) in the current directory; when
// that folder cannot be written, into the user's documents folder. The title block's
// student is the login's full name. Reads the circuit only: the screen and the run are
// left as they are. Returns what it did for the program's message box: "Printed to
// dol.pdf", "... in Documents", or why nothing was written.
std::string PrintCircuitBeside();
// Writes the last run's chart, or that of the run going on, as NAME-chart.pdf (or
// talven-NNNN-chart.pdf) in the same way; returns what it did.
std::string ChartRunBeside();
