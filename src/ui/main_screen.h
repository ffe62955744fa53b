// main_screen.h: the fixed frame of the main screen (menu bar, palette strip, rails,
// scroll buttons) and the wipes that later redraws start from.
#pragma once

void DrawMainScreen();         // once at start-up, after the artwork
void ClearToolBox();           // clears ToolSelected, wipes (1,305)-(39,348)
void ClearDrawingArea();       // wipes (80,30)-(628,319)
void DrawRails();              // both rails and their labels at their first-page places
void ClearRailStrip(bool top); // top: wipe and draw the marks; bottom: wipe (80,318)-(628,339)
// Wipes a rectangle to black: viewport with clipping, clear, back to the whole screen.
void WipeRect(int x1, int y1, int x2, int y2);
