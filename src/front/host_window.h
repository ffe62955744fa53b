// host_window.h: starting the window front end, before the program runs.
#pragma once

// Opens the window (or, with no display, takes the terminal as the keyboard), the
// sound device and the signal handlers. Called once by main, before TalvenMain.
void HostWindowStart();
// Instead of HostWindowStart, for drawing a circuit into a file: no window, no sound
// and no terminal, but graphics all the same, in memory.
void HostWindowOffscreen();
