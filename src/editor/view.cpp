// view.cpp: the page of the circuit on the screen: the full redraw from both
// lists, icons by kind and state, the neutral rail, the four scroll buttons and
// the Edit menu's Refresh.
#include "editor/view.h"
#include "circuit/circuit.h"
#include "circuit/grid_index.h"
#include "circuit/traversal.h"
#include "editor/live_marks.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// ---- icons ----------------------------------------------------------------------------
// By kind: the image of the normal icon, the image whose live twin is the active
// icon (-1: none), and the x offset that puts the conductor on the stub line.
static const struct {
    int8_t normal, active, offset;
} IconTable[32] = {
    {0, 8, 17},   {1, 9, 17},   {2, 10, 17},  {3, 11, 17},  {0, 8, 17},   {0, 8, 17},  {6, 14, 17},
    {7, -1, 1},   {8, 8, 17},   {9, 9, 17},   {10, 10, 17}, {11, 11, 17}, {8, 8, 17},  {8, 8, 17},
    {14, 14, 17}, {15, 15, 10}, {16, 16, 8},  {17, 17, 8},  {18, 18, 7},  {19, 19, 8}, {20, 20, 8},
    {21, 21, 7},  {22, 22, 8},  {23, 23, 7},  {24, 24, 7},  {25, 25, 7},  {26, 26, 7}, {27, 27, 12},
    {28, 28, 14}, {29, 29, 20}, {30, 30, 20}, {31, 31, 8},
};

Icon NormalIcon(int kind)
{
    if (kind < 0 || kind > 31)
        return {};
    return {ElementImage[IconTable[kind].normal], IconTable[kind].offset};
}

Icon ActiveIcon(int kind)
{
    if (kind < 0 || kind > 31)
        return {};
    // A push-button open at rest has no green form; it keeps its white one.
    if (IconTable[kind].active < 0)
        return NormalIcon(kind);
    return {LiveImage[IconTable[kind].active], IconTable[kind].offset};
}

void PutIcon(int x, int y, Icon icon)
{
    if (icon.image)
        putimage(x + icon.offset, y, icon.image, COPY_PUT);
}

// ---- helpers --------------------------------------------------------------------------
// A lower wire end relative to the view, no further than the view's last row line.
int ViewWireEnd(int row)
{
    int d = row - 8 * ViewRowPage;
    return d > 8 ? 8 : d;
}

static bool ColumnInView(int column)
{
    return column >= 8 * ViewColumnPage && column <= 8 * ViewColumnPage + 7;
}
static bool RowInView(int row)
{
    return row >= 8 * ViewRowPage && row <= 8 * ViewRowPage + 7;
}

// Nodes span nine columns and rows: the view's edges carry nodes on both sides.
static bool NodeColumnInView(int x)
{
    return x >= 8 * ViewColumnPage && x <= 8 * ViewColumnPage + 8;
}
bool NodeInView(const Node *n)
{
    return NodeColumnInView(n->x) && n->y >= 8 * ViewRowPage && n->y <= 8 * ViewRowPage + 8;
}

static bool NeutralRowInView()
{
    return NeutralRow <= 8 * ViewRowPage + 7;
}

// A route to a partner off the page runs to positions off the page; keep it to the
// drawing area so it never crosses the palette, the menu bar or the scroll buttons.
static void RouteLine(int x1, int y1, int x2, int y2, bool clip)
{
    if (!clip) {
        line(x1, y1, x2, y2);
        LiveWireSides(x1, y1, x2, y2);
        return;
    }
    setviewport(80, 11, 628, 339, 1);
    line(x1 - 80, y1 - 11, x2 - 80, y2 - 11);
    LiveWireSides(x1 - 80, y1 - 11, x2 - 80, y2 - 11);
    setviewport(0, 0, 639, 349, 1);
}

static void ThickRail(int y)
{
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(80, y, 628, y);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

static void RailLabel(int x, int y, const char *letter)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(LIGHTRED);
    outtextxy(x, y, letter);
    setcolor(WHITE);
}

static void DrawPhaseRail()
{
    ThickRail(28);
    RailLabel(86, 17, "R");
}

static void ClearViewArea()
{
    WipeRect(80, 30, 628, 317);
}

static void DrawElement(const Element *e, bool live)
{
    bool green = live && e->Idle == 0 && (!LiveLoadsOnly || IsLoadKind(e->OrigKind));
    int c = e->Posx - 8 * ViewColumnPage;
    if (RowInView(e->Posy)) {
        int r = e->Posy - 8 * ViewRowPage;
        char name[4];
        NameText(e, name);
        setcolor(WHITE);
        outtextxy(133 + 70 * c, 42 + 36 * r, name);

        int colour = WHITE;
        Icon icon;
        if (live) {
            if (green) {
                icon = ActiveIcon(e->Kind);
                colour = GREEN;
            } else {
                icon = NormalIcon(e->Kind);
            }
        } else {
            icon = NormalIcon(e->OrigKind);
        }
        setcolor(colour);
        line(110 + 70 * c, 33 + 36 * r, 110 + 70 * c, 30 + 36 * r);
        line(110 + 70 * c, 62 + 36 * r, 110 + 70 * c, 65 + 36 * r);
        if (green)
            PutLiveIcon(90 + 70 * c, 33 + 36 * r, icon, e->Kind);
        else
            PutIcon(90 + 70 * c, 33 + 36 * r, icon);
        if (e->Downcon > e->Posy + 1) {
            line(110 + 70 * c, 66 + 36 * r, 110 + 70 * c, 30 + 36 * ViewWireEnd(e->Downcon));
            LiveWireSides(110 + 70 * c, 66 + 36 * r, 110 + 70 * c,
                          30 + 36 * ViewWireEnd(e->Downcon));
        }
        return;
    }
    // Above the view, its wire may reach down into it.
    if (e->Posy < 8 * ViewRowPage && ViewRowPage != 0 && e->Downcon > 8 * ViewRowPage) {
        setcolor(green ? GREEN : WHITE);
        line(110 + 70 * c, 30, 110 + 70 * c, 30 + 36 * ViewWireEnd(e->Downcon));
        LiveWireSides(110 + 70 * c, 30, 110 + 70 * c, 30 + 36 * ViewWireEnd(e->Downcon));
    }
}

static void DrawNode(const Node *n, bool live)
{
    bool green = live && !LiveLoadsOnly && n->Idle == 0;
    int i = n->x - 8 * ViewColumnPage;
    if (!NodeInView(n)) {
        // Above the view, its wire may reach down into it.
        if (n->y < 8 * ViewRowPage && n->downcon > 8 * ViewRowPage) {
            setcolor(green ? GREEN : WHITE);
            line(40 + 70 * i, 30, 40 + 70 * i, 30 + 36 * ViewWireEnd(n->downcon));
        }
        return;
    }
    int j = n->y - 8 * ViewRowPage;
    putimage(38 + 70 * i, 27 + 36 * j, green ? LiveNodeImage : NodeImage, OR_PUT);
    setcolor(green ? GREEN : WHITE);
    if (n->downcon > n->y) {
        line(40 + 70 * i, 29 + 36 * j, 40 + 70 * i, 29 + 36 * ViewWireEnd(n->downcon));
        LiveWireSides(40 + 70 * i, 29 + 36 * j, 40 + 70 * i, 29 + 36 * ViewWireEnd(n->downcon));
    }

    DrawRoute(n);
}

void DrawRoute(const Node *n)
{
    int i = n->x - 8 * ViewColumnPage;
    int j = n->y - 8 * ViewRowPage;
    const Node *p = n->Partner;
    int pi = p->x - 8 * ViewColumnPage;
    int pj = p->y - 8 * ViewRowPage;
    bool clip = !NodeInView(p);
    if (p->y == n->y) {
        RouteLine(42 + 70 * i, 29 + 36 * pj, 38 + 70 * pi, 29 + 36 * pj, clip);
        return;
    }
    // The L runs along the left end's row and turns down or up 23 pixels short of
    // the right end's node column.
    bool p_left = n->x > p->x;
    int sx = p_left ? pi : i, sy = p_left ? pj : j;
    int ex = p_left ? i : pi, ey = p_left ? j : pj;
    RouteLine(42 + 70 * sx, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * sy, clip);
    RouteLine(17 + 70 * ex, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * ey, clip);
    RouteLine(17 + 70 * ex, 29 + 36 * ey, 38 + 70 * ex, 29 + 36 * ey, clip);
}

void NameText(const Element *e, char text[4])
{
    int n = e->Name.len < 3 ? e->Name.len : 3;
    for (int i = 0; i < 4; i++)
        text[i] = i < n ? e->Name.ch[i] : 0;
}

// ---- operations -----------------------------------------------------------------------
bool LiveLoadsOnly;

void RedrawCircuit(bool live)
{
    // Nodes of a circuit without elements stay undrawn too.
    if (data_list == nullptr)
        return;
    HidePointer();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setwritemode(COPY_PUT);
    setcolor(WHITE);
    // Both lists are ordered by column: nothing after the view's last column is drawn.
    for (const Element *e = ElementFrom(8 * ViewColumnPage);
         e != nullptr && e->Posx <= 8 * ViewColumnPage + 7; e = e->Next)
        if (ColumnInView(e->Posx))
            DrawElement(e, live);
    for (const Node *n = NodeFrom(8 * ViewColumnPage);
         n != nullptr && n->x <= 8 * ViewColumnPage + 8; n = n->Next)
        if (NodeColumnInView(n->x))
            DrawNode(n, live);
    setcolor(WHITE);
    ShowPointer();
}

void DrawNeutralRail()
{
    ClearRailStrip(false);
    int y = 36 * (NeutralRow - 8 * ViewRowPage) + 67;
    ThickRail(y);
    RailLabel(86, y + 5, "N");
}

void DrawBottomMarks()
{
    setcolor(WHITE);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    for (int k = 1; k <= 8; k++)
        line(40 + 70 * k, 319, 40 + 70 * k, 338);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

// Left and right share everything but the direction and the limit; false at the limit.
static bool TurnColumnPage(int step, int limit, bool live)
{
    ClickLatch = true;
    if (ViewColumnPage == limit) {
        ConBeep();
        return false;
    }
    ViewColumnPage += step;
    HidePointer();
    ClearViewArea();
    ShowPointer();
    RedrawCircuit(live);
    if (NeutralRowInView()) {
        HidePointer();
        DrawNeutralRail();
        ShowPointer();
    }
    return true;
}

void PageLeft(bool live)
{
    TurnColumnPage(-1, 0, live);
}

// Columns are signed 16-bit numbers: page 4095 holds column 32767, the last one.
void PageRight(bool live)
{
    if (TurnColumnPage(1, 4095, live))
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
}

void PageDown(bool live)
{
    ClickLatch = true;
    if (NeutralRow == 7 || NeutralRowInView()) {
        ConBeep();
        return;
    }
    ViewRowPage++;
    HidePointer();
    ClearViewArea();
    if (ViewRowPage == 1)
        ClearRailStrip(true);
    if (NeutralRowInView())
        DrawNeutralRail();
    ShowPointer();
    RedrawCircuit(live);
}

void PageUp(bool live)
{
    ClickLatch = true;
    if (ViewRowPage == 0) {
        ConBeep();
        return;
    }
    ViewRowPage--;
    HidePointer();
    ClearViewArea();
    if (ViewRowPage == 0) {
        WipeRect(80, 12, 628, 29);
        DrawPhaseRail();
    }
    if (!NeutralRowInView()) {
        ClearRailStrip(false);
        DrawBottomMarks();
    }
    ShowPointer();
    RedrawCircuit(live);
}

// The arrows' hit regions, tested in this order; each page operation sets ClickLatch,
// so a held button turns the view once.
bool ScrollButtons(bool live)
{
    if (MouseButtons != 1 || ClickLatch)
        return false;
    if (MouseX > 70 && MouseX < 80 && MouseY > 339)
        PageLeft(live);
    else if (MouseX > 610 && MouseX < 619 && MouseY > 339)
        PageRight(live);
    else if (MouseX > 620 && MouseY > 339)
        PageDown(live);
    else if (MouseX > 620 && MouseY > 10 && MouseY < 20)
        PageUp(live);
    else
        return false;
    return true;
}

void Refresh()
{
    PrepareTraversal();
    if (data_list == nullptr)
        return;
    HidePointer();
    ClearDrawingArea();
    if (NeutralRow == 7)
        DrawRails();
    if (NeutralRowInView())
        DrawNeutralRail();
    if (ViewRowPage == 0)
        DrawPhaseRail();
    // The redraw hides the pointer itself, so it is shown over the new rails first.
    ShowPointer();
    RedrawCircuit(false);
}

void RedrawRestored()
{
    // PageDown stops at the first page that shows the neutral row.
    int loads_page = NeutralRow / 8;
    if (ViewRowPage > loads_page)
        ViewRowPage = int16_t(loads_page);
    // The lists are drawn as they came back: preparing them for a run would change them.
    HidePointer();
    ClearDrawingArea();
    if (ViewRowPage == 0)
        WipeRect(80, 12, 628, 29); // the marks of a page further down
    if (NeutralRow == 7)
        DrawRails();
    if (NeutralRowInView()) {
        DrawNeutralRail();
    } else {
        ClearRailStrip(false);
        DrawBottomMarks();
    }
    if (ViewRowPage == 0)
        DrawPhaseRail();
    ShowPointer();
    RedrawCircuit(false);
}
