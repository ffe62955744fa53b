// wall_clock.cpp: the time of day on this machine, as the program's clock counts it.
#include "platform/wall_clock.h"
#include <ctime>

uint32_t WallClockHundredths()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    uint32_t seconds = uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return seconds * 100 + uint32_t(now.tv_nsec / 10000000);
}
