// drawing_area.cpp: the pointer as the placement and wiring modes poll it.
#include "editor/drawing_area.h"

#include "ui/pointer.h"

void (*DrawingAreaWork)();

bool OutsideDrawingArea(uint16_t px, uint16_t py)
{
    return px < 100 || py < 30 || py > 335;
}

bool PollDrawingArea()
{
    uint16_t px, py;
    MouseButtons = MouseRead(&px, &py);
    MouseX = px;
    MouseY = py;
    if (DrawingAreaWork)
        DrawingAreaWork();
    return !OutsideDrawingArea(px, py);
}
