// neutral_shift.cpp: moving the neutral rail down by a typed number of rows, the
// loads on it and the wires that end at it going along.
#include "circuit/neutral_shift.h"
#include "ui/main_screen.h"
#include "circuit/circuit.h"
#include "circuit/history.h"
#include "circuit/view.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"
#include <cstdio>
#include <utility>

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

// Runs the dialog; true when accepted, with the typed digits in text.
static bool ReadShift(char text[6])
{
    int count = 0;
    uint8_t key = ' ';
    text[0] = 0;
    outtextxy(303, 155, "_");
    ShowPointer();
    for (;;) {
        TrackPointer();
        if (LeftClickIn(270, 175, 290, 185) || key == 13)
            return true;
        if (LeftClickIn(328, 175, 380, 185))
            return false;
        if (!ConKeyPressed())
            continue;
        key = ConReadKey();
        bool digit = key >= '0' && key <= '9';
        if (key != 8 && key != 13 && !digit)
            continue; // Escape too: only Ok, Enter or Cancel leave
        if (key == 8) {
            if (count == 0)
                continue;
            count--;
            HidePointer();
            putimage(303 + 8 * count, 155, EraseBlock, COPY_PUT);
            putimage(311 + 8 * count, 155, EraseBlock, COPY_PUT);
            outtextxy(303 + 8 * count, 155, "_");
            ShowPointer();
            text[count] = 0;
        } else if (count == 5 && key != 13) {
            ConBeep();
        } else if (digit) {
            char ch[2] = {char(key), 0};
            HidePointer();
            putimage(303 + 8 * count, 155, EraseBlock, COPY_PUT);
            outtextxy(303 + 8 * count, 155, ch);
            outtextxy(311 + 8 * count, 155, "_");
            ShowPointer();
            text[count++] = char(key);
            text[count] = 0;
        }
    }
}

// Everything on the old neutral row, and every wire ending there, goes down with it.
static void MoveNeutralRow(uint16_t old, uint16_t row)
{
    for (Element *e = data_list; e != nullptr; e = e->Next) {
        if (e->Downcon == old)
            e->Downcon = row;
        if (e->Posy == old)
            e->Posy = int16_t(row);
    }
    for (Node *n = Node_list; n != nullptr; n = n->Next) {
        if (n->downcon == old)
            n->downcon = row;
        // A node just above the old row fed the loads' tops: its wire now runs down to the new row.
        if (n->y == old - 1)
            n->downcon = row;
    }
}

void ShiftNeutral()
{
    void *block = DosGetMem(imagesize(250, 120, 400, 190));
    if (block == nullptr) { // the panel could not be taken off again: refuse
        ConBeep();
        return;
    }
    HidePointer();
    getimage(250, 120, 400, 190, block);
    DrawShiftDialog();
    char text[6];
    bool accepted = ReadShift(text);
    HidePointer();
    putimage(250, 120, block, COPY_PUT);
    DosFreeMem(block);
    ShowPointer();
    if (!accepted)
        return;

    setcolor(WHITE);
    long shift = 0;
    for (const char *p = text; *p != 0; p++)
        shift = shift * 10 + (*p - '0');
    if (shift == 0)
        return;
    if (NeutralRow + shift > MaxRow) {
        ConBeep();
        return;
    }
    CircuitState before = TakeCircuitState();
    uint16_t old = NeutralRow;
    NeutralRow = uint16_t(old + shift);
    CircuitSaved = 0;
    MoveNeutralRow(old, NeutralRow);
    RecordEdit(std::move(before));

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
