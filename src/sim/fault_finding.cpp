// fault_finding.cpp: an exercise's score: readings taken, guesses right and wrong,
// time; the tester and the naming of faults as the student works them in a run.
#include "sim/fault_finding.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/fault_places.h"
#include "sim/voltage_tester.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
static struct {
    FaultTable faults;           // the exercise scored
    bool found[MostFaults];      // by the table's order
    int readings_at[MostFaults]; // readings taken before each was found
    std::vector<Fault> wrong;    // guesses, in order
    int readings;
    uint32_t time; // hundredths in the runs before this one
    bool finished, taken;
} score;

// ---- helpers --------------------------------------------------------------------------
static int FoundCount()
{
    int n = 0;
    for (int i = 0; i < score.faults.count; i++)
        n += score.found[i];
    return n;
}

static void LetGo()
{
    do
        TrackPointer();
    while (MouseButtons != 0 && !CloseRequested());
}

// Polls for a left click; false for a right click, Escape or a close.
static bool WaitForClick()
{
    LetGo();
    for (;;) {
        TrackPointer();
        if (CloseRequested() || MouseButtons == 2)
            return false;
        if (ConKeyPressed() && ReadCharKey() == 27)
            return false;
        if (MouseButtons == 1)
            return true;
    }
}

static void TimeText(uint32_t hundredths, char *text, size_t size)
{
    unsigned s = hundredths / 100;
    snprintf(text, size, "%u:%02u", s / 60, s % 60);
}

// ---- the tester -----------------------------------------------------------------------
// A node position under the pointer, in the view's nine columns and rows.
static bool NodeUnderPointer(uint16_t *x, uint16_t *y)
{
    int i = MouseX / 70, j = MouseY / 36;
    if (i > 8 || j > 8 || MouseY < 20)
        return false;
    *x = uint16_t(8 * ViewColumnPage + i);
    *y = uint16_t(8 * ViewRowPage + j);
    return true;
}

static void MarkProbe(uint16_t x, uint16_t y)
{
    int cx = 40 + 70 * (x - 8 * ViewColumnPage), cy = 29 + 36 * (y - 8 * ViewRowPage);
    HidePointer();
    setcolor(YELLOW);
    setwritemode(XOR_PUT);
    rectangle(cx - 4, cy - 4, cx + 4, cy + 4);
    setwritemode(COPY_PUT);
    setcolor(WHITE);
    ShowPointer();
}

// The readout, in the drawing area's top right corner, until the next click or key.
static void ShowReading(int volts)
{
    char text[16];
    snprintf(text, sizeof text, "%d V", volts);
    SavedRect saved;
    if (!OpenPanel(&saved, 540, 24, 630, 40, SaveWithArrow))
        return;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(RED);
    outtextxy(585 - 4 * int(strlen(text)), 29, text);
    setcolor(WHITE);
    ShowPointer();
    LetGo();
    for (;;) {
        TrackPointer();
        if (MouseButtons != 0 || CloseRequested())
            break;
        if (ConKeyPressed()) {
            ReadCharKey();
            break;
        }
    }
    LetGo();
    RestoreUnderPanel(&saved);
}

static void TakeReading()
{
    uint16_t ax, ay, bx, by;
    if (!WaitForClick() || !NodeUnderPointer(&ax, &ay))
        return;
    MarkProbe(ax, ay);
    bool second = WaitForClick() && NodeUnderPointer(&bx, &by);
    MarkProbe(ax, ay);
    if (!second)
        return;
    score.readings++;
    ShowReading(TesterReading(ax, ay, bx, by));
}

// ---- naming ---------------------------------------------------------------------------
static void ShowResult(uint32_t time)
{
    char lines[4][40], t[16];
    TimeText(time, t, sizeof t);
    snprintf(lines[0], sizeof lines[0], "Faults found: %d of %d", FoundCount(), score.faults.count);
    snprintf(lines[1], sizeof lines[1], "Wrong guesses: %d", int(score.wrong.size()));
    snprintf(lines[2], sizeof lines[2], "Readings taken: %d", score.readings);
    snprintf(lines[3], sizeof lines[3], "Time: %s", t);
    SavedRect saved;
    if (!OpenPanel(&saved, 230, 100, 450, 200, SaveWithArrow))
        return;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(RED);
    outtextxy(340 - 4 * 13, 106, "Exercise done");
    for (int i = 0; i < 4; i++)
        outtextxy(244, 126 + 12 * i, lines[i]);
    DrawButton(325, 182, 355, 194, 333, 185, "Ok");
    ShowPointer();
    WaitForButtonOrEnter(325, 182, 355, 194);
    RestoreUnderPanel(&saved);
}

// True when the guess found the last fault.
static bool NameFault(uint32_t time)
{
    FaultPlace place;
    uint8_t kind;
    if (!WaitForClick() || !PlaceUnderPointer(MouseX, MouseY, &place, &kind))
        return false;
    FaultType guess = AskFaultKind(place, kind, MouseX, MouseY);
    if (guess == FaultNone)
        return false;
    for (int i = 0; i < score.faults.count; i++) {
        const Fault &f = score.faults.list[i];
        if (f.kind == guess && SamePlace(f.place, place)) {
            if (!score.found[i]) {
                score.found[i] = true;
                score.readings_at[i] = score.readings;
            }
            Message("Right");
            if (FoundCount() < score.faults.count)
                return false;
            score.finished = true;
            score.time = time;
            ShowResult(time);
            return true;
        }
    }
    score.wrong.push_back({place, guess});
    Message("Not this one");
    return false;
}

// ---- operations -----------------------------------------------------------------------
void StartExerciseRun()
{
    if (SameFaults(score.faults, Faults) && !score.finished)
        return;
    score = {};
    score.faults = Faults;
}

bool ExerciseKey(uint8_t key, uint32_t run_time)
{
    bool ended = false;
    if (key == 't')
        TakeReading();
    else if (key == 'f')
        ended = NameFault(score.time + run_time);
    LetGo();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4); // the run's font for element names
    return ended;
}

void EndExerciseRun(uint32_t run_time)
{
    if (!score.finished)
        score.time += run_time;
}

static std::string OnOneLine(const char *name)
{
    std::string line = name;
    for (char &c : line)
        if (uint8_t(c) < 0x20 || c == 0x7F)
            c = '?';
    return line;
}

bool TakeExerciseResult(const char *circuit, const char *when, const char *login, std::string *text)
{
    if (!score.finished || score.taken)
        return false;
    score.taken = true;
    char line[160], t[16];
    TimeText(score.time, t, sizeof t);
    // The names go in whole: a long one must not cut the lines after it, nor a line end
    // in one (a file or login name may hold any byte) make lines of a score of its own.
    std::string s = "Fault-finding result\nCircuit: " + OnOneLine(circuit) + "\nDate: " + when +
                    "\nStudent: " + OnOneLine(login) + "\n";
    snprintf(line, sizeof line, "Found: %d of %d\nWrong guesses: %d\nReadings: %d\nTime: %s\n",
             FoundCount(), score.faults.count, int(score.wrong.size()), score.readings, t);
    s += line;
    for (int i = 0; i < score.faults.count; i++) {
        const Fault &f = score.faults.list[i];
        snprintf(line, sizeof line, "Fault: %s %s after %d reading%s\n",
                 FaultPlaceText(f.place).c_str(), FaultKindWord(f.kind), score.readings_at[i],
                 score.readings_at[i] == 1 ? "" : "s");
        s += line;
    }
    for (const Fault &f : score.wrong) {
        snprintf(line, sizeof line, "Wrong guess: %s %s\n", FaultPlaceText(f.place).c_str(),
                 FaultKindWord(f.kind));
        s += line;
    }
    *text = s;
    return true;
}
