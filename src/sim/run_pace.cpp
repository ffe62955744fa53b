// run_pace.cpp: the run's clock as the clock of the day scaled down by the speed's
// divisor from the moment the speed last changed, and held while paused.
#include "sim/run_pace.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "ui/pointer.h"
#include <string>

static const int RunSpeedDivisors[4] = {1, 2, 5, 10};

// ---- state ----------------------------------------------------------------------------
static struct {
    uint32_t began_at;  // the time of day when the run began, in hundredths
    uint64_t steady_at; // HostSteadyHundredths then
    bool based;         // the two bases below hold a reading
    uint64_t base_real; // the clock of the day, days included, when the pace last changed
    uint64_t base_run;  // the run's time at that moment
    int speed;          // index into RunSpeedDivisors
    bool paused;
    long steps; // scan steps still to take while paused
} pace;
static bool status_shown; // the menu bar holds a status text

// ---- operations -------------------------------------------------------------------------
// The clock of the day as the run began, moved on by a clock that never goes back:
// setting the time of day during a run (a time server's step, the end of summer time,
// a user) neither holds a running timer nor finishes it; midnight passes as a day.
static uint64_t RealClock()
{
    return pace.began_at + (HostSteadyHundredths() - pace.steady_at);
}

static uint64_t RunTimeAt(uint64_t real)
{
    if (!pace.based) {
        pace.based = true;
        pace.base_real = real;
        pace.base_run = real;
    }
    if (pace.paused)
        return pace.base_run;
    // A clock set back before the base counts as no time at all.
    uint64_t gone = real > pace.base_real ? real - pace.base_real : 0;
    return pace.base_run + gone / uint64_t(RunSpeedDivisors[pace.speed]);
}

// The pace changes from now on: the run's time so far is kept as the new base.
static void Rebase()
{
    uint64_t real = RealClock();
    pace.base_run = RunTimeAt(real);
    pace.base_real = real;
}

void PaceStart()
{
    pace = {};
    ClockTime t = {};
    DosGetTime(&t.hour, &t.minute, &t.second, &t.hundredths);
    pace.began_at = uint32_t(ClockHundredths(t));
    pace.steady_at = HostSteadyHundredths();
}

ClockTime PacedClock()
{
    return ClockFromHundredths(RunTimeAt(RealClock()));
}

bool RunPaused()
{
    return pace.paused;
}

void PaceTogglePause()
{
    Rebase();
    pace.paused = !pace.paused;
}

void PaceSlower()
{
    Rebase();
    if (pace.speed < 3)
        pace.speed++;
}

void PaceFaster()
{
    Rebase();
    if (pace.speed > 0)
        pace.speed--;
}

int PaceDivisor()
{
    return RunSpeedDivisors[pace.speed];
}

void PaceStep(long items)
{
    if (pace.paused)
        pace.steps = items;
}

bool PaceScanGoesOn()
{
    if (!pace.paused)
        return true;
    if (pace.steps == 0)
        return false;
    pace.steps--;
    return true;
}

void DrawPaceStatus(bool explaining)
{
    std::string text = explaining ? "Explain" : "";
    if (pace.paused)
        text += text.empty() ? "Paused" : " Paused";
    if (pace.speed != 0)
        text += (text.empty() ? "Speed 1/" : " Speed 1/") +
                std::to_string(RunSpeedDivisors[pace.speed]);
    if (text.empty() && !status_shown)
        return;
    status_shown = !text.empty();
    // The free end of the menu bar, between "Miscellaneous" and "Help".
    HidePointer();
    setfillstyle(SOLID_FILL, getpixel(592, 2));
    bar(392, 1, 592, 8);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(BLACK);
    outtextxy(592 - textwidth(text.c_str()), 1, text.c_str());
    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    ShowPointer();
}
