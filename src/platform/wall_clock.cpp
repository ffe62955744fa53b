// wall_clock.cpp: the time of day on this machine, as the program's clock counts it.
#include "platform/wall_clock.h"
#include <cstdio>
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

void WallClockDate(int *year, int *month, int *day)
{
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    *year = local.tm_year + 1900;
    *month = local.tm_mon + 1;
    *day = local.tm_mday;
}

std::string WallClockDateText()
{
    int y, m, d;
    WallClockDate(&y, &m, &d);
    char text[16];
    snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}
