// explain_marks.cpp: the marks of an explanation drawn over the run's picture: feeding
// paths recoloured light cyan, blockers framed light red, the elements of one name
// framed light magenta, and a line of text in each rail strip, over what they hide.
#include "sim/explain_marks.h"
#include "editor/view.h"
#include "platform/graph.h"
#include "sim/explain.h"
#include "sim/run_display.h"
#include "sim/run_pace.h"
#include "ui/pointer.h"
#include <vector>

// ---- state ----------------------------------------------------------------------------
bool Explaining;

struct SavedStrip {
    int y1, y2;                 // rows of the strip under the text
    std::vector<uint8_t> image; // what the text covers; empty while none is shown
};

static struct {
    std::vector<const Element *> painted, framed; // drawn over, to be drawn again
    std::vector<const Node *> painted_nodes;
    SavedStrip top = {12, 26, {}}, bottom = {322, 338, {}};
    uint32_t redraws; // RunRedraws once the marks were drawn
    bool shown;
} marks;

// ---- helpers ----------------------------------------------------------------------------
static bool CellInView(const Element *e, int *c, int *r)
{
    *c = e->Posx - 8 * ViewColumnPage;
    *r = e->Posy - 8 * ViewRowPage;
    return *c >= 0 && *c <= 7 && *r >= 0 && *r <= 7;
}

static void Recolour(int x1, int y1, int x2, int y2, int from, int to)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (int(getpixel(x, y)) == from)
                putpixel(x, y, to);
}

static void PaintElement(const Element *e)
{
    int c, r;
    if (!CellInView(e, &c, &r))
        return;
    // The icon, then its stub and wire, short of the joints at either end (their own).
    int x = 70 * c + 110;
    int bottom = e->Downcon > e->Posy ? 36 * ViewWireEnd(e->Downcon) + 26 : 36 * r + 62;
    Recolour(70 * c + 90, 36 * r + 33, 70 * c + 130, 36 * r + 62, GREEN, LIGHTCYAN);
    Recolour(x - 1, 36 * r + 32, x + 1, bottom, GREEN, LIGHTCYAN);
    marks.painted.push_back(e);
}

static void PaintNode(const Node *n)
{
    if (!NodeInView(n))
        return;
    int c = n->x - 8 * ViewColumnPage;
    int r = n->y - 8 * ViewRowPage;
    Recolour(70 * c + 38, 36 * r + 27, 70 * c + 42, 36 * r + 31, GREEN, LIGHTCYAN);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(LIGHTCYAN);
    if (n->downcon > n->y)
        line(70 * c + 40, 36 * r + 29, 70 * c + 40, 36 * ViewWireEnd(n->downcon) + 29);
    DrawRoute(n);
    setcolor(WHITE);
    marks.painted_nodes.push_back(n);
}

// Light red frames just inside the cell's free rows and columns, light magenta one pixel
// further in, so that an element framed both ways shows both. Nothing else of the cell
// lies under them but its icon, stubs and wire, which the element's redraw gives back.
static void FrameRect(int c, int r, int inset)
{
    rectangle(70 * c + 88 + inset, 36 * r + 32 + inset, 70 * c + 132 - inset, 36 * r + 62 - inset);
}

static void Frame(const Element *e, int colour)
{
    int c, r;
    if (!CellInView(e, &c, &r))
        return;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(colour);
    FrameRect(c, r, colour == LIGHTMAGENTA ? 1 : 0);
    setcolor(WHITE);
    marks.framed.push_back(e);
}

// One line of text in a strip, over a black band, with what it covers kept.
static void StripText(SavedStrip *strip, const std::string &text, int colour)
{
    if (text.empty())
        return;
    std::string shown = text.substr(0, 65);
    strip->image.resize(imagesize(96, strip->y1, 628, strip->y2));
    getimage(96, strip->y1, 628, strip->y2, strip->image.data());
    setfillstyle(SOLID_FILL, BLACK);
    bar(96, strip->y1, 628, strip->y2);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(colour);
    outtextxy(100, (strip->y1 + strip->y2) / 2 - 3, shown.c_str());
    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4); // the run's font for names
}

static void RestoreStrip(SavedStrip *strip)
{
    if (strip->image.empty())
        return;
    putimage(96, strip->y1, strip->image.data(), COPY_PUT);
    strip->image.clear();
}

static const Element *ElementInCell(int column, int row)
{
    int x = column + 8 * ViewColumnPage, y = row + 8 * ViewRowPage;
    for (const Element *e = data_list; e; e = e->Next)
        if (e->Posx == x && e->Posy == y)
            return e;
    return nullptr;
}

// ---- operations -------------------------------------------------------------------------
void DropMarks()
{
    if (!marks.shown)
        return;
    HidePointer();
    for (const Element *e : marks.framed) {
        int c, r;
        if (CellInView(e, &c, &r)) {
            setcolor(BLACK);
            FrameRect(c, r, 0);
            FrameRect(c, r, 1);
        }
    }
    for (const Element *e : marks.framed)
        RedrawElementState(e);
    for (const Element *e : marks.painted)
        RedrawElementState(e);
    for (const Node *n : marks.painted_nodes)
        RedrawNodeState(n);
    RestoreStrip(&marks.top);
    RestoreStrip(&marks.bottom);
    ShowPointer();
    marks.framed.clear();
    marks.painted.clear();
    marks.painted_nodes.clear();
    marks.shown = false;
}

void ExplainToggle()
{
    DropMarks();
    Explaining = !Explaining;
    DrawPaceStatus(Explaining);
}

bool ExplainClick(int column, int row, const ClockTime &now)
{
    DropMarks();
    if (!Explaining || column > 7 || row > 7)
        return false;
    const Element *e = ElementInCell(column, row);
    if (!e)
        return false;
    bool load = IsLoadKind(e->OrigKind);
    bool named = e->OrigKind <= PulseTimer && (IsContactKind(e->OrigKind) || e->OrigKind >= Coil);
    if (!load && !named)
        return false;
    HidePointer();
    if (load) {
        Explanation why = ExplainLoad(e, now);
        if (why.live) {
            for (const Element *x : why.elements)
                PaintElement(x);
            for (const Node *n : why.nodes)
                PaintNode(n);
        } else {
            for (const Element *x : why.elements)
                Frame(x, LIGHTRED);
            StripText(&marks.top, why.text, LIGHTRED);
        }
    }
    if (named) {
        std::vector<const Element *> others;
        std::string where = CrossReference(e, &others);
        for (const Element *x : others)
            Frame(x, LIGHTMAGENTA);
        StripText(load ? &marks.bottom : &marks.top, where, LIGHTMAGENTA);
    }
    ShowPointer();
    marks.shown = true;
    marks.redraws = RunRedraws;
    return true;
}

void ExplainWatch()
{
    if (marks.shown && RunRedraws != marks.redraws)
        DropMarks();
}
