// verification_dialog.cpp: the "Verification" dialog, which edits the list one entry at
// a time and switches verification on and off, and the "Verify list" window.
#include "sim/verification_dialog.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "sim/verification.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"
#include <cstdio>
#include <cstring>

// ---- state ----------------------------------------------------------------------------
// The open dialog: the entry shown and the working copy of it, which reaches the list
// only through Ok, Next and Prev.
static struct {
    int number;    // 1 to 10
    PString name;  // its length is the caret's position
    uint8_t shown; // the marked circle: 0 "ON", 1 "OFF"
    bool latch;    // a button acts once per press
} verify;

// The name field; the arrow moves over it while names are typed.
static const TextField NameField = {&verify.name, 3, 300, 130, NameSet, true, true};

// ---- helpers --------------------------------------------------------------------------
struct ShownName { // a name as a C string for outtextxy
    char s[4];
};

static ShownName TextOf(const PString3 &name)
{
    ShownName t = {};
    for (int i = 0; i < name.len && i < 3; i++)
        t.s[i] = name.ch[i];
    return t;
}

static int MarkX(uint8_t state)
{
    return state == 0 ? 278 : 378;
}

// The mark is the white node dot put with XOR: dark grey on the light-grey panel.
static void DrawMark(uint8_t state)
{
    putimage(MarkX(state), 148, NodeImage, XOR_PUT);
}

static void ClearMark(uint8_t state)
{
    bar(MarkX(state), 148, MarkX(state) + 4, 152);
}

static void DrawCheck(int color)
{
    setcolor(color);
    line(321, 164, 327, 168);
    line(321, 168, 327, 164);
}

static void DrawNumber()
{
    char text[4];
    snprintf(text, sizeof text, "%d", verify.number);
    bar(375, 115, 390, 125);
    outtextxy(375, 115, text);
}

static void DrawName()
{
    bar(300, 130, 331, 140);
    outtextxy(300, 130, PStringC(verify.name));
    outtextxy(300 + 8 * verify.name.len, 130, "_");
}

// The working copy is the field's text; the list keeps names of three, which the field
// never passes.
static void LoadName(const PString3 &name)
{
    verify.name.len = name.len;
    memcpy(verify.name.ch, name.ch, name.len);
}

static void StoreWorkingCopy()
{
    VerifyEntry &e = VerifyList[verify.number - 1];
    e.name.len = verify.name.len;
    memcpy(e.name.ch, verify.name.ch, verify.name.len);
    e.expected = verify.shown;
}

// Loads entry verify.number into the working copy and shows it.
static void ShowEntry()
{
    const VerifyEntry &e = VerifyList[verify.number - 1];
    DrawNumber();
    LoadName(e.name);
    DrawName();
    if (e.expected != verify.shown) {
        ClearMark(verify.shown);
        DrawMark(e.expected);
    }
    verify.shown = e.expected;
}

static void DrawFrame()
{
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(250, 100, 433, 200);
    setcolor(BLUE);
    rectangle(250, 100, 433, 200);
    setcolor(RED);
    outtextxy(294, 105, "Verification");
    outtextxy(302, 115, "Element #1");
    outtextxy(260, 130, "Name:");
    circle(280, 150, 6);
    circle(380, 150, 6);
    outtextxy(290, 147, "ON");
    outtextxy(390, 147, "OFF");
    outtextxy(260, 162, "Active");
    rectangle(320, 163, 328, 169);
    DrawButton(255, 180, 290, 192, 258, 183, "Next");
    DrawButton(300, 180, 335, 192, 302, 183, "Prev");
    DrawButton(345, 180, 365, 192, 349, 183, "Ok");
    DrawButton(375, 180, 428, 192, 378, 183, "Delete");
}

// ---- the dialog's keys and buttons ----------------------------------------------------
// Applies one key; true when it closes the dialog (Enter, which drops the edits).
static bool DialogKey(uint8_t key)
{
    FieldKeyResult typed = TypeInField(NameField, key);
    if (typed == KeyRefused || typed == KeyEscape)
        ConBeep(); // Escape too: only Ok and Enter close
    return typed == KeyEnter;
}

static void DeleteAll()
{
    HidePointer();
    bar(300, 130, 331, 140);
    outtextxy(300, 130, "_");
    ClearMark(0);
    ClearMark(1);
    bar(375, 115, 390, 125);
    DrawMark(0);
    verify.number = 1;
    outtextxy(375, 115, "1");
    ShowPointer();
    // The actual states stay: a run sets them all before it reads any.
    for (VerifyEntry &e : VerifyList) {
        e.name.len = 0;
        e.expected = 0;
    }
    verify.name.len = 0;
    verify.shown = 0;
}

// Moves to the next (step 1) or previous (step -1) entry, 10 and 1 joined.
static void StepEntry(int step)
{
    StoreWorkingCopy();
    verify.number = (verify.number - 1 + step + 10) % 10 + 1;
    HidePointer();
    ShowEntry();
    ShowPointer();
}

static void NextEntry()
{
    StepEntry(1);
}
static void PrevEntry()
{
    StepEntry(-1);
}

static void Choose(uint8_t state)
{
    if (verify.shown == state)
        return;
    HidePointer();
    ClearMark(verify.shown);
    DrawMark(state);
    ShowPointer();
    verify.shown = state;
}

static void ChooseOn()
{
    Choose(0);
}
static void ChooseOff()
{
    Choose(1);
}

static void ToggleActive()
{
    VerifyActive = !VerifyActive;
    HidePointer();
    DrawCheck(VerifyActive ? RED : LIGHTGRAY);
    setcolor(RED);
    ShowPointer();
}

// The buttons other than Ok, in the order they are tested; bounds exclusive.
struct Button {
    int x1, y1, x2, y2;
    void (*action)();
};
static const Button Buttons[] = {
    {375, 180, 428, 192, DeleteAll}, {255, 180, 290, 192, NextEntry},
    {300, 180, 335, 192, PrevEntry}, {270, 147, 300, 157, ChooseOn},
    {372, 147, 410, 157, ChooseOff}, {260, 162, 328, 172, ToggleActive},
};

// Tests the buttons at one poll; true when Ok stored the working copy and closes.
static bool DialogClick()
{
    if (MouseButtons != 1)
        return false;
    // Ok needs no latch: it closes the dialog.
    if (LeftClickIn(345, 180, 365, 192)) {
        StoreWorkingCopy();
        return true;
    }
    if (verify.latch)
        return false;
    for (const Button &b : Buttons) {
        if (LeftClickIn(b.x1, b.y1, b.x2, b.y2)) {
            verify.latch = true;
            b.action();
            return false;
        }
    }
    return false;
}

// ---- operations -----------------------------------------------------------------------
void EditVerification()
{
    if (data_list == nullptr) {
        Message("No circuit in memory");
        return;
    }
    SavedRect saved;
    if (!SaveUnderPanel(&saved, 250, 100, 433, 200, SaveArrowHidden))
        return;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    DrawFrame();

    verify.number = 1;
    LoadName(VerifyList[0].name);
    verify.shown = VerifyList[0].expected;
    verify.latch = false;
    DrawMark(verify.shown);
    setcolor(RED);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    DrawName();
    if (VerifyActive)
        DrawCheck(RED);
    ShowPointer();

    HostKeyboardWait(HostTextWait); // the name of the entry shown
    for (;;) {
        TrackPointer();
        if (ConKeyPressed() && DialogKey(ReadCharKey()))
            break;
        if (DialogClick())
            break;
        if (MouseButtons == 0)
            verify.latch = false;
    }
    HostKeyboardWait(HostNoKeyWait);

    setcolor(WHITE);
    RestoreUnderPanel(&saved);
}

void ShowVerifyList()
{
    int n = 0;
    for (const VerifyEntry &e : VerifyList)
        if (e.name.len > 0)
            n++;
    if (n == 0) {
        Message(data_list == nullptr ? "No circuit in memory" : "List is empty");
        return;
    }

    int bottom = 10 * n + 160;
    SavedRect saved;
    if (!SaveUnderPanel(&saved, 250, 100, 444, bottom, SaveArrowHidden))
        return;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(250, 100, 444, bottom);
    setcolor(BLUE);
    rectangle(250, 100, 444, bottom);
    line(280, 113, 415, 113);
    DrawButton(335, 10 * n + 143, 359, 10 * n + 155, 341, 10 * n + 146, "Ok");
    setcolor(RED);
    outtextxy(280, 105, "Verification List");
    outtextxy(275, 120, "Name         State");
    int k = 0;
    for (const VerifyEntry &e : VerifyList) {
        if (e.name.len == 0)
            continue;
        k++;
        outtextxy(280, 120 + 10 * k, TextOf(e.name).s);
        outtextxy(390, 120 + 10 * k, e.expected == 0 ? "ON" : "OFF");
    }
    if (VerifyActive)
        outtextxy(263, 10 * n + 132, "Verfication is active");
    else
        outtextxy(256, 10 * n + 132, "Verfication is inactive");
    ShowPointer();

    WaitForButtonOrEnter(335, 10 * n + 143, 359, 10 * n + 155);
    RestoreUnderPanel(&saved);
}
