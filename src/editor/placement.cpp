// placement.cpp: the placement mode: a frame follows the cell under the pointer,
// a left click drops the selected kind there, a right click deletes.
#include "editor/placement.h"

#include "circuit/circuit.h"
#include "circuit/grid_index.h"
#include "circuit/history.h"
#include "editor/drawing_area.h"
#include "editor/undo_commands.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/main_screen.h"
#include "ui/palette.h"
#include "ui/pointer.h"

#include <algorithm>

// ---- state ------------------------------------------------------------------------------
static struct {
    PString name_text; // filled by the data dialog's name field
    PString time_text; // kept between dialogs; only timers read it again
    // One stay in the mode:
    void *frame_block; // the box of the framed cell, as it was before the frame went on
    int c, r;          // the framed cell, in view coordinates
    bool framed;       // a cell has been framed since the mode was entered
    bool latch;        // one press acts once: cleared when a poll finds no button down
} placement;

// ---- helpers ----------------------------------------------------------------------------
// Unsigned, as the pointer values are: the mode keeps px >= 100, so c stays 0..7.
static int CellColumn(uint16_t px)
{
    return (uint16_t)(px - 90) / 70;
}
static int CellRow(uint16_t py)
{
    return (uint16_t)(py - 30) / 36;
}

// The framed box (90 + 70c, 33 + 36r)-(130 + 70c, 63 + 36r): what the frame covers.
static void FrameCell(int c, int r)
{
    getimage(90 + 70 * c, 33 + 36 * r, 130 + 70 * c, 63 + 36 * r, placement.frame_block);
    putimage(90 + 70 * c, 33 + 36 * r, CellFrameImage, OR_PUT);
    placement.c = c;
    placement.r = r;
    placement.framed = true;
}

static void UnframeCell()
{
    if (placement.framed)
        putimage(90 + 70 * placement.c, 33 + 36 * placement.r, placement.frame_block, COPY_PUT);
}

// The whole cell: its icon box and the name beside it. The name of view column 7 and
// the box of the strip under the last view row (cell row 8) reach past the screen's
// edges; a viewport off the screen is refused and the wipe would take the whole
// screen, so it stops at the last column and line.
static void ClearCell(int c, int r)
{
    WipeRect(90 + 70 * c, 33 + 36 * r, std::min(152 + 70 * c, 639), std::min(62 + 36 * r, 349));
}

// Without a block for the framed box the mode cannot frame anything: it beeps once
// and lets the pointer move as usual until it leaves the drawing area.
static void WaitOutsideMode()
{
    ConBeep();
    do
        TrackPointer();
    while (!OutsideDrawingArea(MouseX, MouseY) && !CloseRequested());
}

static int16_t TimeFromText(const PString &text)
{
    if (text.len == 0)
        return 1;
    int value = 0;
    for (int i = 0; i < text.len && i < 4; i++)
        value = value * 10 + (text.ch[i] - '0');
    return (int16_t)value;
}

static void UnframeForEdit()
{
    UnframeCell();
    placement.framed = false;
}

// ---- operations -------------------------------------------------------------------------
void PlacementMode()
{
    placement.frame_block = DosGetMem(imagesize(0, 0, 40, 36));
    if (!placement.frame_block) {
        WaitOutsideMode();
        return;
    }
    HidePointer();
    placement.latch = false;
    placement.framed = false;

    // Closing the window ends the stay as leaving the area does; the main loop takes
    // the request.
    while (PollDrawingArea() && !CloseRequested()) {
        // The view is drawn afresh, the arrow shown: the frame goes first and comes
        // back at the next pass.
        if (CarryOutEdits(UnframeForEdit)) {
            HidePointer();
            continue;
        }
        int c = CellColumn(MouseX), r = CellRow(MouseY);
        if (!placement.framed) {
            FrameCell(c, r);
        } else if (c != placement.c || r != placement.r) {
            UnframeCell();
            FrameCell(c, r);
        }

        if (placement.latch && MouseButtons == 0)
            placement.latch = false;

        if (MouseButtons == 1 && ToolSelected && !placement.latch) {
            // Row 8 of the view is the strip under its last row: no cell is there.
            if (r == 8 || 8 * ViewRowPage + r > NeutralRow)
                ShowMessage("Invalid Positioning");
            else
                PlaceElement();
            placement.latch = true;
        } else if (MouseButtons == 2 && !placement.latch) {
            placement.latch = true;
            UnframeCell();
            DeleteElementAt();
            FrameCell(placement.c, placement.r);
        }
    }

    UnframeCell();
    DosFreeMem(placement.frame_block);
    placement.frame_block = nullptr;
    RedrawPointerXor();
}

void PlaceElement()
{
    int c = CellColumn(MouseX), r = CellRow(MouseY);
    int16_t column = 8 * ViewColumnPage + c, row = 8 * ViewRowPage + r;

    if (row < NeutralRow && IsLoadKind(CurrentKind)) {
        ShowMessage("Invalid Positioning");
        placement.latch = true;
        return;
    }
    if (!ElementDataDialog()) {
        placement.latch = true;
        return;
    }

    char name[4] = {};
    for (int i = 0; i < placement.name_text.len && i < 3; i++)
        name[i] = placement.name_text.ch[i];
    BeginEdit();
    StoreElement(name, column, row, TimeFromText(placement.time_text), CurrentKind);
    RecordEdit();

    // Wiping the whole cell takes the icon and name of a replaced element with it.
    ClearCell(c, r);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    outtextxy(133 + 70 * c, 42 + 36 * r, name);
    setwritemode(COPY_PUT);
    line(110 + 70 * c, 33 + 36 * r, 110 + 70 * c, 30 + 36 * r);
    line(110 + 70 * c, 62 + 36 * r, 110 + 70 * c, 65 + 36 * r);
    putimage(90 + 70 * c + IconOffset, 33 + 36 * r, CurrentToolImage, COPY_PUT);

    FrameCell(c, r);
    placement.latch = true;
}

// The two data dialogs. Each field sits on its label's row (ReadField puts a name on
// row 160 and a number on row 172); OK is a button at x 310-340 with its caption at 318.
struct DataField {
    const char *label;
    int y;
    PString *text;
    uint16_t max;
    bool name_mode;
};
struct DataDialog {
    const char *title;
    int title_x;
    int ok_y1, ok_y2, caption_y;
    int fields;
    DataField field[2];
};
// clang-format off
static const DataDialog DataDialogs[2] = { // by IsTimerKind
    {"CONTACT DATA", 276, 178, 190, 181, 1, {{"Name:", 160, &placement.name_text, 3, true}}},
    {"TIMER DATA",   280, 184, 194, 186, 2, {{"Name:", 160, &placement.name_text, 3, true},
                                             {"Time:", 172, &placement.time_text, 4, false}}},
};
// clang-format on

bool ElementDataDialog()
{
    SavedRect saved;
    if (!SaveUnderPanel(&saved, 250, 140, 400, 200, SaveCallerHid))
        return false;
    const DataDialog &d = DataDialogs[IsTimerKind(CurrentKind) ? 1 : 0];

    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(250, 140, 400, 200);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLUE);
    rectangle(250, 140, 400, 200);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(RED);

    setfillstyle(SOLID_FILL, BLUE);
    outtextxy(d.title_x, 145, d.title);
    for (int i = 0; i < d.fields; i++)
        outtextxy(260, d.field[i].y, d.field[i].label);
    bar(310, d.ok_y1, 340, d.ok_y2);
    setcolor(WHITE);
    outtextxy(318, d.caption_y, "OK");
    for (int i = 0; i < d.fields; i++) {
        ShowPointer();
        ReadField(d.field[i].text, d.field[i].max, d.field[i].name_mode);
    }

    RestoreRect(&saved);
    return true;
}

void DeleteElementAt()
{
    if (!data_list)
        return;
    int c = CellColumn(MouseX), r = CellRow(MouseY);
    int16_t column = 8 * ViewColumnPage + c, row = 8 * ViewRowPage + r;

    Element *pred = ElementBefore(column, row);
    Element *e = pred != nullptr ? pred->Next : data_list;
    if (e == nullptr || e->Posx != column || e->Posy != row) {
        ShowMessage("Nothing to Delete");
        return;
    }

    CircuitSaved = 0;
    ClearCell(c, r);
    int x = 110 + 70 * c;
    setcolor(BLACK);
    if (e->Downcon > e->Posy) {
        // Both stubs and the vertical wire, down to the foot of the view at most.
        line(x, 27 + 36 * r, x, 31 + 36 * ViewWireEnd(e->Downcon));
    } else {
        line(x, 27 + 36 * r, x, 33 + 36 * r);
        line(x, 62 + 36 * r, x, 67 + 36 * r);
    }
    setcolor(WHITE);
    BeginEdit();
    RemoveElement(e, pred != nullptr ? pred : e);
    RecordEdit();
}
