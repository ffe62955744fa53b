// window_title.h: the window's title, which names the circuit's element file and
// marks unsaved changes: "dol.cir - Talven", "*dol.cir - Talven", "Talven".
#pragma once

// The title for an element file name (empty: no file), whether changes are unsaved and
// the drawing's faults: "ex.cir - fault-finding: 2 faults - Talven" for an exercise.
// An edited circuit that no file holds yet is "*Talven".
void WindowTitleText(const char *file, bool unsaved, int faults, char *title, int max);

// The circuit now belongs to the files of this name (typed, as Open or Save took it):
// its element file, without directory and spelt as the disk spells it, names the title.
void TitleFileNamed(const char *typed, bool writing);
void TitleFileCleared(); // New: no file
// The element file the title names: its path as typed, directory included ("dol.cir",
// "C:\work\dol.cir"), and its name alone as the disk spells it; "" for none. The name
// is kept with a recovery copy, and given back when the copy is recovered.
const char *TitleFilePath();
const char *TitleFileName();
void TitleFileRecovered(const char *file);

// Tells the front end the title, the file and whether changes are unsaved (as
// CircuitUnsaved says) when they have changed: once per main-loop pass and after Open,
// Save and New.
void UpdateWindowTitle();
