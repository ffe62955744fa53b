// drawing_area.h: the pointer as the placement and wiring modes poll it.
#pragma once
#include <cstdint>

// Left of x = 100, above y = 30 or below y = 335: where both modes end.
bool OutsideDrawingArea(uint16_t px, uint16_t py);
// Once per pass of either mode: a MouseRead into MouseX, MouseY and MouseButtons,
// without moving the arrow, then DrawingAreaWork; false once the pointer has left the
// drawing area.
bool PollDrawingArea();
// Work of the layers above that goes on while either mode holds control (the shell
// keeps the recovery copy with it); none when null.
extern void (*DrawingAreaWork)();
