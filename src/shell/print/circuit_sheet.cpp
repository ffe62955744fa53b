// circuit_sheet.cpp: the circuit as a drawing for paper: the view's own geometry,
// icons and fonts, drawn into a picture instead of onto the screen, page by page onto
// A4 sheets or all pages side by side onto one sheet.
#include "shell/print/circuit_sheet.h"
#include "circuit/circuit.h"
#include "editor/view.h"
#include "platform/wall_clock.h"
#include "shell/print/sheet_items.h"
#include "ui/artwork.h"
#include <algorithm>
#include <cstdio>

// A4 landscape, 842 x 595 points, at 1.2 points to the screen's pixel.
enum { A4Width = 701, A4Height = 495, DrawingLeft = 43, DrawingTop = 40 };
static const double A4PointsPerPixel = 842.0 / int(A4Width);

// ---- what part of the circuit a sheet shows ---------------------------------------------
// Column pages p .. p + pw - 1 and row pages q .. q + ph - 1, in the view's geometry
// with page (p, q) where the view puts page (0, 0), moved by (dx, dy) onto the sheet.
struct Frame {
    int p, q, pw, ph;
    int dx, dy;
    bool clip; // wires to partners off the sheet stop at the drawing area's edge
};

static bool RowIn(const Frame &f, int row)
{
    return row >= 8 * f.q && row < 8 * (f.q + f.ph);
}
static bool NodeIn(const Frame &f, const Node *n)
{
    return n->x >= 8 * f.p && n->x <= 8 * (f.p + f.pw) && n->y >= 8 * f.q &&
           n->y <= 8 * (f.q + f.ph);
}
static int WireEnd(const Frame &f, int row)
{
    return std::min(row - 8 * f.q, 8 * f.ph);
}

// ---- drawing in the view's coordinates -------------------------------------------------------
static void Line(PicturePage *s, const Frame &f, int x1, int y1, int x2, int y2, bool thick = false)
{
    if (f.clip) {
        // The drawing area of the screen, (80,11)-(628,339).
        int left = std::max(std::min(x1, x2), 80), right = std::min(std::max(x1, x2), 628);
        int top = std::max(std::min(y1, y2), 11), bottom = std::min(std::max(y1, y2), 339);
        if (left > right || top > bottom)
            return;
        x1 = left, x2 = right, y1 = top, y2 = bottom;
    }
    AddLine(s, x1 + f.dx, y1 + f.dy, x2 + f.dx, y2 + f.dy, thick);
}

static void RailsAndMarks(PicturePage *s, const Frame &f)
{
    int right = 628 + 560 * (f.pw - 1);
    BeginGroup(s, "rail", "R");
    if (f.q == 0) {
        AddLine(s, 80 + f.dx, 28 + f.dy, right + f.dx, 28 + f.dy, true);
        AddText8(s, 86 + f.dx, 17 + f.dy, "R");
    } else {
        for (int k = 1; k <= 8 * f.pw; k++)
            AddDottedLine(s, 40 + 70 * k + f.dx, 12 + f.dy, 29 + f.dy);
    }
    BeginGroup(s, "rail", "N");
    if (RowIn(f, NeutralRow)) {
        int y = 36 * (NeutralRow - 8 * f.q) + 67;
        AddLine(s, 80 + f.dx, y + f.dy, right + f.dx, y + f.dy, true);
        // A circuit read from its files labels a neutral rail on the first page lower.
        AddText8(s, 86 + f.dx, (NeutralRow == 7 ? 325 : y + 5) + f.dy, "N");
    } else {
        int y = 319 + 288 * (f.ph - 1);
        for (int k = 1; k <= 8 * f.pw; k++)
            AddDottedLine(s, 40 + 70 * k + f.dx, y + f.dy, y + 19 + f.dy);
    }
}

static std::string NameOf(const Element *e)
{
    char name[4];
    NameText(e, name);
    return name;
}

static void DrawElement(PicturePage *s, const Frame &f, const Element *e)
{
    int c = e->Posx - 8 * f.p;
    int x = 110 + 70 * c;
    if (!RowIn(f, e->Posy)) {
        if (e->Posy < 8 * f.q && f.q != 0 && e->Downcon > 8 * f.q) {
            BeginGroup(s, "wire", "");
            Line(s, f, x, 30, x, 30 + 36 * WireEnd(f, e->Downcon));
        }
        return;
    }
    int r = e->Posy - 8 * f.q;
    BeginGroup(s, "element", NameOf(e));
    AddSmallText(s, 133 + 70 * c + f.dx, 42 + 36 * r + f.dy, NameOf(e).c_str());
    if (IsTimerKind(e->OrigKind)) {
        char time[16];
        snprintf(time, sizeof time, "%ds", e->Delay);
        AddSmallText(s, 133 + 70 * c + f.dx, 53 + 36 * r + f.dy, time);
    }
    Line(s, f, x, 33 + 36 * r, x, 30 + 36 * r);
    Line(s, f, x, 62 + 36 * r, x, 65 + 36 * r);
    Icon icon = NormalIcon(e->OrigKind);
    AddImage(s, 90 + 70 * c + icon.offset + f.dx, 33 + 36 * r + f.dy, icon.image);
    if (e->Downcon > e->Posy + 1)
        Line(s, f, x, 66 + 36 * r, x, 30 + 36 * WireEnd(f, e->Downcon));
}

// The route to the partner, as the view draws it: along the row, or an L that turns
// 23 pixels short of the right end's node column.
static void DrawRoute(PicturePage *s, const Frame &f, const Node *n)
{
    const Node *p = n->Partner;
    int i = n->x - 8 * f.p, j = n->y - 8 * f.q;
    int pi = p->x - 8 * f.p, pj = p->y - 8 * f.q;
    Frame route = f;
    route.clip = f.clip && !NodeIn(f, p);
    if (p->y == n->y) {
        Line(s, route, 42 + 70 * i, 29 + 36 * pj, 38 + 70 * pi, 29 + 36 * pj);
        return;
    }
    bool p_left = n->x > p->x;
    int sx = p_left ? pi : i, sy = p_left ? pj : j;
    int ex = p_left ? i : pi, ey = p_left ? j : pj;
    Line(s, route, 42 + 70 * sx, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * sy);
    Line(s, route, 17 + 70 * ex, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * ey);
    Line(s, route, 17 + 70 * ex, 29 + 36 * ey, 38 + 70 * ex, 29 + 36 * ey);
}

static void DrawNode(PicturePage *s, const Frame &f, const Node *n)
{
    int i = n->x - 8 * f.p;
    if (!NodeIn(f, n)) {
        if (n->y < 8 * f.q && n->downcon > 8 * f.q) {
            BeginGroup(s, "wire", "");
            Line(s, f, 40 + 70 * i, 30, 40 + 70 * i, 30 + 36 * WireEnd(f, n->downcon));
        }
        return;
    }
    int j = n->y - 8 * f.q;
    BeginGroup(s, "node", "");
    AddImage(s, 38 + 70 * i + f.dx, 27 + 36 * j + f.dy, NodeImage);
    if (n->downcon > n->y)
        Line(s, f, 40 + 70 * i, 29 + 36 * j, 40 + 70 * i, 29 + 36 * WireEnd(f, n->downcon));
    DrawRoute(s, f, n);
}

static void DrawCircuit(PicturePage *s, const Frame &f, const SheetItems &items)
{
    RailsAndMarks(s, f);
    // As the view: a circuit without elements shows none of its nodes either.
    if (data_list == nullptr)
        return;
    for (const auto *list : {&items.elements, &items.passing})
        for (const Element *e : *list)
            DrawElement(s, f, e);
    for (const auto *list : {&items.nodes, &items.passing_nodes})
        for (const Node *n : *list)
            DrawNode(s, f, n);
}

// Everything on one sheet.
static SheetItems AllItems()
{
    SheetItems items;
    for (const Element *e = data_list; e; e = e->Next)
        items.elements.push_back(e);
    for (const Node *n = Node_list; n; n = n->Next)
        items.nodes.push_back(n);
    return items;
}

// ---- the title block ------------------------------------------------------------------------
static const char *TimerKindText(int kind)
{
    switch (kind) {
    case OnDelayTimer:
        return "on-delay timer";
    case OffDelayTimer:
        return "off-delay timer";
    case IntervalTimer:
        return "interval timer";
    default:
        return "pulse timer";
    }
}

// The frame's timers, in list order, as "KT  on-delay timer  5 s".
static std::vector<std::string> TimerLines(const SheetItems &items)
{
    std::vector<std::string> lines;
    for (const Element *e : items.elements)
        if (IsTimerKind(e->OrigKind)) {
            char line[64];
            snprintf(line, sizeof line, "%-3s %s, %d s", NameOf(e).c_str(),
                     TimerKindText(e->OrigKind), e->Delay);
            lines.push_back(line);
        }
    return lines;
}

enum { LineHeight = 11, TimerColumnWidth = 216 };

// The block at (x, y), `width` wide, or ending at y when `above`: the file, the date and
// what the sheet shows on its first line, then the timers in columns, at most `rows`
// of them (0: all). Returns its height.
static int TitleBlock(PicturePage *s, int x, int y, bool above, int width, int rows,
                      const char *file, const std::string &sheet, const SheetItems &items)
{
    std::vector<std::string> timers = TimerLines(items);
    int columns = std::max(1, (width - 16) / TimerColumnWidth);
    int timer_rows = int(timers.size() + columns - 1) / columns;
    if (rows > 0 && timer_rows > rows)
        timer_rows = rows;
    int height = 8 + LineHeight * (1 + (timers.empty() ? 0 : 1 + timer_rows)) + 4;
    if (above)
        y -= height;
    BeginGroup(s, "title", "");
    AddLine(s, x, y, x + width - 1, y);
    AddLine(s, x, y + height - 1, x + width - 1, y + height - 1);
    AddLine(s, x, y, x, y + height - 1);
    AddLine(s, x + width - 1, y, x + width - 1, y + height - 1);
    std::string head =
        std::string("Talven  ") + (*file ? file : "unsaved") + "  " + WallClockDateText();
    AddText8(s, x + 8, y + 6, head.c_str());
    AddText8(s, x + width - 8 - 8 * int(sheet.size()), y + 6, sheet.c_str());
    if (timers.empty())
        return height;
    AddLine(s, x, y + 6 + LineHeight + 1, x + width - 1, y + 6 + LineHeight + 1);
    size_t shown = size_t(timer_rows) * size_t(columns);
    for (size_t k = 0; k < timers.size() && k < shown; k++) {
        std::string text = timers[k];
        if (k + 1 == shown && timers.size() > shown)
            text = "... " + std::to_string(timers.size() - shown + 1) + " more timers";
        int col = int(k) / timer_rows, row = int(k) % timer_rows;
        AddText8(s, x + 8 + col * TimerColumnWidth, y + 6 + LineHeight * (2 + row), text.c_str());
    }
    return height;
}

static std::string ShowsText(const Frame &f)
{
    char text[96];
    snprintf(text, sizeof text, "columns %d-%d, rows %d-%d", 8 * f.p + 1, 8 * (f.p + f.pw),
             8 * f.q + 1, std::min<int>(8 * (f.q + f.ph), NeutralRow + 1));
    return text;
}

// ---- the two layouts -------------------------------------------------------------------------
Picture CircuitSheetsA4(const char *file)
{
    Picture picture;
    picture.title = std::string(*file ? file : "unsaved");
    int columns = LastColumnPage() + 1, rows = NeutralRow / 8 + 1;
    int count = columns * rows;
    std::vector<SheetItems> items = GatherSheetItems(columns, rows);
    for (int q = 0; q < rows; q++)
        for (int p = 0; p < columns; p++) {
            picture.pages.push_back({A4Width, A4Height, A4PointsPerPixel, 842, 595, {}, {}});
            PicturePage *s = &picture.pages.back();
            // The screen's pixels from x 30 (node column 0) and y 11 (the drawing area).
            Frame f{p, q, 1, 1, DrawingLeft - 30, DrawingTop - 11, true};
            const SheetItems &on = items[size_t(q) * size_t(columns) + size_t(p)];
            DrawCircuit(s, f, on);
            char sheet[32];
            snprintf(sheet, sizeof sheet, "sheet %d of %d", int(picture.pages.size()), count);
            std::string marks = ShowsText(f) + "  " + sheet;
            int room = A4Height - 20 - (DrawingTop + 329 + 12);
            TitleBlock(s, DrawingLeft, A4Height - 20, true, A4Width - 2 * DrawingLeft,
                       (room - 12 - 2 * LineHeight) / LineHeight, file, marks, on);
        }
    return picture;
}

Picture CircuitSheetWhole(const char *file)
{
    Picture picture;
    picture.title = std::string(*file ? file : "unsaved");
    int columns = LastColumnPage() + 1, rows = NeutralRow / 8 + 1;
    Frame f{0, 0, columns, rows, SheetOriginX, SheetOriginY, false};
    int width = 30 + 615 + 560 * (columns - 1) + SheetOriginX + 10;
    int drawing_bottom = 339 + 288 * (rows - 1) + SheetOriginY;
    picture.pages.push_back({width, 0, 1.0, 0, 0, {}, {}});
    PicturePage *s = &picture.pages.back();
    SheetItems items = AllItems();
    DrawCircuit(s, f, items);
    int height =
        TitleBlock(s, 10, drawing_bottom + 10, false, width - 20, 0, file, ShowsText(f), items);
    s->height = drawing_bottom + 10 + height + 10;
    return picture;
}
