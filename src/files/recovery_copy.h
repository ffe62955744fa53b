// recovery_copy.h: the recovery copy of unsaved work, kept in a folder of its own so
// that a power cut, a kill or a logout loses no more than the last few seconds, and
// offered back at the next start.
#pragma once

// Where copies are kept: a Linux folder, made and locked for this process when the first
// copy is written, or at the offer when it exists already. Held by another running
// program, it keeps nothing for this one. Never called: nothing is kept.
void KeepRecoveryIn(const char *linux_folder);

// Once at start, on the main screen, before a circuit named on the command line is
// opened: a copy left by a program that did not end cleanly is asked about with Exit's
// question box and buttons ("Recover the unsaved circuit?", mouse alone). Yes makes it
// the circuit, unsaved and named as its file was, and returns true; No removes it. From
// then on the copy follows the circuit, and every end but a clean one keeps it.
bool OfferRecovery();

// Every pass of the main loop, and every poll of the placement and wiring modes (as
// DrawingAreaWork), where the pointer may rest for long. With unsaved changes, the circuit is
// written as a copy (in one step: the new copy whole, or the one before) once the screen has stayed
// the same for a second, and at most every five seconds while it keeps changing; only when the
// circuit differs from the copy. Nothing unsaved: the copy is removed. Nothing is shown and
// CircuitSaved is left alone; a copy that cannot be written leaves the one before.
void KeepRecoveryCopy();

// Before a run, which may go on long with no pass of the main loop: the copy is brought
// up to date at once.
void KeepRecoveryCopyNow();

// A clean end (Exit, both buttons; the question answered): the copy is removed and no
// more is kept.
void EndRecovery();
