// run.h: the simulation run and the flags the rest of the program sees of it.
#pragma once
#include <cstdint>

extern bool SimRequested; // the menu asks the main loop for a run
// Push-buttons pressed only while the mouse button is held on them, as real ones are;
// off: each click presses or lets go. Switches always keep what the last click left.
extern bool MomentaryButtons;
extern bool ClickableKinds[16]; // kinds operated by clicking during a run
extern bool OpenKinds[16];      // kinds whose form is an open contact
void SetKindTables();           // fills the two above: at start-up, before any run

// A time of day as the clock gives it, with the days counted since the run began
// so that a target past midnight still compares after the clock.
struct ClockTime {
    uint8_t hour, minute, second, hundredths;
    uint16_t day = 0;
};

// Whether an element stops potential as it stands: an open form, or a fault that keeps
// it open (a contact that stays open, a burnt load); a welded contact never does.
struct Element;
bool ElementBlocks(const Element *e);

// A scan with no screen, no clock of its own and no record, for questions about what a
// circuit does: started on a circuit that is not empty, stepped a number of passes (one
// item each, as a run's), its buttons and switches clicked between them, and ended back
// at rest. Timers start but their time does not pass unless the clock moves.
void StartQuietRun();
void QuietPasses(long passes);
void QuietClick(Element *e); // a button or switch changes form; other kinds stay
void EndQuietRun();

void RunSimulation(); // one run, from the preparation to the restore; clears SimRequested
void ResetRunState(); // every element and node back to its rest state
bool TimeReached(const ClockTime &target, const ClockTime &clock); // whole seconds
// The target of a timer of `delay` seconds started at `start`.
ClockTime TimerTarget(const ClockTime &start, int delay);
