// test_host.h: the host that unit tests and benchmarks run on: a display and a
// mouse, a clock the test sets, and a count of polls with an optional hook so a test
// can feed input while the program waits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

extern uint32_t TestClock; // returned by HostClockHundredths
// HostSteadyHundredths follows TestClock as it moves on; this sets the time of day back
// or forward without it, as a user setting the clock does.
void TestClockJump(int32_t hundredths);
extern long TestPolls;               // HostPoll calls so far
extern long TestBeeps;               // HostBeep calls so far
extern long TestPresents;            // HostPresent calls so far
extern int TestEndStatus;            // the status given to HostEnd, -1 before
extern std::string TestTitle;        // the latest HostSetTitle, empty before
extern std::string TestCircuitFile;  // the latest HostSetCircuit, empty before
extern std::string TestCircuitNodes; // and its node file
extern bool TestCircuitUnsaved;
extern std::function<void()> TestOnPoll; // run at every HostPoll when set
extern long TestOnPollFrom; // ... from this poll on: a benchmark's polls before it cost a count
extern int TestKeyWait;     // the latest HostKeyboardWait, HostNoKeyWait before

// Back to the start values above, with no hook and no polls handed out ahead.
void TestHostReset();
