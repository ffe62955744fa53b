// placement.h: dropping elements into cells and deleting them.
#pragma once

void PlacementMode(); // main loop: a tool is picked and the pointer enters the drawing area
// Within the mode, which holds the framed-cell block: the selected kind into the cell
// under the pointer.
void PlaceElement();
// CONTACT DATA or TIMER DATA by CurrentKind; false (after a beep) when the screen under
// it could not be saved, and then nothing was asked.
bool ElementDataDialog();
void DeleteElementAt(); // the element of the cell under the pointer
