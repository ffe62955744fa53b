// print_command.h: the window's Ctrl+P and Ctrl+T: the circuit drawn as PDF sheets,
// and the last run's timing chart, beside the circuit's file.
#pragma once

// Writes NAME.pdf beside the element file NAME.cir the title names, or, for a circuit
// no file holds, talven-NNNN.pdf (the first free number) in the current directory.
// Reads the circuit only: the screen and the run are left as they are. False, for the
// caller's beep, when there is no circuit or the file cannot be written.
bool PrintCircuitBeside();
// Writes the last run's chart, or that of the run going on, as NAME-chart.pdf beside
// NAME.cir, or talven-NNNN-chart.pdf. False, for a beep, when no run has been made or
// the file cannot be written.
bool ChartRunBeside();
