// run.cpp: the simulation run in the window: the scan (scan.h) stepped one item per
// poll, buttons clicked, every change drawn and recorded, until the user ends it.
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
#include <vector>

// ---- state ----------------------------------------------------------------------------
bool SimRequested;
bool MomentaryButtons;

// A momentary push-button pressed by the mouse, until it springs back.
struct HeldButton {
    Element *e;
    bool seen;   // stepped by the scan since it was pressed
    bool let_go; // the mouse button is up
};

// What only the windowed run keeps; the scan's own variables are Scan's (scan.h).
static struct {
    uint16_t pending_col, pending_row;
    bool consumed;                // the pending click has been used or there is none
    bool latch;                   // a button has been seen down and not yet released
    std::vector<HeldButton> held; // one let go may wait for the scan as the next is pressed
    long items;                   // elements and nodes: the steps of one whole cycle
    uint8_t last_key;
    uint64_t start; // hundredths, days included, when the run began: its record's zero
    bool panel;     // an exercise: the screen shows what a real panel would, no potential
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

// A panel shows its loads working, never the potential on a contact or a wire.
static void ShowState(Element *e)
{
    if (!run.panel || IsLoadKind(e->OrigKind)) {
        HidePointer();
        RedrawElementState(e);
        ShowPointer();
    }
    RecordElement(e, RunTime());
}

static void ShowNode(Node *n)
{
    if (run.panel)
        return;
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
    if (!MomentaryButtons || !IsPushButton(e->OrigKind)) {
        ToggleInput(e);
        return;
    }
    HeldButton *h = nullptr;
    for (HeldButton &k : run.held)
        h = k.e == e ? &k : h;
    if (!h) {
        ToggleInput(e);
        run.held.push_back({e, false, false});
        h = &run.held.back();
    }
    h->seen = false;        // pressed again before it sprang back: it stays pressed
    h->let_go = !run.latch; // let go before the scan came to it
}

// A momentary button let go springs back when the scan next comes to it after stepping
// it, so that the scan has seen it pressed for a whole cycle; while paused, at once. A
// press taken at a node before the button is not yet seen.
static void ReleaseHeld()
{
    for (size_t i = 0; i < run.held.size();) {
        const HeldButton &h = run.held[i];
        if (h.let_go && (RunPaused() || (Scan.e == h.e && h.seen))) {
            ToggleInput(h.e);
            run.held.erase(run.held.begin() + long(i));
        } else {
            i++;
        }
    }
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

// ---- quiet passes ---------------------------------------------------------------------------
// Most passes find no key and nothing new from the mouse, with nothing held, pending,
// paused or explained: such a pass is its two polls and its scan step, and everything
// else in it does nothing. A stretch of them runs with the scan's cursor in registers.
// Where the pass the run goes on with stands: at its start, after its key test's poll,
// or after its pointer's poll as well.
enum PassStart { AtPassStart, AfterKeyTest, AfterPointerPoll };

// Whether the next pass is quiet should its polls bring nothing new. No key waits and
// no poll has more to do than ask the host; the pointer is where its last reading left
// it and was there the pass before, the driver has nothing newer, no button is down and
// none latched, no click waits, nothing is held, the run is not paused, and no
// explanation is on (its marks go only with it); the last key is none that the pass
// acts on; and no verification is on, whose "Verification Confirmed" waits for its Ok.
static bool PassIsQuiet()
{
    return !VerifyActive && !ConKeyWaiting() && !PollAttention && PointerAtRest() &&
           !PointerHasNews() && MouseButtons == 0 && !run.latch && run.consumed &&
           run.held.empty() && !RunPaused() && !Explaining && run.last_key != 'q' &&
           !(run.panel && (run.last_key == 't' || run.last_key == 'f'));
}

// Quiet passes until a poll brings something (PollNews moves): whatever it is, the pass
// goes on as a full one from there. Each pass makes both its polls at their places, as
// a full pass does. No edit comes in between, so the drawing's faults stay as they are.
// Nothing in a stretch waits: the page's build keeps it, a function of its own, out of
// the machinery that lets a poll sleep (web/CMakeLists.txt), and its host gives the
// browser its turn at the first poll after the stretch instead.
template <bool faulty> [[gnu::noinline]] static PassStart QuietStretch()
{
    ScanState s = Scan;
    const uint64_t news = PollNews;
    PassStart at;
    for (;;) {
        // Polls the host handed out ahead bring nothing, as no host runs: while both of
        // a pass's polls are among them and none needs attention, the pass is its step.
        if (uint32_t ahead = PollsAhead; ahead >= 2 && !PollAttention) {
            uint32_t passes = ahead / 2, done = 0;
            do
                ScanPassOn<faulty>(s);
            while (++done < passes && !PollAttention);
            PollsAhead = ahead - 2 * done;
            continue;
        }
        MachinePoll(); // the key test's
        if (PollNews != news) [[unlikely]] {
            at = AfterKeyTest;
            break;
        }
        MachinePoll(); // the pointer's
        if (PollNews != news) [[unlikely]] {
            at = AfterPointerPoll;
            break;
        }
        ScanPassOn<faulty>(s);
    }
    Scan = s;
    return at;
}

static PassStart QuietPasses()
{
    return Faults.count != 0 ? QuietStretch<true>() : QuietStretch<false>();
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
    run.panel = Faults.count > 0;
    LiveLoadsOnly = run.panel;
    if (run.panel)
        StartExerciseRun();

    for (;;) {
        PassStart at = PassIsQuiet() ? QuietPasses() : AtPassStart;
        bool key_waiting =
            at == AtPassStart ? ConKeyPressed() : at == AfterKeyTest && ConKeyWaiting();
        if (key_waiting) {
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
        if (at != AfterPointerPoll)
            TrackPointerPoll();
        TrackPointerTake();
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
            for (HeldButton &h : run.held)
                h.let_go = true;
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
            for (HeldButton &h : run.held)
                h.seen = h.seen || h.e == stepped;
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
