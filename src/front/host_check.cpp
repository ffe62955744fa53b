// host_check.cpp: the host of talven-check: no window, no mouse, no keyboard; the
// check reads circuits and runs them by names, and never polls.
#include "platform/host.h"
#include <cstdlib>

void HostPoll() {}
void HostPresent() {}
void HostBeep() {}
uint32_t HostClockHundredths()
{
    return 10 * 360000; // the run by names keeps a clock of its own
}
uint64_t HostSteadyHundredths()
{
    return 10 * 360000;
}
bool HostHasDisplay()
{
    return false;
}
bool HostHasMouse()
{
    return false;
}
void HostEnd(int status)
{
    exit(status);
}
void HostSetTitle(const char *) {}
void HostSetCircuit(const char *, const char *, bool) {}
void HostSetBusy(bool) {}
void HostKeyboardWait(HostKeyWait) {}
