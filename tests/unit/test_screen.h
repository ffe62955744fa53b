// test_screen.h: the graphics mode and the artwork for tests that draw. Any test
// may close the mode; each suite that draws calls TestScreenOn in its set-up.
#pragma once
#include <string>

void TestScreenOn(); // graphics on, page 1 shown, images and the arrow's block made,
                     // settings and the key buffer reset
// An empty circuit on the first page with nothing scrolled, selected or running, the
// page cleared and the arrow drawn in the bottom-right corner, clear of what is looked at.
void TestCircuitAtRest();

// The neutral-rail shift's dialog run on the typed bytes; a click on Cancel ends it if
// they do not.
void RunShift(const std::string &keys);

int PagePixel(int page, int x, int y);
// The first pixel where pages 0 and 1 differ in the rectangle, or "" when none does.
std::string FirstDifference(int x1, int y1, int x2, int y2);
