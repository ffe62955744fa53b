// feed.h: how a front end feeds the machine and reads what it shows.
#pragma once
#include <cstdint>

// ---- in -------------------------------------------------------------------------------
void FeedMouse(int x, int y, uint16_t buttons); // the driver clamps to its ranges
void FeedKey(uint8_t byte);                     // a character key
void FeedExtendedKey(uint8_t scancode);         // a key with no character: 0, then the code
void FeedCloseRequest();                        // the user closed the window, or a signal
bool CloseRequested(); // the main loop takes it; placement, wiring and a run end on it
// A circuit to open, by a name in the program's form: from the command line, or a file
// dropped on the window. A later one replaces one not yet taken.
void FeedOpenRequest(const char *name);
// The main loop takes it at the start of a pass: false when none waits. The name is cut
// to max - 1 characters, which is still more than Open takes.
bool TakeOpenRequest(char *name, int max);
// Undo and redo from outside the picture (the window's Ctrl+Z and Ctrl+Y): commands,
// never keys. Each waits, in the order given, until the main loop takes it at the
// start of a pass, one a pass. The File commands of the usual keys (Ctrl+S, Ctrl+O,
// Ctrl+N, Ctrl+Q) wait in the same queue.
enum HistoryRequest {
    NoHistoryRequest,
    UndoRequest,
    RedoRequest,
    SaveRequest,
    OpenRequest,
    NewRequest,
    ExitRequest,
};
void FeedHistoryRequest(HistoryRequest request);
HistoryRequest TakeHistoryRequest(); // NoHistoryRequest when none waits

// ---- out ------------------------------------------------------------------------------
// What the screen shows now: the visual page in a graphics mode, else the text
// screen drawn in 8x14 cells, light grey on black. 350 rows of 640 colour numbers.
const uint8_t *ShownPixels();
uint64_t ShownVersion(); // changes whenever what is shown may have changed

// The sixteen colours as RGB.
extern const uint8_t PaletteRgb[16][3];
