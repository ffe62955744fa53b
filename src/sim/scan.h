// scan.h: the simulation's scan, the one every run steps: one item per pass over the
// elements and nodes in merged order, the cut flag carried down each column, contacts
// following the coil or timer that bears their name, and timers on the clock the runner
// gives. The windowed run draws what it is told changed; the run by names (named_run.h)
// steps it with no screen.
#pragma once
#include "circuit/circuit.h"
#include "circuit/faults.h"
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
// One item: an element step or a node step, as the state's node_step says. The steps
// are inline so that a runner's loop of passes keeps the cursor of a copy of Scan in
// registers; what is rare (a contact of a timer, a contact changing form, a change to
// tell, a fault) is out of line. A runner whose loop spans no edit may ask whether the
// drawing has faults (Faults.count != 0) once before it, as `faulty`.
template <bool faulty> [[gnu::always_inline]] inline void ScanPassOn(ScanState &s);
inline void ScanPass()
{
    if (Faults.count != 0)
        ScanPassOn<true>(Scan);
    else
        ScanPassOn<false>(Scan);
}

// ---- inside the steps -----------------------------------------------------------------
// What an element step asks of a kind: by the current kind, the contact group of the
// driver (on-delay, off-delay, coil) and whether the form is open; by the kind at rest,
// a contact of an interval or pulse timer.
enum : uint8_t {
    StepOnDelayContact = 1,
    StepOffDelayContact = 2,
    StepCoilContact = 4,
    StepOpen = 8,
    StepTimedContact = 1, // by the kind at rest
};
struct StepKinds {
    uint8_t by_kind[256];
    uint8_t by_orig[256];
};
constexpr bool IsOpenKind(int kind)
{
    return kind <= 7;
}
constexpr StepKinds MakeStepKinds()
{
    StepKinds t{};
    for (int k = 0; k < 256; k++)
        t.by_kind[k] = IsOpenKind(k) ? StepOpen : 0;
    t.by_kind[OnDelayContactNO] |= StepOnDelayContact;
    t.by_kind[OnDelayContactNC] |= StepOnDelayContact;
    t.by_kind[OffDelayContactNO] |= StepOffDelayContact;
    t.by_kind[OffDelayContactNC] |= StepOffDelayContact;
    t.by_kind[ContactNO] |= StepCoilContact;
    t.by_kind[ContactNC] |= StepCoilContact;
    t.by_orig[IntervalContactNO] = t.by_orig[IntervalContactNC] = StepTimedContact;
    t.by_orig[PulseContactNO] = t.by_orig[PulseContactNC] = StepTimedContact;
    return t;
}
inline constexpr StepKinds StepKindTable = MakeStepKinds();

// Out of line, in scan.cpp: a contact of a timer actuated or released by its driver
// (group 1 on-delay, 2 off-delay, 3 interval or pulse); a contact taking its actuated
// form (on) or its rest form; an element whose Idle changed from prev (its timer run,
// the runner told); a node whose Idle changed.
void ScanTimedContact(Element *e, int group);
void ScanContactForm(Element *e, bool on);
void ScanElementChanged(Element *e, uint8_t prev);
void ScanNodeChanged(Node *n);

inline int ScanNodeColumn(const Node *n)
{
    return n->x - 1;
}

// ---- the two steps ----------------------------------------------------------------------
template <bool faulty> [[gnu::always_inline]] inline void ScanElementStep(ScanState &s)
{
    Element *e = s.e;
    Node *n = s.n;
    // A contact that changes form changes its kind: the table is asked again.
    uint8_t by_kind = StepKindTable.by_kind[e->Kind];
    if (by_kind & (StepOnDelayContact | StepOffDelayContact)) [[unlikely]] {
        ScanTimedContact(e, by_kind & StepOnDelayContact ? 1 : 2);
        by_kind = StepKindTable.by_kind[e->Kind];
    } else if (StepKindTable.by_orig[e->OrigKind] & StepTimedContact) [[unlikely]] {
        ScanTimedContact(e, 3);
        by_kind = StepKindTable.by_kind[e->Kind];
    } else if (by_kind & StepCoilContact) {
        const Element *d = e->Driver;
        bool on = e->Name.len != 0 && d && d->Idle == 0;
        if (on ? e->OnDone == 0 : e->OffDone == 0 && e->Kind != e->OrigKind) [[unlikely]] {
            ScanContactForm(e, on);
            by_kind = StepKindTable.by_kind[e->Kind];
        }
    }

    uint8_t prev = e->Idle, cut = s.cut, idle;
    bool blocks = faulty ? ElementBlocks(e) : (by_kind & StepOpen) != 0;
    if (e->Posy == 0) {
        idle = blocks ? 1 : 0;
        cut = idle;
    } else if (blocks || cut == 1) {
        idle = 1;
        cut = 1;
    } else {
        idle = 0;
    }
    e->Idle = idle;
    if (idle != prev) [[unlikely]]
        ScanElementChanged(e, prev);
    s.node_step = e->nn == 0;

    Element *next = e->Next;
    if (!next) {
        // The cycle starts again. Nothing from the last element reaches the first
        // element, nor a node of another column; a node of its own column is
        // settled below.
        next = data_list;
        if (e->nn == 1 || ScanNodeColumn(n) != e->Posx)
            cut = 1;
    } else {
        if (e->nn == 1 && e->Posx == next->Posx && e->Downcon < next->Posy)
            cut = 1; // the next element is not where e's lead ends
        if (e->Posx != next->Posx) {
            if (next->Posy != 0 && e->nn != 0)
                cut = 1;
            if (e->nn == 0 && n && ScanNodeColumn(n) != e->Posx)
                cut = 1;
        }
    }
    // A node after the element in its own column is fed only where the element's
    // bottom stub or its wire ends.
    if (e->nn == 0 && n && ScanNodeColumn(n) == e->Posx) {
        bool at_bottom = n->y == e->Posy + 1;
        bool wire_end = e->Downcon > e->Posy && e->Downcon == n->y;
        if (!at_bottom && !wire_end)
            cut = 1;
    }
    s.e = next;
    s.cut = cut;
}

// A wire's fault, for a runner that asked whether the drawing has any.
template <bool faulty> inline FaultType ScanWireFault(const Node *n)
{
    return faulty ? WireFault(n) : FaultNone;
}

template <bool faulty> [[gnu::always_inline]] inline void ScanNodeStep(ScanState &s)
{
    Node *n = s.n;
    Node *r = n->Partner;
    uint8_t prev = n->Idle;

    // Several wire ends at one point join: a live partner fed from its own column
    // makes the whole point live. (The flags are tested apart: compared as one word,
    // they would be stored to memory and read back at every node.)
    if (s.cut == 1 && n->Next && n->Next->x == n->x && n->Next->y == n->y && s.bridge == 0) {
        for (Node *m = n; m && m->x == n->x && m->y == n->y && !s.bridge; m = m->Next) {
            if (m->Partner->Fed == 1 && m->Partner->Idle == 0 &&
                ScanWireFault<faulty>(m) != Broken) {
                s.bridge = 1;
                s.bx = n->x;
                s.by = n->y;
            }
        }
    }
    if (s.cut == 1) {
        // Nothing comes through a broken wire.
        if (r->Fed == 1 && ScanWireFault<faulty>(n) != Broken) {
            n->Idle = r->Idle;
        } else if (r->ViaWire == 0 || ScanWireFault<faulty>(n) == Broken) {
            n->Idle = 1;
            n->ViaWire = 0;
        } else {
            n->Idle = 0;
        }
        n->Fed = 0;
    } else {
        n->Idle = 0;
        n->Fed = 1;
        n->ViaWire = 0;
    }
    if (s.bridge == 1) {
        n->Idle = 0;
        n->ViaWire = 1;
    }
    if (n->Idle != prev) [[unlikely]]
        ScanNodeChanged(n);
    if (s.bridge == 0)
        s.cut = n->Idle;

    s.node_step = n->nn == 0;
    Node last = *n;
    s.n = n->Next ? n->Next : Node_list;
    Node *next = s.n;
    if (s.bridge == 1 && (next->x != s.bx || next->y != s.by)) {
        s.cut = 0; // below a bridged point the column is live
        s.bridge = 0;
    }
    if (last.nn == 0) {
        bool same_column = next->x == last.x;
        if (!same_column || next->y != last.downcon ||
            (next->y != last.y && next->downcon < next->y))
            s.cut = 1;
    } else {
        // The element after the node is fed only where the node's point or its
        // wire touches it; a new column starts cut below row 0.
        const Element *e = s.e;
        if (e->Posx == ScanNodeColumn(&last)) {
            bool at_point = e->Posy == last.y;
            bool wire_end = last.downcon > last.y && last.downcon == e->Posy;
            if (!at_point && !wire_end)
                s.cut = 1;
        } else if (e->Posy != 0) {
            s.cut = 1;
        }
    }
}

template <bool faulty> [[gnu::always_inline]] inline void ScanPassOn(ScanState &s)
{
    if (s.node_step)
        ScanNodeStep<faulty>(s);
    else
        ScanElementStep<faulty>(s);
}
