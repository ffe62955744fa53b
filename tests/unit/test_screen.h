// test_screen.h: the graphics mode and the artwork for tests that draw. Any test
// may close the mode; each suite that draws calls TestScreenOn in its set-up.
#pragma once

void TestScreenOn();  // graphics on, page 1 shown and drawn on, images built, settings reset
