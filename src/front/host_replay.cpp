// host_replay.cpp: the host of talven-replay: no window, a display and a mouse all
// the same, inputs and clock from the script, console output on standard output.
#include "front/replay_script.h"
#include "platform/host.h"

void HostPoll()
{
    ReplayPoll();
}
void HostPresent() {} // nothing to show: expect and shot read the pixels themselves
void HostBeep() {}    // the BEL is on standard output already
uint32_t HostClockHundredths()
{
    return ReplayClock();
}
bool HostHasDisplay()
{
    return true;
}
bool HostHasMouse()
{
    return true;
}
void HostEnd(int)
{
    ReplayEnd();
}
void HostSetTitle(const char *utf8)
{
    ReplaySetTitle(utf8);
}
void HostSetBusy(bool)
{
    // The script sets the pace.
}
void HostKeyboardWait(HostKeyWait)
{
    // The script types for itself.
}
