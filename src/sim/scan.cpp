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
        OpenKinds[k] = IsOpenKind(k);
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
// Whether the driver of a contact of a timer actuates it now.
static bool TimedContactActuated(const Element *e, int group)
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
    default:
        if (!d || d->TgtHour == TimerIdle)
            return false;
        return !TimerReached(d);
    }
}

void ScanContactForm(Element *e, bool on)
{
    e->OnDone = on ? 1 : 0;
    e->OffDone = on ? 0 : 1;
    e->Kind = on ? OtherForm(e->OrigKind) : e->OrigKind;
    if (Sight.form_changed)
        Sight.form_changed(e);
}

void ScanTimedContact(Element *e, int group)
{
    bool on = TimedContactActuated(e, group);
    if (on ? e->OnDone == 0 : e->OffDone == 0 && (group <= 2 || e->Kind != e->OrigKind))
        ScanContactForm(e, on);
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

void ScanElementChanged(Element *e, uint8_t prev)
{
    if (IsTimerKind(e->OrigKind))
        RunTimer(e, prev);
    if (Sight.state_changed)
        Sight.state_changed(e);
}

void ScanNodeChanged(Node *n)
{
    if (Sight.node_changed)
        Sight.node_changed(n);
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
