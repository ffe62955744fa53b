// pointer.cpp: the mouse driver as the program sees it, and the arrow the program
// draws over the screen itself (the driver's own cursor is never shown).
#include "ui/pointer.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "ui/artwork.h"

// ---- state ----------------------------------------------------------------------------
uint16_t MouseX, MouseY, MouseButtons;
uint16_t PrevMouseX, PrevMouseY, PrevMouseButtons;
void *PointerBackground;
bool MousePresent;
uint16_t MouseButtonCount;

PointerReading PointerRead;

static struct {
    const uint8_t *vector73; // as it was when the program started
} pointer;

// ---- driver calls ---------------------------------------------------------------------
bool MouseDetect(uint16_t *buttons)
{
    // A null vector or one naming a bare IRET means nobody answers interrupt 33h.
    const uint8_t *handler = DosGetIntVec(0x33);
    if (handler == nullptr || *handler == 0xCF)
        return false;
    MouseRegs r = {0, 0, 0, 0};
    Int33(&r);
    *buttons = r.bx;
    return r.ax != 0;
}

uint16_t MouseRead(uint16_t *x, uint16_t *y)
{
    MouseRegs r = {3, 0, 0, 0};
    Int33(&r);
    *x = r.cx;
    *y = r.dx;
    return r.bx;
}

void MouseSetXRange(uint16_t min, uint16_t max)
{
    MouseRegs r = {7, 0, min, max};
    Int33(&r);
}

void MouseSetYRange(uint16_t min, uint16_t max)
{
    MouseRegs r = {8, 0, min, max};
    Int33(&r);
}

void MouseSetSpeed(uint16_t h, uint16_t v)
{
    MouseRegs r = {0x0F, 0, h, v};
    Int33(&r);
}

// ---- layer ----------------------------------------------------------------------------
static void RestoreVector73()
{
    DosSetIntVec(0x73, pointer.vector73);
}

void MouseStartUp()
{
    pointer.vector73 = DosGetIntVec(0x73);
    DosAddExitProc(RestoreVector73);
    // The reset leaves the driver's cursor hidden; nothing acts on a missing driver.
    MousePresent = MouseDetect(&MouseButtonCount);
}

// ---- pointer --------------------------------------------------------------------------
void TrackPointer()
{
    TrackPointerPoll();
    TrackPointerTake();
}

void TrackPointerPoll()
{
    PrevMouseX = MouseX;
    PrevMouseY = MouseY;
    PrevMouseButtons = MouseButtons;
    if (MouseX != PointerRead.x || MouseY != PointerRead.y || MouseButtons != PointerRead.buttons)
        PointerRead.seen = 0;
    MachinePoll(); // function 3's
}

void TrackPointerTake()
{
    MouseRegs r = {3, 0, 0, 0};
    if (Int33ChangedSincePoll(&r, &PointerRead.seen)) {
        MouseButtons = PointerRead.buttons = r.bx;
        MouseX = PointerRead.x = r.cx;
        MouseY = PointerRead.y = r.dx;
    }
    if (MouseX == PrevMouseX && MouseY == PrevMouseY)
        return; // button changes alone redraw nothing
    // The XOR takes the arrow off; the copy then restores exactly what was saved,
    // whether the arrow went on with OR or with XOR.
    putimage(PrevMouseX, PrevMouseY, PointerImage, XOR_PUT);
    putimage(PrevMouseX, PrevMouseY, PointerBackground, COPY_PUT);
    getimage(MouseX, MouseY, MouseX + 9, MouseY + 4, PointerBackground);
    putimage(MouseX, MouseY, PointerImage, OR_PUT);
}

void HidePointer()
{
    putimage(MouseX, MouseY, PointerBackground, COPY_PUT);
}

void ShowPointer()
{
    getimage(MouseX, MouseY, MouseX + 9, MouseY + 4, PointerBackground);
    putimage(MouseX, MouseY, PointerImage, OR_PUT);
}

void RedrawPointerXor()
{
    getimage(MouseX, MouseY, MouseX + 9, MouseY + 4, PointerBackground);
    putimage(MouseX, MouseY, PointerImage, XOR_PUT);
}
