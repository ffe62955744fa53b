// steady_clock.h: a clock that never goes back, whatever is done to the time of day.
#pragma once
#include <cstdint>

// Hundredths of a second since a moment fixed while the program runs.
uint64_t SteadyClockHundredths();
