// wiring.cpp: the wiring mode: a dot snaps to the node under the pointer; two left
// clicks connect two nodes, two right clicks take their connection away.
#include "editor/wiring.h"

#include "circuit/circuit.h"
#include "circuit/grid_index.h"
#include "circuit/history.h"
#include "editor/drawing_area.h"
#include "editor/undo_commands.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/main_screen.h"
#include "ui/palette.h"
#include "ui/pointer.h"

#include <utility>

// ---- state ------------------------------------------------------------------------------
void *WiringScratch; // the screen under the node cursor

// One stay in the mode. The screen under the first pick's mark is kept in
// GreenCrossSpare, the block the artwork takes for it.
static struct {
    int ci, cj;     // the cursor's node, view coordinates
    bool cursor_on; // the cursor has been put since the mode was entered
    int fi, fj;     // the first picked node
    bool pending;   // a first node waits for its partner
    bool left_seq, right_seq;
    bool latch; // one press acts once: cleared when a poll finds no button down
} wiring;

// ---- helpers ----------------------------------------------------------------------------
static void PutCursor(int i, int j)
{
    getimage(35 + 70 * i, 26 + 36 * j, 45 + 70 * i, 36 + 36 * j, WiringScratch);
    putimage(35 + 70 * i, 26 + 36 * j, CurrentToolImage, OR_PUT);
    wiring.ci = i;
    wiring.cj = j;
    wiring.cursor_on = true;
}

static void RemoveCursor(int i, int j)
{
    putimage(35 + 70 * i, 26 + 36 * j, WiringScratch, COPY_PUT);
}

static void PutMark(int i, int j, void *cross)
{
    getimage(37 + 70 * i, 26 + 36 * j, 43 + 70 * i, 32 + 36 * j, GreenCrossSpare);
    putimage(37 + 70 * i, 26 + 36 * j, cross, XOR_PUT);
}

static void RemoveMark(int i, int j)
{
    putimage(37 + 70 * i, 26 + 36 * j, GreenCrossSpare, COPY_PUT);
}

static void PutNodeMarker(int i, int j)
{
    putimage(38 + 70 * i, 27 + 36 * j, NodeImage, OR_PUT);
}

// A wire in view node column i between two absolute node rows.
static void WireLine(int i, int start, int end)
{
    int s = start - 8 * ViewRowPage, e = end - 8 * ViewRowPage;
    line(40 + 70 * i, 29 + 36 * s, 40 + 70 * i, 29 + 36 * e);
}

// A click of one button: the first pick, or the second one that completes the pair.
static void Pick(int i, int j, bool *seq, void *cross, void (*complete)(int, int, int, int))
{
    *seq = true;
    wiring.latch = true;
    if (!wiring.pending) {
        RemoveCursor(i, j);
        PutMark(i, j, cross);
        PutCursor(i, j);
        wiring.fi = i;
        wiring.fj = j;
        wiring.pending = true;
        return;
    }
    *seq = false;
    if (i == wiring.fi && j == wiring.fj) {
        ConBeep();
        return;
    }
    RemoveMark(wiring.fi, wiring.fj);
    complete(wiring.fi, wiring.fj, i, j);
    wiring.pending = false;
}

// A wire within one node column becomes Downcon values; view node column i, absolute
// node rows top and bottom.
static void VerticalWire(int i, int top, int bottom)
{
    CircuitSaved = 0;
    int column = 8 * ViewColumnPage + i - 1; // the element column the node column serves

    Element *e = ElementFrom(column);
    Element *upper = nullptr, *lower = nullptr;
    // The phase rail reaches the first element of the column, whatever its row.
    if (top == 0 && e && e->Posx == column)
        upper = e;
    for (Element *p = e; p && p->Posx == column; p = p->Next) {
        if (!upper && (p->Posy == top - 1 || p->Posy == top))
            upper = p;
        if (!lower && (p->Posy == bottom || p->Posy == bottom - 1))
            lower = p;
    }

    setcolor(WHITE);
    if (upper && lower) {
        if (top == 0 && upper->Posy > 0) {
            // Drawn only: no record holds a wire from the rail.
            WireLine(i, 0, upper->Posy);
            upper->Upcon = 0;
        }
        Element *p = upper;
        while (p->Posy < bottom) {
            Element *q = p->Next;
            if (q && q->Posx == column && q->Posy <= bottom) {
                SetElementDowncon(p, uint16_t(q->Posy));
                WireLine(i, p->Posy + 1, q->Posy);
                p = q;
            } else {
                SetElementDowncon(p, uint16_t(bottom));
                WireLine(i, p->Posy + 1, bottom);
                break;
            }
        }
        return;
    }
    if (!upper && !lower) {
        ConBeep();
        return;
    }

    uint16_t x = column + 1;
    Node *n = NodeFrom(x);
    while (n && (n->x < x || (n->x == x && n->y <= bottom))) {
        if (n->x == x && (n->y == top || n->y == bottom))
            break;
        n = n->Next;
    }
    if (!n || n->x != x || (n->y != top && n->y != bottom)) {
        ConBeep();
        return;
    }
    int start, end;
    if (upper) {
        start = upper->Posy;
        end = bottom;
        SetElementDowncon(upper, uint16_t(bottom));
    } else {
        start = top;
        end = lower->Posy;
        SetNodeDowncon(n, uint16_t(lower->Posy));
    }
    if (n->y > top)
        start++;
    WireLine(i, start, end);
}

static bool NodeAt(uint16_t x, uint16_t y)
{
    for (Node *n = NodeFrom(x); n && n->x == x; n = n->Next)
        if (n->y == y)
            return true;
    return false;
}

// A marker's box but its centre column, which a vertical wire or a stub may use.
// Node row 9 lies below the screen: its markers were never seen, and a viewport
// must lie on the screen.
static void ClearMarker(int i, int j)
{
    if (27 + 36 * j > 349)
        return;
    WipeRect(38 + 70 * i, 27 + 36 * j, 39 + 70 * i, 32 + 36 * j);
    WipeRect(41 + 70 * i, 27 + 36 * j, 43 + 70 * i, 32 + 36 * j);
}

// ---- operations -------------------------------------------------------------------------
static void PutAwayForEdit()
{
    if (wiring.cursor_on)
        RemoveCursor(wiring.ci, wiring.cj);
    if (wiring.pending)
        RemoveMark(wiring.fi, wiring.fj);
    wiring.cursor_on = false;
    wiring.pending = false;
    wiring.left_seq = wiring.right_seq = false;
}

void WiringMode()
{
    HidePointer();
    wiring.cursor_on = false;
    wiring.pending = false;
    wiring.left_seq = wiring.right_seq = false;
    wiring.latch = false;

    // Closing the window ends the stay as leaving the area does; the main loop takes
    // the request.
    while (PollDrawingArea() && !CloseRequested()) {
        // The view is drawn afresh, the arrow shown: the cursor and a first pick's mark
        // go first, and the pick with them.
        if (CarryOutEdits(PutAwayForEdit)) {
            HidePointer();
            continue;
        }
        int i = MouseX / 70, j = MouseY / 36;
        if (!wiring.cursor_on) {
            PutCursor(i, j);
        } else if (i != wiring.ci || j != wiring.cj) {
            RemoveCursor(wiring.ci, wiring.cj);
            PutCursor(i, j);
        }

        if (MouseButtons == 0)
            wiring.latch = false;
        if (MouseButtons == 1 && !wiring.latch && !wiring.right_seq)
            Pick(i, j, &wiring.left_seq, RedCrossImage, ConnectNodes);
        else if (MouseButtons == 2 && !wiring.latch && !wiring.left_seq)
            Pick(i, j, &wiring.right_seq, GreenCrossImage, DisconnectNodes);
    }

    // The mark goes before the arrow is drawn, which may reach over it.
    if (wiring.cursor_on)
        RemoveCursor(wiring.ci, wiring.cj);
    if (wiring.pending)
        RemoveMark(wiring.fi, wiring.fj);
    wiring.pending = false; // the pick is dropped with the stay
    RedrawPointerXor();
}

bool WiringPickPending()
{
    return wiring.pending;
}

void ConnectNodes(int a, int b, int c, int d)
{
    BeginEdit();
    int ci = c, cj = d; // the cursor stands at the second pick
    RemoveCursor(ci, cj);
    uint16_t x0 = 8 * ViewColumnPage, y0 = 8 * ViewRowPage;

    setcolor(WHITE);
    if (b == d) {
        AddConnection(x0 + a, y0 + b, x0 + c, y0 + d);
        PutNodeMarker(a, b);
        PutNodeMarker(c, d);
        line(40 + 70 * a, 29 + 36 * b, 40 + 70 * c, 29 + 36 * d);
    } else if (a == c) {
        VerticalWire(a, y0 + (b < d ? b : d), y0 + (b < d ? d : b));
    } else {
        if (a > c) {
            std::swap(a, c);
            std::swap(b, d);
        }
        PutNodeMarker(a, b);
        PutNodeMarker(c, d);
        AddConnection(x0 + a, y0 + b, x0 + c, y0 + d);
        // The corner lies in the right end's column, 23 pixels left of its node.
        line(40 + 70 * a, 29 + 36 * b, 17 + 70 * c, 29 + 36 * b);
        line(17 + 70 * c, 29 + 36 * b, 17 + 70 * c, 29 + 36 * d);
        line(17 + 70 * c, 29 + 36 * d, 40 + 70 * c, 29 + 36 * d);
    }
    PutCursor(ci, cj);
    RecordEdit();
}

void DisconnectNodes(int a, int b, int c, int d)
{
    int si = c, sj = d; // the second pick, where the cursor stands
    if (a == c) {
        // Vertical wires are not node pairs: this tool cannot take them away.
        RemoveCursor(si, sj);
        ShowMessage("No node to delete");
        putimage(35 + 70 * si, 26 + 36 * sj, CurrentToolImage, OR_PUT);
        return;
    }
    if (c < a) {
        std::swap(a, c);
        std::swap(b, d);
    }
    uint16_t x0 = 8 * ViewColumnPage, y0 = 8 * ViewRowPage;
    uint16_t nx = x0 + a, ny = y0 + b, mx = x0 + c, my = y0 + d;

    Node *n = NodeFrom(nx);
    while (n && (n->x < nx || (n->x == nx && n->y <= ny))) {
        if (n->x == nx && n->y == ny && n->Partner->x == mx && n->Partner->y == my)
            break;
        n = n->Next;
    }
    if (!n || n->x != nx || n->y != ny) {
        RemoveCursor(si, sj);
        ShowMessage("No Connection exists");
        putimage(35 + 70 * si, 26 + 36 * sj, CurrentToolImage, OR_PUT);
        return;
    }

    Node *m = n->Partner;
    BeginEdit();
    CircuitSaved = 0;
    int n_down = n->downcon > n->y ? n->downcon : -1;
    int m_down = m->downcon > m->y ? m->downcon : -1;
    RemoveConnection(n);
    RecordEdit();

    RemoveCursor(si, sj);
    if (!NodeAt(nx, ny))
        ClearMarker(a, b);
    if (!NodeAt(mx, my))
        ClearMarker(c, d);

    setcolor(BLACK);
    if (b == d) {
        line(43 + 70 * a, 29 + 36 * b, 37 + 70 * c, 29 + 36 * d);
    } else {
        line(41 + 70 * a, 29 + 36 * b, 17 + 70 * c, 29 + 36 * b);
        line(17 + 70 * c, 29 + 36 * b, 17 + 70 * c, 29 + 36 * d);
        line(17 + 70 * c, 29 + 36 * d, 39 + 70 * c, 29 + 36 * d);
    }
    if (n_down >= 0)
        line(40 + 70 * a, 29 + 36 * b, 40 + 70 * a, 30 + 36 * (n_down - 8 * ViewRowPage));
    if (m_down >= 0)
        line(40 + 70 * c, 29 + 36 * d, 40 + 70 * c, 30 + 36 * (m_down - 8 * ViewRowPage));
    setcolor(WHITE);

    getimage(35 + 70 * si, 26 + 36 * sj, 45 + 70 * si, 36 + 36 * sj, WiringScratch);
    putimage(35 + 70 * si, 26 + 36 * sj, WiringToolImage, COPY_PUT);
}
