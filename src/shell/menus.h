// menus.h: the menu bar and its pull-down menus.
#pragma once
#include <cstdint>

extern uint8_t OpenMenu; // 0 About, 1 File, 2 Edit, 3 Simulation, 4 Miscellaneous, 10 none
extern bool MenuOpen;
extern int16_t MenuBox[4]; // x1, y1, x2, y2 of the menu last opened

void HandleMenuBar(); // main loop: left button alone above y = 8, no menu open
void TrackMenu();
