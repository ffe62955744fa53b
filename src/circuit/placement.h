// placement.h: dropping elements into cells and deleting them.
#pragma once

void PlacementMode();  // main loop: a tool is picked and the pointer enters the drawing area
void PlaceElement();
void ElementDataDialog();
void DeleteElementAt();
