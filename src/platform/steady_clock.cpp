// steady_clock.cpp: the machine's monotonic clock, which setting the time of day leaves
// alone.
#include "platform/steady_clock.h"
#include <ctime>

uint64_t SteadyClockHundredths()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 100 + uint64_t(now.tv_nsec / 10000000);
}
