// neutral_shift.cpp: moving the neutral rail down by a typed number of rows, the
// loads on it and the wires that end at it going along.
#include "editor/neutral_shift.h"
#include "circuit/circuit.h"
#include "circuit/history.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/main_screen.h"
#include "ui/pointer.h"
#include <cstdio>

// The largest row an element's signed row field can hold.
static const long MaxRow = 32767;

static void DrawShiftDialog()
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1); // the field's cells are 8 pixels apart
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(250, 120, 400, 190);
    setcolor(BLUE);
    rectangle(250, 120, 400, 190);

    char position[24];
    snprintf(position, sizeof position, "Position is:%u", unsigned(NeutralRow));

    setcolor(RED);
    outtextxy(275, 125, "Shift Neutral");
    outtextxy(253, 140, position);
    outtextxy(255, 155, "Shift:");

    DrawButton(270, 175, 290, 185, 274, 177, "Ok");
    DrawButton(328, 175, 380, 185, 332, 177, "Cancel");
    setcolor(RED);
}

// Ok and Cancel.
static const FieldButton ShiftButtons[] = {{270, 175, 290, 185}, {328, 175, 380, 185}};

// Runs the dialog; true when accepted, with the typed digits in text. Escape is dropped:
// only Ok, Enter or Cancel leave.
static bool ReadShift(PString *text)
{
    const TextField field = {text, 5, 303, 155, NumberSet, false, true};
    StartField(field);
    ShowPointer();
    FieldEnd end = ReadTextField(field, {ShiftButtons, 2, false, true, true});
    return end.button == 0 || end.key == 13;
}

// Everything on the old neutral row, and every wire ending there, goes down with it.
static void MoveNeutralRow(uint16_t old, uint16_t row)
{
    for (Element *e = data_list; e != nullptr; e = e->Next) {
        if (e->Downcon == old)
            SetElementDowncon(e, row);
        if (e->Posy == old)
            SetElementRow(e, int16_t(row));
    }
    for (Node *n = Node_list; n != nullptr; n = n->Next) {
        if (n->downcon == old)
            SetNodeDowncon(n, row);
        // A node just above the old row fed the loads' tops: its wire now runs down to the new row.
        if (n->y == old - 1)
            SetNodeDowncon(n, row);
    }
}

void ShiftNeutral()
{
    SavedRect saved;
    if (!SaveUnderPanel(&saved, 250, 120, 400, 190, SaveArrowHidden))
        return;
    DrawShiftDialog();
    PString text;
    bool accepted = ReadShift(&text);
    RestoreUnderPanel(&saved);
    if (!accepted)
        return;

    setcolor(WHITE);
    long shift = 0;
    for (int i = 0; i < text.len; i++)
        shift = shift * 10 + (text.ch[i] - '0');
    if (shift == 0)
        return;
    if (NeutralRow + shift > MaxRow) {
        ConBeep();
        return;
    }
    BeginEdit();
    uint16_t old = NeutralRow;
    SetNeutralRow(uint16_t(old + shift));
    CircuitSaved = 0;
    MoveNeutralRow(old, NeutralRow);
    RecordEdit();

    // The rail itself waits for the next Refresh or scroll.
    HidePointer();
    WipeRect(80, 30, 628, 317);
    if (NeutralRow > 8 * ViewRowPage + 7) {
        ClearRailStrip(false);
        DrawBottomMarks();
    }
    ShowPointer();
    RedrawCircuit(false);
}
