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

// A rectangle of the screen under a text, kept to be put back.
struct Saved {
    int x1, y1, x2, y2;
    std::vector<uint8_t> image; // empty while nothing covers it
};

struct SavedStrip {
    int y1, y2; // rows of the strip under the text
    bool below; // a text too long for one line goes on in a box below it, else above
    Saved line; // the strip's own line
    Saved box;  // the rest, over the drawing area, until the marks go
};

static struct {
    std::vector<const Element *> painted, framed; // drawn over, to be drawn again
    std::vector<const Node *> painted_nodes;
    SavedStrip top = {12, 26, true, {}, {}}, bottom = {322, 338, false, {}, {}};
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

static void Cover(Saved *saved, int x1, int y1, int x2, int y2)
{
    *saved = {x1, y1, x2, y2, std::vector<uint8_t>(imagesize(x1, y1, x2, y2))};
    getimage(x1, y1, x2, y2, saved->image.data());
    setfillstyle(SOLID_FILL, BLACK);
    bar(x1, y1, x2, y2);
}

static void Uncover(Saved *saved)
{
    if (saved->image.empty())
        return;
    putimage(saved->x1, saved->y1, saved->image.data(), COPY_PUT);
    saved->image.clear();
}

// Lines of at most 65 characters, the width of a strip, broken at spaces.
static std::vector<std::string> Lines(const std::string &text)
{
    const size_t width = 65;
    std::vector<std::string> lines;
    size_t at = 0;
    while (text.size() - at > width) {
        size_t cut = text.rfind(' ', at + width);
        if (cut == std::string::npos || cut <= at)
            cut = at + width;
        lines.push_back(text.substr(at, cut - at));
        at = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
    }
    lines.push_back(text.substr(at));
    return lines;
}

// A text in a strip, over a black band, with what it covers kept. What does not fit
// goes on in a framed box beside the strip, over the drawing area.
static void StripText(SavedStrip *strip, const std::string &text, int colour)
{
    if (text.empty())
        return;
    std::vector<std::string> lines = Lines(text);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    Cover(&strip->line, 96, strip->y1, 628, strip->y2);
    setcolor(colour);
    outtextxy(100, (strip->y1 + strip->y2) / 2 - 3, lines[0].c_str());
    int rest = int(lines.size()) - 1;
    if (rest > 0) {
        int height = 10 * rest + 5;
        int top = strip->below ? 31 : 316 - height;
        Cover(&strip->box, 96, top, 628, top + height);
        setcolor(colour);
        rectangle(96, top, 628, top + height);
        for (int i = 0; i < rest; i++)
            outtextxy(100, top + 3 + 10 * i, lines[i + 1].c_str());
    }
    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4); // the run's font for names
}

static void RestoreStrip(SavedStrip *strip)
{
    Uncover(&strip->box);
    Uncover(&strip->line);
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
    // The texts first: what they covered was kept before the frames went on.
    bool had_box = !marks.top.box.image.empty() || !marks.bottom.box.image.empty();
    RestoreStrip(&marks.top);
    RestoreStrip(&marks.bottom);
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
    // A box over the drawing area gave back what it hid as it was when it came: the
    // items in view are drawn again as they are now.
    if (had_box) {
        int c, r;
        for (const Element *e = data_list; e; e = e->Next)
            if (CellInView(e, &c, &r))
                RedrawElementState(e);
        for (const Node *n = Node_list; n; n = n->Next)
            if (NodeInView(n))
                RedrawNodeState(n);
    }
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
