// wall_clock.h: the time of day on this machine, as the program's clock counts it.
#pragma once
#include <cstdint>
#include <string>

// Hundredths of a second since local midnight.
uint32_t WallClockHundredths();
// Today's local date: a year such as 2026, month 1-12, day 1-31.
void WallClockDate(int *year, int *month, int *day);
// The same as "2026-01-03".
std::string WallClockDateText();
