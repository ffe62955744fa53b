// run.cpp: the simulation run in the window: the scan (scan.h) stepped one item per
// poll, buttons clicked, every change drawn and recorded, until the user ends it.
#include "sim/run.h"
#include "circuit/circuit.h"
#include "circuit/traversal.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "sim/run_display.h"
#include "sim/run_record.h"
#include "sim/verification.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
bool SimRequested;

// What only the windowed run keeps; the scan's own variables are Scan's (scan.h).
static struct {
    uint16_t pending_col, pending_row;
    bool consumed; // the pending click has been used or there is none
    bool latch;    // a button has been seen down and not yet released
    uint8_t last_key;
    uint32_t last_clock; // hundredths at the latest reading, to count midnights
    uint16_t day;
    uint64_t start; // hundredths, days included, when the run began: its record's zero
} run;

// ---- clock ------------------------------------------------------------------------------
// The clock as a run sees it: a reading more than half a day earlier than the one
// before means midnight has passed. A clock set back a little (a time server's step,
// the end of summer time) only makes running timers wait longer; counted as a day,
// it would finish them all at once.
static ClockTime ReadRunClock()
{
    const uint32_t half_day = 12u * 3600u * 100u;
    ClockTime t = {};
    DosGetTime(&t.hour, &t.minute, &t.second, &t.hundredths);
    uint32_t now = ((t.hour * 60u + t.minute) * 60u + t.second) * 100u + t.hundredths;
    if (now + half_day < run.last_clock)
        run.day++;
    run.last_clock = now;
    t.day = run.day;
    return t;
}

// Hundredths since the run began, for its record.
static uint32_t RunTime()
{
    return uint32_t(ClockHundredths(ReadRunClock()) - run.start);
}

// ---- what the scan shows ------------------------------------------------------------------
static void DrawIconOfKind(const Element *e)
{
    RedrawElementIcon(e->Posx, e->Posy, NormalIcon(e->Kind));
}

static void ShowForm(Element *e)
{
    DrawIconOfKind(e);
    RecordElement(e, RunTime());
}

static void ShowState(Element *e)
{
    HidePointer();
    RedrawElementState(e);
    ShowPointer();
    RecordElement(e, RunTime());
}

static void ShowNode(Node *n)
{
    HidePointer();
    RedrawNodeState(n);
    ShowPointer();
}

static void NoteTimerStart(Element *timer)
{
    RecordTimerStart(timer, RunTime());
}

// True when the run ended here with "Verification Confirmed".
static bool VerifyLoad(const Element *e)
{
    if (!VerifyActive || !IsLoadKind(e->OrigKind))
        return false;
    for (VerifyEntry &v : VerifyList)
        if (v.name.len != 0 && SameName(v.name, e->Name))
            v.actual = e->Idle;
    CheckVerification();
    if (!VerifyOk)
        return false;
    Message("Verification Confirmed");
    SimRequested = false;
    ResetRunState();
    CheckVerification();
    Refresh();
    return true;
}

// ---- a run --------------------------------------------------------------------------------
static void ClickAtCurrent()
{
    Element *e = Scan.e;
    if (run.consumed || !IsClickableKind(e->Kind))
        return;
    int c = e->Posx - 8 * ViewColumnPage;
    int r = e->Posy - 8 * ViewRowPage;
    if (c < 0 || c > 7 || r < 0 || r > 7 || run.pending_col != c || run.pending_row != r)
        return;
    run.consumed = true;
    e->Kind = OtherForm(e->Kind);
    DrawIconOfKind(e);
    RecordElement(e, RunTime());
}

static void EndRun()
{
    SimRequested = false;
    ResetRunState();
    Refresh();
}

void RunSimulation()
{
    if (!data_list) {
        Message("No circuit in memory");
        SimRequested = false;
        return;
    }
    PrepareTraversal();
    LinkContacts();
    for (VerifyEntry &v : VerifyList)
        v.actual = 1;

    run = {};
    run.latch = true;
    run.consumed = true; // a button still held from the menu waits for its release
    ScanStart({ReadRunClock, ShowForm, ShowState, ShowNode, NoteTimerStart});
    // Days count from here: a midnight before the first timer starts is one.
    run.start = ClockHundredths(ReadRunClock());
    RecordRunStart(uint32_t(run.start));
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    HostSetBusy(true);

    for (;;) {
        if (ConKeyPressed())
            run.last_key = ConReadKey();
        TrackPointer();
        uint16_t col = (uint16_t)(MouseX - 90) / 70;
        uint16_t row = (uint16_t)(MouseY - 30) / 36;
        if (MouseButtons == 1 && !run.latch) {
            run.pending_col = col;
            run.pending_row = row;
            run.consumed = false;
            run.latch = true;
        }
        if (MouseButtons == 0 && run.latch) {
            run.latch = false;
            ClickLatch = false;
        }
        // The arrows work as in the main loop; their rail labels leave the default
        // font selected, and names are written in the run's.
        if (ScrollButtons(true))
            settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        ClickAtCurrent();
        Element *stepped = Scan.node_step ? nullptr : Scan.e;
        ScanPass();
        if (stepped && VerifyLoad(stepped))
            break;
        // Closing the window ends the run as "q" does; the main loop takes the request.
        if (MouseButtons == 2 || run.last_key == 'q' || CloseRequested()) {
            EndRun();
            break;
        }
    }
    RecordRunEnd(RunTime());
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
