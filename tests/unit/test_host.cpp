// test_host.cpp: host.h for unit tests and benchmarks; see test_host.h.
#include "test_host.h"
#include "platform/feed.h"
#include "platform/host.h"

uint32_t TestClock = 10 * 360000;
// The steady clock follows TestClock forward, across midnight too, but not a jump that
// TestClockJump makes.
static uint64_t Steady;
static uint32_t SteadySeen = 10 * 360000;
long TestPolls, TestBeeps, TestPresents;
std::string TestTitle;
std::string TestCircuitFile;
std::string TestCircuitNodes;
bool TestCircuitUnsaved;
int TestEndStatus = -1;
std::function<void()> TestOnPoll;
long TestOnPollFrom;
int TestKeyWait = HostNoKeyWait;

void TestHostReset()
{
    TestClock = 10 * 360000;
    SteadySeen = TestClock;
    TestPolls = TestBeeps = TestPresents = 0;
    TestEndStatus = -1;
    TestTitle.clear();
    TestCircuitFile.clear();
    TestCircuitNodes.clear();
    TestCircuitUnsaved = false;
    TestOnPoll = nullptr;
    TestOnPollFrom = 0;
    TestKeyWait = HostNoKeyWait;
    PollsAhead = 0;
}

// The hook out of line: a poll before TestOnPollFrom stays a count and a compare wherever
// the link inlines it.
[[gnu::noinline]] static void RunPollHook()
{
    if (TestOnPoll)
        TestOnPoll();
}

void HostPoll()
{
    if (++TestPolls >= TestOnPollFrom)
        RunPollHook();
}

void HostPresent()
{
    TestPresents++;
}
void HostBeep()
{
    TestBeeps++;
}
uint32_t HostClockHundredths()
{
    return TestClock;
}

uint64_t HostSteadyHundredths()
{
    Steady += (TestClock + 8640000 - SteadySeen) % 8640000;
    SteadySeen = TestClock;
    return Steady;
}

void TestClockJump(int32_t hundredths)
{
    HostSteadyHundredths();
    TestClock = uint32_t((int64_t(TestClock) + hundredths + 8640000) % 8640000);
    SteadySeen = TestClock;
}
bool HostHasDisplay()
{
    return true;
}
bool HostHasMouse()
{
    return true;
}
void HostEnd(int status)
{
    TestEndStatus = status;
}
void HostSetTitle(const char *utf8)
{
    TestTitle = utf8;
}
void HostSetCircuit(const char *file, const char *nodes, bool unsaved)
{
    TestCircuitFile = file;
    TestCircuitNodes = nodes;
    TestCircuitUnsaved = unsaved;
}
void HostSetBusy(bool) {}
void HostKeyboardWait(HostKeyWait wait)
{
    TestKeyWait = wait;
}
