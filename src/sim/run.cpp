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
#include "sim/explain_marks.h"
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

// What only the windowed run keeps; the scan's own variables are Scan's (scan.h).
static struct {
    uint16_t pending_col, pending_row;
    bool consumed;    // the pending click has been used or there is none
    bool latch;       // a button has been seen down and not yet released
    Element *held;    // a momentary push-button pressed by the mouse
    bool release_due; // ... and let go, to spring back
    long items;       // elements and nodes: the steps of one whole cycle
    uint8_t last_key;
    uint64_t start; // hundredths, days included, when the run began: its record's zero
} run;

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
    DropMarks();
    Message("Verification Confirmed");
    SimRequested = false;
    ResetRunState();
    CheckVerification();
    Refresh();
    return true;
}

// ---- a run --------------------------------------------------------------------------------
static bool IsPushButton(uint8_t kind)
{
    return kind == PushButtonNO || kind == PushButtonNC;
}

static void ToggleInput(Element *e)
{
    e->Kind = OtherForm(e->Kind);
    DrawIconOfKind(e);
    RecordElement(e, RunTime());
}

// The pending click, if it stands on e and e is worked by clicking.
static void ClickOn(Element *e)
{
    if (run.consumed || !e || !IsClickableKind(e->Kind))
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
    if (!run.release_due || (Scan.e != run.held && !RunPaused()))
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
        if (e->Posx == x && e->Posy == y && IsClickableKind(e->Kind))
            return e;
    run.consumed = true;
    return nullptr;
}

static void RunKey(uint8_t key)
{
    switch (key) {
    case 'e':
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
    PaceStart();
    Explaining = false;
    for (Element *e = data_list; e; e = e->Next)
        run.items++;
    for (Node *n = Node_list; n; n = n->Next)
        run.items++;
    run.start = ClockHundredths(ReadRunClock());
    RecordRunStart(uint32_t(run.start));
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    HostSetBusy(true);

    for (;;) {
        if (ConKeyPressed()) {
            run.last_key = ConReadKey();
            RunKey(run.last_key);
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
        ClickOn(RunPaused() ? ElementAtPendingClick() : Scan.e);
        if (PaceScanGoesOn()) {
            Element *stepped = Scan.node_step ? nullptr : Scan.e;
            ScanPass();
            if (stepped && VerifyLoad(stepped))
                break;
        }
        ExplainWatch();
        // Closing the window ends the run as "q" does; the main loop takes the request.
        if (MouseButtons == 2 || run.last_key == 'q' || CloseRequested()) {
            EndRun();
            break;
        }
    }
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
