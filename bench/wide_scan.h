// wide_scan.h: the scan the simulation benchmarks time, whatever host polls: a circuit
// that fills 8 column pages (64 columns of seven closed contacts over a lamp, each
// column joined to the next by a wire), one item per pass, the mouse and the keyboard
// polled every pass.
#pragma once

// Polls in one timed run: two a pass, the key test and the mouse. The host's poll hook
// feeds 'q' at the last of them, which ends the run at the next pass.
enum { WideScanPolls = 2 * 1000000 };

void OpenWideScan();  // the screen, the artwork and the circuit drawn, the pointer shown
void RunWideScan();   // one run, the pointer parked bottom right, until 'q' comes
void CloseWideScan(); // the circuit cleared, the screen closed
// The plain C scan of the same records (scan_anchor.h), `items` items, prepared as a run
// prepares them and left at rest as a run leaves them. Returns the anchor's sum, for the
// caller to keep so that no part of the scan is left out.
long RunWideAnchor(long items);
