// palette.h: the strip of element icons at the left from which a tool is picked.
#pragma once
#include <cstdint>

// ---- state ----------------------------------------------------------------------------
extern uint8_t PalettePage;    // 0, 1, 2; 255 before the first page is drawn
extern uint8_t CurrentKind;    // the kind the placement mode stores
extern void *CurrentToolImage; // an element image, WiringToolImage, or NoToolImage
extern void *NoToolImage;      // a private block that matches no tool
extern int16_t IconOffset;     // x offset in a cell at which the tool's image is put
extern bool ToolSelected;
extern bool ClickLatch; // shared with the scroll buttons
extern bool BlankCellHit;

// ---- operations -----------------------------------------------------------------------
void PaletteClick(); // main loop: left click at x < 70
void PaletteSelect(int16_t &c, int16_t &r);
void NextPalettePage();
void ClearPaletteRows(int16_t first);
