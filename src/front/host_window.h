// host_window.h: starting the window front end, before the program runs, and what it
// tells a benchmark that runs the program in it.
#pragma once
#include <cstdint>

// Opens the window (or, with no display, takes the terminal as the keyboard), the
// sound device and the signal handlers. Called once by main, before TalvenMain.
void HostWindowStart();

// Polls the program has made so far: exact whenever read, and counted a batch at a
// time, so that counting costs the polls themselves nothing.
uint64_t HostWindowPolls();
// When set, called by each poll that looks past the batch count: nearly every poll while
// the program waits, one in 256 while a simulation run is busy. A benchmark ends its run
// from here.
extern void (*HostWindowOnCheck)();
