// palette.cpp: the strip of element icons at the left from which a tool is picked.
#include "ui/palette.h"
#include "circuit/circuit.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
uint8_t PalettePage = 255;
uint8_t CurrentKind;
void *CurrentToolImage;
void *NoToolImage;
int16_t IconOffset;
bool ToolSelected;
bool ClickLatch;
bool BlankCellHit;

// One cell of the palette. The element tools' kind is their image number; image -1
// is the wiring tool.
struct PaletteCell {
    uint8_t page; // 3: on every page, drawn by page 0 only
    int16_t c, r;
    int image;
    int x, y;     // where the icon goes
    int16_t boxx; // where the tool box shows it
};
enum { AllPages = 3, WiringTool = -1 };

static const PaletteCell Cells[] = {
    {0, 0, 0, ContactNO, 14, 17, 17},
    {0, 1, 0, ContactNC, 55, 17, 17},
    {0, 0, 1, LimitSwitchNO, 14, 59, 17},
    {0, 1, 1, LimitSwitchNC, 55, 59, 17},
    {0, 0, 2, ThermalContactNO, 12, 101, 15},
    {0, 1, 2, ThermalContactNC, 55, 101, 17},
    {0, 0, 3, OnDelayContactNO, 12, 143, 17},
    {0, 1, 3, OnDelayContactNC, 55, 143, 17},
    {0, 0, 4, OffDelayContactNO, 12, 185, 17},
    {0, 1, 4, OffDelayContactNC, 55, 185, 17},
    {0, 0, 5, PushButtonNO, 4, 227, 7},
    {0, 1, 5, PushButtonNC, 48, 227, 10},
    {1, 0, 0, CoilTwoStrokes, 5, 17, 8},
    {1, 1, 0, CoilLinked, 43, 17, 3},
    {1, 0, 1, CoilPulseMark, 5, 59, 8},
    {1, 1, 1, CoilLinkedHourglass, 45, 59, 7},
    {1, 0, 2, CoilDoubleStroke, 5, 101, 8},
    {1, 1, 2, CoilUnderVoltage, 47, 101, 8},
    {1, 0, 3, OnDelayTimer, 5, 143, 7},
    {1, 1, 3, OffDelayTimer, 45, 143, 7},
    {1, 0, 4, IntervalTimer, 5, 185, 7},
    {1, 1, 4, PulseTimer, 45, 185, 7},
    {2, 0, 0, Lamp, 14, 17, 12},
    {2, 1, 0, Horn, 46, 17, 14},
    {2, 0, 1, Bell, 14, 59, 20},
    {2, 1, 1, Siren, 53, 59, 20},
    {2, 0, 2, LampOnBox, 7, 101, 8},
    {AllPages, 0, 6, Coil, 8, 269, 8},
    {AllPages, 1, 6, WiringTool, 55, 280, 15},
};

static void *CellImage(const PaletteCell &cell)
{
    return cell.image == WiringTool ? WiringToolImage : ElementImage[cell.image];
}

// ---- operations -----------------------------------------------------------------------
void ClearPaletteRows(int16_t first)
{
    for (int r = first; r <= 5; r++) {
        putimage(3, 42 * r + 14, BlankCellImage, COPY_PUT);
        putimage(43, 42 * r + 14, BlankCellImage, COPY_PUT);
    }
}

void NextPalettePage()
{
    PalettePage = PalettePage == 2 ? 0 : uint8_t(PalettePage + 1);
    ClearPaletteRows(0);
    // Row 6 is never wiped, so page 0 alone puts it.
    for (const PaletteCell &cell : Cells)
        if (cell.page == PalettePage || (cell.page == AllPages && PalettePage == 0))
            putimage(cell.x, cell.y, CellImage(cell), COPY_PUT);
}

void PaletteSelect(int16_t &c, int16_t &r)
{
    if (c == 1 && r == 7) {
        NextPalettePage();
        return;
    }
    // Every test sees c as a match has left it (a tool-box x of 3 or more), so at
    // most one cell matches.
    for (const PaletteCell &cell : Cells) {
        if (cell.page != PalettePage && cell.page != AllPages)
            continue;
        if (c != cell.c || r != cell.r)
            continue;
        CurrentToolImage = CellImage(cell);
        if (cell.image != WiringTool)
            CurrentKind = uint8_t(cell.image);
        c = cell.boxx;
    }
    bool blank = (PalettePage == 1 && r == 5) ||
                 (PalettePage == 2 && ((c == 1 && r == 2) || (r >= 3 && r <= 5)));
    if (blank) {
        ConBeep();
        BlankCellHit = true;
        return;
    }
    if (r == 7 && c == 0) // the tool box
        ConBeep();
}

void PaletteClick()
{
    BlankCellHit = false;
    if (ClickLatch)
        return;
    TrackPointer();
    if (MouseY < 11)
        return;
    int16_t c = int16_t(MouseX / 40);
    int16_t r = int16_t(uint16_t(MouseY - 10) / 42);
    PaletteSelect(c, r);
    if (BlankCellHit) {
        ClickLatch = true;
        BlankCellHit = false;
        return;
    }
    if (r == 7 || c == 0) { // the page turned, or the tool box or no tool was hit
        ClickLatch = true;
        return;
    }
    // The arrow stands in the clicked cell, clear of the tool box: it is not hidden.
    WipeRect(1, 305, 39, 348);
    putimage(c, CurrentToolImage == WiringToolImage ? 325 : 311, CurrentToolImage, COPY_PUT);
    ToolSelected = true;
    if (CurrentToolImage == ElementImage[6])
        IconOffset = 17;
    else if (CurrentToolImage == ElementImage[7])
        IconOffset = 1;
    else if (CurrentToolImage == ElementImage[18])
        IconOffset = 7;
    else
        IconOffset = c;
    ClickLatch = true;
}
