// scan.h: the simulation's scan, the one every run steps: one item per pass over the
// elements and nodes in merged order, the cut flag carried down each column, contacts
// following the coil or timer that bears their name, and timers on the clock the runner
// gives. The windowed run draws what it is told changed; the run by names (named_run.h)
// steps it with no screen.
#pragma once
#include "circuit/circuit.h"
#include <cstdint>

// ---- kind tables ----------------------------------------------------------------------
extern bool ClickableKinds[16]; // kinds operated by clicking during a run
extern bool OpenKinds[16];      // kinds whose form is an open contact
void SetKindTables();           // fills the two above: at start-up, before any run
bool IsClickableKind(uint8_t kind);
// The other form of a contact pair: open at rest <-> closed at rest.
uint8_t OtherForm(uint8_t kind);
// Whether an element stops potential as it stands: an open form, or a fault that keeps
// it open (a contact that stays open, a burnt load); a welded contact never does.
bool ElementBlocks(const Element *e);

// ---- time -----------------------------------------------------------------------------
// A time of day as the clock gives it, with the days counted since the run began
// so that a target past midnight still compares after the clock.
struct ClockTime {
    uint8_t hour, minute, second, hundredths;
    uint16_t day = 0;
};
bool TimeReached(const ClockTime &target, const ClockTime &clock); // whole seconds
// The target of a timer of `delay` seconds started at `start`.
ClockTime TimerTarget(const ClockTime &start, int delay);
// Hundredths since the start of day 0, and back.
uint64_t ClockHundredths(const ClockTime &t);
ClockTime ClockFromHundredths(uint64_t hundredths);

// ---- the scan ---------------------------------------------------------------------------
// What the scan tells its runner as it goes; any but clock may be null.
struct ScanSight {
    ClockTime (*clock)();              // read at every timer test and start
    void (*form_changed)(Element *e);  // a contact took its other form
    void (*state_changed)(Element *e); // an element's Idle changed
    void (*node_changed)(Node *n);     // a node's Idle changed
    void (*timer_started)(Element *t); // before its target is set
};

// Variables of one run; they mean nothing between runs.
struct ScanState {
    Element *e;     // current element
    Node *n;        // current node
    bool node_step; // which step the next pass performs
    uint8_t cut;    // C: 1 = no potential reaches the next item from above
    uint8_t bridge; // B, with the point where it was found
    uint16_t bx, by;
};
extern ScanState Scan;

// At the first item of the merged order: data_list not empty, the lists prepared and
// the contacts linked (traversal.h), every element at rest.
void ScanStart(const ScanSight &sight);
void ScanPass(); // one item: an element step or a node step, as Scan.node_step says
