// wall_clock.h: the time of day on this machine, as the program's clock counts it.
#pragma once
#include <cstdint>

// Hundredths of a second since local midnight.
uint32_t WallClockHundredths();
