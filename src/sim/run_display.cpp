// run_display.cpp: the drawing a run does as states change: one element, one icon
// or one node at a time, never the whole page.
#include "sim/run_display.h"
#include "editor/live_marks.h"
#include "editor/view.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
uint32_t RunRedraws;

// ---- helpers ----------------------------------------------------------------------------
static void ClearIconBox(int c, int r)
{
    // The box takes 41 by 30 pixels of a 70 by 36 cell: the stubs above and below it and the name
    // from x + 133 stay untouched.
    WipeRect(70 * c + 90, 36 * r + 33, 70 * c + 130, 36 * r + 62);
}

// ---- operations -------------------------------------------------------------------------
void RedrawElementState(const Element *e)
{
    RunRedraws++;
    int c = e->Posx - 8 * ViewColumnPage;
    int r = e->Posy - 8 * ViewRowPage;
    int d = ViewWireEnd(e->Downcon);
    int wire = e->Idle == 0 ? GREEN : WHITE;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    if (c >= 0 && c <= 7 && r >= 0 && r <= 7) {
        Icon icon = e->Idle == 0 ? ActiveIcon(e->Kind) : NormalIcon(e->Kind);
        setcolor(wire);
        if (e->Downcon > 0 && e->Downcon > e->Posy) {
            line(70 * c + 110, 36 * r + 30, 70 * c + 110, 36 * d + 30);
            LiveWireSides(70 * c + 110, 36 * r + 30, 70 * c + 110, 36 * d + 30);
        }
        line(70 * c + 110, 36 * r + 30, 70 * c + 110, 36 * r + 33);
        line(70 * c + 110, 36 * r + 62, 70 * c + 110, 36 * r + 65);
        setcolor(WHITE);
        ClearIconBox(c, r);
        if (e->Idle == 0)
            PutLiveIcon(70 * c + 90, 36 * r + 33, icon, e->Kind);
        else
            PutIcon(70 * c + 90, 36 * r + 33, icon);
        char name[4];
        NameText(e, name);
        outtextxy(70 * c + 133, 36 * r + 42, name);
    }
    // Its wire may reach into the view from the row page above.
    if (ViewRowPage != 0 && e->Posy >= 8 * (ViewRowPage - 1) && e->Posy < 8 * ViewRowPage &&
        c >= 0 && c <= 7 && e->Downcon > 8 * ViewRowPage) {
        setcolor(wire);
        line(70 * c + 110, 30, 70 * c + 110, 36 * d + 33);
        LiveWireSides(70 * c + 110, 30, 70 * c + 110, 36 * d + 33);
    }
    setcolor(WHITE);
}

void RedrawElementIcon(int column, int row, Icon icon)
{
    RunRedraws++;
    int c = column - 8 * ViewColumnPage;
    int r = row - 8 * ViewRowPage;
    if (c < 0 || c > 7 || r < 0 || r > 7)
        return;
    HidePointer();
    ClearIconBox(c, r);
    PutIcon(70 * c + 90, 36 * r + 33, icon);
    ShowPointer();
}

void RedrawNodeState(const Node *n)
{
    RunRedraws++;
    int c = n->x - 8 * ViewColumnPage;
    int r = n->y - 8 * ViewRowPage;
    int d = ViewWireEnd(n->downcon);
    bool in_columns = n->x >= 8 * ViewColumnPage && n->x <= 8 * ViewColumnPage + 8;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setcolor(n->Idle == 0 ? GREEN : WHITE);
    if (in_columns && r >= 0 && r <= 7) {
        putimage(70 * c + 38, 36 * r + 27, n->Idle == 0 ? LiveNodeImage : NodeImage, COPY_PUT);
        if (n->downcon > n->y) {
            line(70 * c + 40, 36 * r + 29, 70 * c + 40, 36 * d + 29);
            LiveWireSides(70 * c + 40, 36 * r + 29, 70 * c + 40, 36 * d + 29);
        }
        DrawRoute(n);
    }
    if (ViewRowPage != 0 && n->y >= 8 * (ViewRowPage - 1) && n->y < 8 * ViewRowPage && in_columns &&
        n->downcon > 8 * ViewRowPage) {
        line(70 * c + 40, 30, 70 * c + 40, 36 * d + 33);
        LiveWireSides(70 * c + 40, 30, 70 * c + 40, 36 * d + 33);
    }
    setcolor(WHITE);
}
