// menus.h: the menu bar and its pull-down menus.
#pragma once
#include <cstdint>

extern uint8_t OpenMenu; // 0 About, 1 File, 2 Edit, 3 Simulation, 4 Miscellaneous, 10 none
extern bool MenuOpen;
extern int16_t MenuBox[4]; // x1, y1, x2, y2 of the menu last opened

void HandleMenuBar(); // main loop: left button alone above y = 8, no menu open
void TrackMenu();

// Where a pointer stands to choose the item that runs command, as a hand would: a press
// on its menu's title at (x, title_y), and a release on the item at (x, item_y). False
// when no item runs command.
struct MenuItemPlace {
    int x, title_y, item_y;
};
bool FindMenuItem(void (*command)(), MenuItemPlace *place);

// A press of the left button here opens a menu: a title with a box, on the bar.
bool OnMenuTitle(int x, int y);
