// pointer.h: the mouse as the program sees it, and the arrow it draws itself.
// Every drawing that may touch the arrow is bracketed by HidePointer/ShowPointer.
#pragma once
#include "platform/mouse.h"
#include <cstdint>

// ---- state ----------------------------------------------------------------------------
extern uint16_t MouseX, MouseY, MouseButtons; // as of the latest poll; buttons 0, 1, 2, 3
extern uint16_t PrevMouseX, PrevMouseY, PrevMouseButtons;
extern void *PointerBackground; // the 10x5 screen rectangle under the drawn arrow
extern bool MousePresent;
extern uint16_t MouseButtonCount;

// ---- driver calls (interrupt 33h) -----------------------------------------------------
bool MouseDetect(uint16_t *buttons);             // function 0
uint16_t MouseRead(uint16_t *x, uint16_t *y);    // function 3: a poll
void MouseSetXRange(uint16_t min, uint16_t max); // function 7
void MouseSetYRange(uint16_t min, uint16_t max); // function 8
void MouseSetSpeed(uint16_t h, uint16_t v);      // function 0Fh

// ---- layer ----------------------------------------------------------------------------
void MouseStartUp(); // saves vector 73h, chains its exit procedure, detects the driver

// ---- pointer --------------------------------------------------------------------------
// Once per pass of every waiting loop: poll, move the arrow. A poll that brings nothing
// new costs a compare: the driver is read only when it has something new, or when the
// mouse variables no longer hold what the last reading here left in them.
void TrackPointer();
// TrackPointer in its two halves, for a loop that looks between them: the poll, and
// what follows it (the driver read when it has something new, the arrow moved).
void TrackPointerPoll();
void TrackPointerTake();
// What TrackPointer's last reading of the driver left: the driver's change count then,
// and the mouse variables as it set them.
struct PointerReading {
    uint64_t seen;
    uint16_t x, y, buttons;
};
extern PointerReading PointerRead;
// Whether a poll just made brought the pointer anything new: one compare.
inline bool PointerHasNews()
{
    return Int33HasNews(PointerRead.seen);
}
// Whether TrackPointer would find nothing to do after a poll that brings nothing new:
// the mouse variables hold what its last reading left in them, unmoved since the
// reading before.
inline bool PointerAtRest()
{
    return MouseX == PointerRead.x && MouseY == PointerRead.y &&
           MouseButtons == PointerRead.buttons && PrevMouseX == MouseX && PrevMouseY == MouseY &&
           PrevMouseButtons == MouseButtons;
}
void HidePointer(); // put the saved background back at (MouseX, MouseY)
void ShowPointer(); // save the background at (MouseX, MouseY), put the arrow with OR
// After a mode that polled with MouseRead: save the background at (MouseX, MouseY)
// and put the arrow with XOR.
void RedrawPointerXor();
