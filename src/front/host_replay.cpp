// host_replay.cpp: the host of talven-replay: no window, a display and a mouse all
// the same, inputs and clock from the script, console output on standard output.
#include "front/host_replay.h"
#include "front/replay_script.h"
#include "platform/feed.h"
#include "platform/host.h"
#include <csignal>

static volatile sig_atomic_t Signals; // SIGTERM, SIGHUP and SIGINT come so far
static bool EndFed;                   // the first has reached the program

// A second one ends the replay at once, as it would a program that no longer polls.
static void OnSignal(int number)
{
    if (Signals == 0) {
        Signals = 1;
        return;
    }
    signal(number, SIG_DFL);
    raise(number);
}

void ReplayHostStart()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void HostPoll()
{
    if (Signals && !EndFed) {
        EndFed = true;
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
uint64_t HostSteadyHundredths()
{
    return ReplaySteadyClock();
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
void HostSetCircuit(const char *, const char *, bool)
{
    // The script checks the title, which shows both.
}
void HostSetBusy(bool)
{
    // The script sets the pace.
}
void HostKeyboardWait(HostKeyWait)
{
    // The script types for itself.
}
