// scan.cpp: the scan of a run: one item per pass, elements and nodes in merged order,
// the cut flag carried down each column; contacts actuated by their drivers and timers
// run on the runner's clock.
#include "sim/scan.h"
#include "circuit/faults.h"
#include "circuit/traversal.h"

// ---- state ----------------------------------------------------------------------------
bool ClickableKinds[16];
bool OpenKinds[16];
ScanState Scan;
static ScanSight Sight; // the runner's, from ScanStart

// ---- kind tables ------------------------------------------------------------------------
void SetKindTables()
{
    for (int k = 0; k < 16; k++) {
        ClickableKinds[k] = k == 3 || k == 6 || k == 7 || k == 11 || k == 14 || k == 15;
        OpenKinds[k] = k <= 7;
    }
}

bool IsClickableKind(uint8_t kind)
{
    return kind < 16 && ClickableKinds[kind];
}

uint8_t OtherForm(uint8_t kind)
{
    return kind < 8 ? kind + 8 : kind - 8;
}

static bool IsOpen(uint8_t kind)
{
    return kind < 16 && OpenKinds[kind];
}

bool ElementBlocks(const Element *e)
{
    switch (ElementFault(e)) {
    case StaysOpen:
    case Burnt:
        return true;
    case StaysClosed:
        return false;
    default:
        return IsOpen(e->Kind);
    }
}

// ---- time -------------------------------------------------------------------------------
bool TimeReached(const ClockTime &target, const ClockTime &clock)
{
    if (target.day != clock.day)
        return target.day < clock.day;
    if (target.hour != clock.hour)
        return target.hour < clock.hour;
    if (target.minute != clock.minute)
        return target.minute < clock.minute;
    return target.second <= clock.second;
}

ClockTime TimerTarget(const ClockTime &start, int delay)
{
    // Only a foreign file can hold a negative time; such a timer runs out at once.
    if (delay < 0)
        delay = 0;
    int h = delay / 3600;
    int m = (delay - 3600 * h) / 60;
    int s = delay - 3600 * h - 60 * m;
    ClockTime t = start;
    int sec = t.second + s;
    int min = t.minute + m + sec / 60;
    int hour = t.hour + h + min / 60;
    t.second = sec % 60;
    t.minute = min % 60;
    t.hour = hour % 24;
    t.day = start.day + hour / 24;
    return t;
}

uint64_t ClockHundredths(const ClockTime &t)
{
    return ((uint64_t(t.day) * 24 + t.hour) * 60 + t.minute) * 6000 + t.second * 100u +
           t.hundredths;
}

ClockTime ClockFromHundredths(uint64_t hundredths)
{
    ClockTime t;
    t.hundredths = uint8_t(hundredths % 100);
    uint64_t s = hundredths / 100;
    t.second = uint8_t(s % 60);
    t.minute = uint8_t(s / 60 % 60);
    t.hour = uint8_t(s / 3600 % 24);
    t.day = uint16_t(s / 86400);
    return t;
}

static ClockTime TargetOf(const Element *timer)
{
    return {timer->TgtHour, timer->TgtMin, timer->TgtSec, timer->TgtHund, timer->TgtDay};
}

static void StartTimer(Element *timer)
{
    if (Sight.timer_started)
        Sight.timer_started(timer);
    ClockTime t = TimerTarget(Sight.clock(), timer->Delay);
    timer->TgtHour = t.hour;
    timer->TgtMin = t.minute;
    timer->TgtSec = t.second;
    timer->TgtHund = t.hundredths;
    timer->TgtDay = t.day;
}

// A held or idle timer is never reached.
static bool TimerReached(const Element *timer)
{
    if (timer->TgtHour == TimerIdle || timer->TgtHour == TimerHeld)
        return false;
    return TimeReached(TargetOf(timer), Sight.clock());
}

// ---- contacts and timers ----------------------------------------------------------------
static int NodeColumn(const Node *n)
{
    return n->x - 1;
}

// The group of a contact's driver: 1 on-delay, 2 off-delay, 3 interval or pulse (by its
// kind at rest), 4 coil, 0 none applies. A table, as the scan asks it of every element.
struct ContactGroups {
    uint8_t by_kind[256]; // 1, 2 or 4 by the current kind
    bool by_orig[256];    // 3 by the kind at rest
};
static constexpr ContactGroups MakeContactGroups()
{
    ContactGroups g{};
    g.by_kind[OnDelayContactNO] = g.by_kind[OnDelayContactNC] = 1;
    g.by_kind[OffDelayContactNO] = g.by_kind[OffDelayContactNC] = 2;
    g.by_kind[ContactNO] = g.by_kind[ContactNC] = 4;
    g.by_orig[IntervalContactNO] = g.by_orig[PulseContactNO] = true;
    g.by_orig[IntervalContactNC] = g.by_orig[PulseContactNC] = true;
    return g;
}
static constexpr ContactGroups Groups = MakeContactGroups();

static int ContactGroup(const Element *e)
{
    int g = Groups.by_kind[e->Kind];
    if (g == 1 || g == 2)
        return g;
    return Groups.by_orig[e->OrigKind] ? 3 : g;
}

// Whether the contact's driver actuates it now, for a group other than 0.
static bool ContactActuated(const Element *e, int group)
{
    const Element *d = e->Driver;
    switch (group) {
    case 1:
        return d && TimerReached(d);
    case 2:
        if (!d || d->TgtHour == TimerIdle)
            return false;
        if (d->TgtHour == TimerHeld)
            return true;
        return !TimerReached(d);
    case 3:
        if (!d || d->TgtHour == TimerIdle)
            return false;
        return !TimerReached(d);
    default:
        return e->Name.len != 0 && d && d->Idle == 0;
    }
}

static void ActuateContact(Element *e, int group)
{
    bool on = ContactActuated(e, group);
    if (on && e->OnDone == 0) {
        e->OnDone = 1;
        e->OffDone = 0;
        e->Kind = OtherForm(e->OrigKind);
        if (Sight.form_changed)
            Sight.form_changed(e);
    } else if (!on && e->OffDone == 0 && (group <= 2 || e->Kind != e->OrigKind)) {
        e->OffDone = 1;
        e->OnDone = 0;
        e->Kind = e->OrigKind;
        if (Sight.form_changed)
            Sight.form_changed(e);
    }
}

static void RunTimer(Element *e, uint8_t prev)
{
    bool energised = prev == 1 && e->Idle == 0;
    bool released = prev == 0 && e->Idle == 1;
    switch (e->OrigKind) {
    case OnDelayTimer:
        if (energised && e->Name.len != 0)
            StartTimer(e);
        else if (released)
            e->TgtHour = TimerIdle;
        break;
    case OffDelayTimer:
        if (energised)
            e->TgtHour = TimerHeld;
        else if (released)
            StartTimer(e);
        break;
    case IntervalTimer:
        if (energised)
            StartTimer(e);
        else if (released)
            e->TgtHour = TimerIdle;
        break;
    case PulseTimer:
        if (energised)
            StartTimer(e);
        break;
    }
}

// ---- the two steps ------------------------------------------------------------------------
// The cursor and the cut flag are kept in locals and stored once: the runner's sight
// draws and records, and never moves the scan.
static void ElementStep()
{
    Element *e = Scan.e;
    Node *n = Scan.n;
    if (int group = ContactGroup(e))
        ActuateContact(e, group);

    uint8_t prev = e->Idle, cut = Scan.cut;
    bool blocks = Faults.count == 0 ? IsOpen(e->Kind) : ElementBlocks(e); // mostly none
    if (e->Posy == 0) {
        e->Idle = blocks ? 1 : 0;
        cut = e->Idle;
    } else if (blocks || cut == 1) {
        e->Idle = 1;
        cut = 1;
    } else {
        e->Idle = 0;
    }
    if (IsTimerKind(e->OrigKind))
        RunTimer(e, prev);
    if (e->Idle != prev && Sight.state_changed)
        Sight.state_changed(e);
    Scan.node_step = e->nn == 0;

    Element *next = e->Next;
    if (!next) {
        // The cycle starts again. Nothing from the last element reaches the first
        // element, nor a node of another column; a node of its own column is
        // settled below.
        next = data_list;
        if (e->nn == 1 || NodeColumn(n) != e->Posx)
            cut = 1;
    } else {
        if (e->nn == 1 && e->Posx == next->Posx && e->Downcon < next->Posy)
            cut = 1; // the next element is not where e's lead ends
        if (e->Posx != next->Posx) {
            if (next->Posy != 0 && e->nn != 0)
                cut = 1;
            if (e->nn == 0 && n && NodeColumn(n) != e->Posx)
                cut = 1;
        }
    }
    // A node after the element in its own column is fed only where the element's
    // bottom stub or its wire ends.
    if (e->nn == 0 && n && NodeColumn(n) == e->Posx) {
        bool at_bottom = n->y == e->Posy + 1;
        bool wire_end = e->Downcon > e->Posy && e->Downcon == n->y;
        if (!at_bottom && !wire_end)
            cut = 1;
    }
    Scan.e = next;
    Scan.cut = cut;
}

static void NodeStep()
{
    Node *n = Scan.n;
    Node *r = n->Partner;
    uint8_t prev = n->Idle;

    // Several wire ends at one point join: a live partner fed from its own column
    // makes the whole point live.
    if (n->Next && n->Next->x == n->x && n->Next->y == n->y && Scan.cut == 1 && Scan.bridge == 0) {
        for (Node *m = n; m && m->x == n->x && m->y == n->y && !Scan.bridge; m = m->Next) {
            if (m->Partner->Fed == 1 && m->Partner->Idle == 0 && WireFault(m) != Broken) {
                Scan.bridge = 1;
                Scan.bx = n->x;
                Scan.by = n->y;
            }
        }
    }
    if (Scan.cut == 1) {
        // Nothing comes through a broken wire.
        if (r->Fed == 1 && WireFault(n) != Broken) {
            n->Idle = r->Idle;
        } else if (r->ViaWire == 0 || WireFault(n) == Broken) {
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
    if (Scan.bridge == 1) {
        n->Idle = 0;
        n->ViaWire = 1;
    }
    if (n->Idle != prev && Sight.node_changed)
        Sight.node_changed(n);
    if (Scan.bridge == 0)
        Scan.cut = n->Idle;

    Scan.node_step = n->nn == 0;
    Node last = *n;
    Scan.n = n->Next ? n->Next : Node_list;
    Node *next = Scan.n;
    if (Scan.bridge == 1 && (next->x != Scan.bx || next->y != Scan.by)) {
        Scan.cut = 0; // below a bridged point the column is live
        Scan.bridge = 0;
    }
    if (last.nn == 0) {
        bool same_column = next->x == last.x;
        if (!same_column || next->y != last.downcon ||
            (next->y != last.y && next->downcon < next->y))
            Scan.cut = 1;
    } else {
        // The element after the node is fed only where the node's point or its
        // wire touches it; a new column starts cut below row 0.
        const Element *e = Scan.e;
        if (e->Posx == NodeColumn(&last)) {
            bool at_point = e->Posy == last.y;
            bool wire_end = last.downcon > last.y && last.downcon == e->Posy;
            if (!at_point && !wire_end)
                Scan.cut = 1;
        } else if (e->Posy != 0) {
            Scan.cut = 1;
        }
    }
}

// ---- operations ---------------------------------------------------------------------------
void ScanStart(const ScanSight &sight)
{
    Sight = sight;
    Scan = {};
    Scan.e = data_list;
    Scan.n = Node_list;
    Scan.cut = Scan.e->Posy != 0 ? 1 : 0;
    Scan.node_step = Scan.n && NodeBeforeElement(Scan.n, Scan.e);
}

void ScanPass()
{
    if (Scan.node_step)
        NodeStep();
    else
        ElementStep();
}
