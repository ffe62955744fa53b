// run.cpp: the simulation run: a cyclic scan over elements and nodes in merged
// order, one item per pass, carrying the cut flag down each column.
#include "sim/run.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "circuit/traversal.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "sim/explain_marks.h"
#include "sim/fault_finding.h"
#include "sim/run_display.h"
#include "sim/run_pace.h"
#include "sim/run_record.h"
#include "sim/verification.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
bool SimRequested;
bool MomentaryButtons;
bool ClickableKinds[16];
bool OpenKinds[16];

// Variables of one run; they mean nothing between runs.
static struct {
    Element *e;     // current element
    Node *n;        // current node
    bool node_step; // which step the next pass performs
    uint8_t cut;    // C: 1 = no potential reaches the next item from above
    uint8_t bridge; // B, with the point where it was found
    uint16_t bx, by;
    uint16_t pending_col, pending_row;
    bool consumed;    // the pending click has been used or there is none
    bool latch;       // a button has been seen down and not yet released
    Element *held;    // a momentary push-button pressed by the mouse
    bool release_due; // ... and let go, to spring back
    long items;       // elements and nodes: the steps of one whole cycle
    uint8_t last_key;
    uint64_t start; // hundredths, days included, when the run began: its record's zero
    bool ended;
    bool panel; // an exercise: the screen shows what a real panel would, no potential
    bool quiet; // a scan with no screen and no record, for what a circuit does
} run;

// ---- kind tables ------------------------------------------------------------------------
void SetKindTables()
{
    for (int k = 0; k < 16; k++) {
        ClickableKinds[k] = k == 3 || k == 6 || k == 7 || k == 11 || k == 14 || k == 15;
        OpenKinds[k] = k <= 7;
    }
}

// ---- clock ------------------------------------------------------------------------------
// The run's time (run_pace.h): the clock of the day unless the run is paused or slowed.
static ClockTime ReadRunClock()
{
    return PacedClock();
}

// Hundredths since the run began, for its record.
static uint32_t RunTime()
{
    return uint32_t(ClockHundredths(ReadRunClock()) - run.start);
}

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

static ClockTime TargetOf(const Element *timer)
{
    return {timer->TgtHour, timer->TgtMin, timer->TgtSec, timer->TgtHund, timer->TgtDay};
}

static void StartTimer(Element *timer)
{
    if (!run.quiet)
        RecordTimerStart(timer, RunTime());
    ClockTime t = TimerTarget(ReadRunClock(), timer->Delay);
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
    return TimeReached(TargetOf(timer), ReadRunClock());
}

// ---- helpers ----------------------------------------------------------------------------
static bool IsOpen(uint8_t kind)
{
    return kind < 16 && OpenKinds[kind];
}
static bool IsClickable(uint8_t kind)
{
    return kind < 16 && ClickableKinds[kind];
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
static int NodeColumn(const Node *n)
{
    return n->x - 1;
}

// The other form of a contact pair: open at rest <-> closed at rest.
static uint8_t OtherForm(uint8_t kind)
{
    return kind < 8 ? kind + 8 : kind - 8;
}

// A contact or button that changed form: drawn and recorded.
static void FormChanged(const Element *e)
{
    if (run.quiet)
        return;
    RedrawElementIcon(e->Posx, e->Posy, NormalIcon(e->Kind));
    RecordElement(e, RunTime());
}

// Whether the contact's driver actuates it now; false when no group applies.
static bool ContactActuated(const Element *e, int *group)
{
    const Element *d = e->Driver;
    uint8_t k = e->Kind, o = e->OrigKind;
    if (k == OnDelayContactNO || k == OnDelayContactNC) {
        *group = 1;
        return d && TimerReached(d);
    }
    if (k == OffDelayContactNO || k == OffDelayContactNC) {
        *group = 2;
        if (!d || d->TgtHour == TimerIdle)
            return false;
        if (d->TgtHour == TimerHeld)
            return true;
        return !TimerReached(d);
    }
    if (o == IntervalContactNO || o == PulseContactNO || o == IntervalContactNC ||
        o == PulseContactNC) {
        *group = 3;
        if (!d || d->TgtHour == TimerIdle)
            return false;
        return !TimerReached(d);
    }
    if (k == ContactNO || k == ContactNC) {
        *group = 4;
        return e->Name.len != 0 && d && d->Idle == 0;
    }
    *group = 0;
    return false;
}

static void ActuateContact(Element *e)
{
    int group;
    bool on = ContactActuated(e, &group);
    if (group == 0)
        return;
    if (on && e->OnDone == 0) {
        e->OnDone = 1;
        e->OffDone = 0;
        e->Kind = OtherForm(e->OrigKind);
        FormChanged(e);
    } else if (!on && e->OffDone == 0 && (group <= 2 || e->Kind != e->OrigKind)) {
        e->OffDone = 1;
        e->OnDone = 0;
        e->Kind = e->OrigKind;
        FormChanged(e);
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

// True when the run ended here with "Verification Confirmed".
static bool VerifyLoad(const Element *e)
{
    if (run.quiet || !VerifyActive || !IsLoadKind(e->OrigKind))
        return false;
    for (VerifyEntry &v : VerifyList)
        if (v.name.len != 0 && SameName(v.name, e->Name))
            v.actual = e->Idle;
    CheckVerification();
    if (!VerifyOk)
        return false;
    DropMarks();
    Message("Verification Confirmed");
    SimRequested = false;
    ResetRunState();
    CheckVerification();
    Refresh();
    return true;
}

// ---- the two steps ------------------------------------------------------------------------
static void ElementStep()
{
    Element *e = run.e;
    ActuateContact(e);

    uint8_t prev = e->Idle;
    bool blocks = ElementBlocks(e);
    if (e->Posy == 0) {
        e->Idle = blocks ? 1 : 0;
        run.cut = e->Idle;
    } else if (blocks || run.cut == 1) {
        e->Idle = 1;
        run.cut = 1;
    } else {
        e->Idle = 0;
    }
    RunTimer(e, prev);
    if (e->Idle != prev && !run.quiet) {
        // A panel shows its loads working, never the potential on a contact.
        if (!run.panel || IsLoadKind(e->OrigKind)) {
            HidePointer();
            RedrawElementState(e);
            ShowPointer();
        }
        RecordElement(e, RunTime());
    }
    run.node_step = e->nn == 0;
    if (VerifyLoad(e)) {
        run.ended = true;
        return;
    }

    Element *done = e;
    if (!e->Next) {
        // The cycle starts again. Nothing from the last element reaches the first
        // element, nor a node of another column; a node of its own column is
        // settled below.
        run.e = data_list;
        if (e->nn == 1 || NodeColumn(run.n) != e->Posx)
            run.cut = 1;
    } else {
        Element *p = e;
        run.e = e->Next;
        Element *next = run.e;
        if (p->nn == 1 && p->Posx == next->Posx && p->Downcon < next->Posy)
            run.cut = 1; // the next element is not where p's lead ends
        if (p->Posx != next->Posx) {
            if (next->Posy != 0 && p->nn != 0)
                run.cut = 1;
            if (p->nn == 0 && run.n && NodeColumn(run.n) != p->Posx)
                run.cut = 1;
        }
    }
    // A node after the element in its own column is fed only where the element's
    // bottom stub or its wire ends.
    if (done->nn == 0 && run.n && NodeColumn(run.n) == done->Posx) {
        bool at_bottom = run.n->y == done->Posy + 1;
        bool wire_end = done->Downcon > done->Posy && done->Downcon == run.n->y;
        if (!at_bottom && !wire_end)
            run.cut = 1;
    }
}

static void NodeStep()
{
    Node *n = run.n;
    Node *r = n->Partner;
    uint8_t prev = n->Idle;

    // Several wire ends at one point join: a live partner fed from its own column
    // makes the whole point live.
    if (n->Next && n->Next->x == n->x && n->Next->y == n->y && run.cut == 1 && run.bridge == 0) {
        for (Node *m = n; m && m->x == n->x && m->y == n->y && !run.bridge; m = m->Next) {
            if (m->Partner->Fed == 1 && m->Partner->Idle == 0 && WireFault(m) != Broken) {
                run.bridge = 1;
                run.bx = n->x;
                run.by = n->y;
            }
        }
    }
    if (run.cut == 1) {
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
    if (run.bridge == 1) {
        n->Idle = 0;
        n->ViaWire = 1;
    }
    if (n->Idle != prev && !run.panel && !run.quiet) {
        HidePointer();
        RedrawNodeState(n);
        ShowPointer();
    }
    if (run.bridge == 0)
        run.cut = n->Idle;

    run.node_step = n->nn == 0;
    Node last = *n;
    run.n = n->Next ? n->Next : Node_list;
    Node *next = run.n;
    if (run.bridge == 1 && (next->x != run.bx || next->y != run.by)) {
        run.cut = 0; // below a bridged point the column is live
        run.bridge = 0;
    }
    if (last.nn == 0) {
        bool same_column = next->x == last.x;
        if (!same_column || next->y != last.downcon ||
            (next->y != last.y && next->downcon < next->y))
            run.cut = 1;
    } else {
        // The element after the node is fed only where the node's point or its
        // wire touches it; a new column starts cut below row 0.
        const Element *e = run.e;
        if (e->Posx == NodeColumn(&last)) {
            bool at_point = e->Posy == last.y;
            bool wire_end = last.downcon > last.y && last.downcon == e->Posy;
            if (!at_point && !wire_end)
                run.cut = 1;
        } else if (e->Posy != 0) {
            run.cut = 1;
        }
    }
}

// ---- a run --------------------------------------------------------------------------------
static bool IsPushButton(uint8_t kind)
{
    return kind == PushButtonNO || kind == PushButtonNC;
}

static void ToggleInput(Element *e)
{
    e->Kind = OtherForm(e->Kind);
    FormChanged(e);
}

// The pending click, if it stands on e and e is worked by clicking.
static void ClickOn(Element *e)
{
    if (run.consumed || !e || !IsClickable(e->Kind))
        return;
    int c = e->Posx - 8 * ViewColumnPage;
    int r = e->Posy - 8 * ViewRowPage;
    if (c < 0 || c > 7 || r < 0 || r > 7 || run.pending_col != c || run.pending_row != r)
        return;
    run.consumed = true;
    ToggleInput(e);
    if (MomentaryButtons && IsPushButton(e->OrigKind)) {
        run.held = e;
        run.release_due = !run.latch; // let go before the scan came to it
    }
}

// A momentary button let go springs back when the scan next comes to it, so that the
// scan has seen it pressed at least once; while paused, at once.
static void ReleaseHeld()
{
    if (!run.release_due || (run.e != run.held && !RunPaused()))
        return;
    ToggleInput(run.held);
    run.held = nullptr;
    run.release_due = false;
}

// While paused the scan stands still: a click works the input under it at once. One
// on a cell that no click works is used up here, as it would wait for nothing.
static Element *ElementAtPendingClick()
{
    if (run.consumed)
        return nullptr;
    int x = run.pending_col + 8 * ViewColumnPage, y = run.pending_row + 8 * ViewRowPage;
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posx == x && e->Posy == y && IsClickable(e->Kind))
            return e;
    run.consumed = true;
    return nullptr;
}

static void RunKey(uint8_t key)
{
    switch (key) {
    case 'e':
        // Explaining an exercise's loads would name its faults.
        if (!run.panel)
            ExplainToggle();
        return;
    case 'p':
        PaceTogglePause();
        break;
    case 's':
        PaceStep(run.items);
        return;
    case '-':
        PaceSlower();
        break;
    case '+':
        PaceFaster();
        break;
    default:
        return;
    }
    DrawPaceStatus(Explaining);
}

static void EndRun()
{
    DropMarks();
    SimRequested = false;
    ResetRunState();
    Refresh();
}

// The preparations and the scan's first item, for a run on the screen or a quiet one.
static void StartScan(bool quiet)
{
    PrepareTraversal();
    LinkContacts();
    run = {};
    run.quiet = quiet;
    run.e = data_list;
    run.n = Node_list;
    run.cut = run.e->Posy != 0 ? 1 : 0;
    run.node_step = run.n && NodeBeforeElement(run.n, run.e);
    // Days count from here: a midnight before the first timer starts is one.
    run.start = ClockHundredths(ReadRunClock());
}

void RunSimulation()
{
    if (!data_list) {
        Message("No circuit in memory");
        SimRequested = false;
        return;
    }
    StartScan(false);
    for (VerifyEntry &v : VerifyList)
        v.actual = 1;
    run.latch = true;
    run.consumed = true; // a button still held from the menu waits for its release
    PaceStart();
    Explaining = false;
    for (Element *e = data_list; e; e = e->Next)
        run.items++;
    for (Node *n = Node_list; n; n = n->Next)
        run.items++;
    RecordRunStart(uint32_t(run.start));
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    HostSetBusy(true);
    run.panel = Faults.count > 0;
    LiveLoadsOnly = run.panel;
    if (run.panel)
        StartExerciseRun();

    for (;;) {
        if (ConKeyPressed()) {
            run.last_key = ConReadKey();
            RunKey(run.last_key);
        }
        if (run.panel && (run.last_key == 't' || run.last_key == 'f')) {
            // The tester and the naming wait for clicks of their own; none of them is
            // a click on a button of the circuit.
            bool done = ExerciseKey(run.last_key, RunTime());
            run.last_key = 0;
            run.latch = true;
            run.consumed = true;
            if (done) {
                EndRun();
                break;
            }
        }
        TrackPointer();
        uint16_t col = (uint16_t)(MouseX - 90) / 70;
        uint16_t row = (uint16_t)(MouseY - 30) / 36;
        if (MouseButtons == 1 && !run.latch) {
            run.pending_col = col;
            run.pending_row = row;
            run.consumed = ExplainClick(col, row, ReadRunClock());
            run.latch = true;
        }
        if (MouseButtons == 0 && run.latch) {
            run.latch = false;
            ClickLatch = false;
            run.release_due = run.held != nullptr;
        }
        // The arrows work as in the main loop; their rail labels leave the default
        // font selected, and names are written in the run's.
        if (ScrollButtons(true))
            settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        ReleaseHeld();
        ClickOn(RunPaused() ? ElementAtPendingClick() : run.e);
        if (PaceScanGoesOn()) {
            if (run.node_step)
                NodeStep();
            else
                ElementStep();
        }
        if (run.ended)
            break;
        ExplainWatch();
        // Closing the window ends the run as "q" does; the main loop takes the request.
        if (MouseButtons == 2 || run.last_key == 'q' || CloseRequested()) {
            EndRun();
            break;
        }
    }
    if (run.panel)
        EndExerciseRun(RunTime());
    LiveLoadsOnly = false;
    RecordRunEnd(RunTime());
    PaceStart();
    DrawPaceStatus(false);
    HostSetBusy(false);
}

void ResetRunState()
{
    for (Element *e = data_list; e; e = e->Next) {
        e->Idle = 1;
        e->Kind = e->OrigKind;
        if (IsContactKind(e->OrigKind)) {
            e->OnDone = 0;
            e->OffDone = 0;
        }
        if (IsTimerKind(e->OrigKind))
            e->TgtHour = TimerIdle;
    }
    for (Node *n = Node_list; n; n = n->Next) {
        n->Idle = 1;
        n->Fed = 0;
        n->ViaWire = 0;
    }
}

// ---- a quiet scan ---------------------------------------------------------------------
void StartQuietRun()
{
    StartScan(true);
}

void QuietPasses(long passes)
{
    for (long i = 0; i < passes; i++)
        if (run.node_step)
            NodeStep();
        else
            ElementStep();
}

void QuietClick(Element *e)
{
    if (IsClickable(e->Kind))
        ToggleInput(e);
}

void EndQuietRun()
{
    ResetRunState();
    run = {};
}
