// host_replay.cpp: the host of talven-replay: no window, a display and a mouse all
// the same, inputs and clock from the script, console output on standard output.
#include "front/host_replay.h"
#include "front/replay_script.h"
#include "platform/feed.h"
#include "platform/host.h"
#include <csignal>

static volatile sig_atomic_t Signalled; // 1: a signal waits for the next poll

static void OnSignal(int)
{
    Signalled = 1;
}

void ReplayHostStart()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void HostPoll()
{
    if (Signalled) {
        Signalled = 0;
        FeedEndRequest();
    }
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
