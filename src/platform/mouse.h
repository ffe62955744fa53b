// mouse.h: the mouse driver, reached as software interrupt 33h. It keeps the
// position and buttons by itself; the program polls them with function 3.
#pragma once
#include <cstdint>

struct MouseRegs {
    uint16_t ax, bx, cx, dx;
};
// Functions: 0 reset (AX = FFFFh present, BX buttons; pointer at (320,175), no
// button down), 3 position and buttons (BX buttons, CX x, DX y; a poll),
// 7 x range (CX min, DX max), 8 y range, 0Fh speed (CX, DX mickeys per 8 pixels).
void Int33(MouseRegs *regs);
// Function 3 for a caller that keeps what it read last and makes the poll itself
// (MachinePoll) just before: a read only when the position, the buttons or the ranges
// may have changed since the reading that *seen names (0: none); false, with nothing
// read, when they cannot have.
bool Int33ChangedSincePoll(MouseRegs *regs, uint64_t *seen);
// The driver's change count: it moves whenever what function 3 reads may have changed.
// Whether a reading would bring anything new is one compare with it.
extern uint64_t Int33Version;
inline bool Int33HasNews(uint64_t seen)
{
    return seen != Int33Version;
}

// feed.cpp: the position and buttons as the front end has them; clamped when read.
void MouseFeed(int x, int y, uint16_t buttons);
