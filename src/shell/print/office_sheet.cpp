// office_sheet.cpp: the drawing office's sheets: the view's grid of cells, nodes and
// wires laid out on A4 in points, each element drawn as its symbol with its name,
// terminal markings and cross-reference, framed by the path numbers above and the
// contact mirrors and title block below; then the device list.
#include "shell/print/office_sheet.h"
#include "circuit/circuit.h"
#include "platform/cp737.h"
#include "platform/wall_clock.h"
#include "shell/print/contact_mirror.h"
#include "shell/print/office_symbols.h"
#include "shell/print/potentials.h"
#include "shell/print/sheet_items.h"
#include <algorithm>
#include <cstdio>

// A4 landscape in points; the frame inside its margins; the view's pixels at 1.2 points,
// the screen's (30, 11) at (48, 24) under the band of path numbers.
constexpr double PageWidth = 842, PageHeight = 595;
constexpr double FrameLeft = 20, FrameTop = 10, FrameRight = 832, FrameBottom = 585;
constexpr double BandBottom = 24, TitleTop = 525, Scale = 1.2, SymbolScale = 1.3;
constexpr double NameSize = 8, MarkSize = 5.5, RefSize = 6, FieldSize = 8, LabelSize = 5;

static double X(int sx)
{
    return 48 + Scale * (sx - 30);
}
static double Y(int sy)
{
    return BandBottom + Scale * (sy - 11);
}

namespace
{
// One sheet of cells: column page p, row page q.
struct Frame {
    int p, q;
    bool RowIn(int row) const { return row >= 8 * q && row < 8 * q + 8; }
    bool NodeIn(const Node *n) const
    {
        return n->x >= 8 * p && n->x <= 8 * p + 8 && n->y >= 8 * q && n->y <= 8 * q + 8;
    }
    int WireEnd(int row) const { return std::min(row - 8 * q, 8); }
};

struct Layout {
    int columns, rows; // column pages and row pages
    const DeviceTable *devices;
    const std::unordered_map<const Element *, LeadNumbers> *wires; // or none
    int Sheet(const Element *e) const { return e->Posy / 8 * columns + e->Posx / 8 + 1; }
    // The path an element stands in, as "5", or "2.13" when on another sheet than `on`.
    std::string Place(const Element *e, int on) const
    {
        std::string path = std::to_string(e->Posx + 1);
        return Sheet(e) == on ? path : std::to_string(Sheet(e)) + "." + path;
    }
};
} // namespace

// ---- wires ----------------------------------------------------------------------------
// A wire in the view's pixels; `clip` stops it at the drawing area's edge.
static void Wire(VectorPage *s, int x1, int y1, int x2, int y2, bool clip = false)
{
    if (clip) {
        int left = std::max(std::min(x1, x2), 80), right = std::min(std::max(x1, x2), 628);
        int top = std::max(std::min(y1, y2), 11), bottom = std::min(std::max(y1, y2), 339);
        if (left > right || top > bottom)
            return;
        x1 = left, x2 = right, y1 = top, y2 = bottom;
    }
    PenLine(s, X(x1), Y(y1), X(x2), Y(y2), SymbolPen);
}

static void Route(VectorPage *s, const Frame &f, const Node *n)
{
    const Node *p = n->Partner;
    int i = n->x - 8 * f.p, j = n->y - 8 * f.q;
    int pi = p->x - 8 * f.p, pj = p->y - 8 * f.q;
    bool clip = !f.NodeIn(p);
    if (p->y == n->y) {
        Wire(s, 40 + 70 * i, 29 + 36 * pj, 40 + 70 * pi, 29 + 36 * pj, clip);
        return;
    }
    bool p_left = n->x > p->x;
    int sx = p_left ? pi : i, sy = p_left ? pj : j;
    int ex = p_left ? i : pi, ey = p_left ? j : pj;
    Wire(s, 40 + 70 * sx, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * sy, clip);
    Wire(s, 17 + 70 * ex, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * ey, clip);
    Wire(s, 17 + 70 * ex, 29 + 36 * ey, 40 + 70 * ex, 29 + 36 * ey, clip);
}

static void DrawNode(VectorPage *s, const Frame &f, const Node *n)
{
    int i = n->x - 8 * f.p, j = n->y - 8 * f.q;
    BeginInkGroup(s, "node", "");
    PenCircle(s, X(40 + 70 * i), Y(29 + 36 * j), 1.4, 0, true);
    if (n->downcon > n->y)
        Wire(s, 40 + 70 * i, 29 + 36 * j, 40 + 70 * i, 29 + 36 * f.WireEnd(n->downcon));
    // Each route once: from its first end, or from the end on this sheet.
    if (!f.NodeIn(n->Partner) || n < n->Partner)
        Route(s, f, n);
}

// ---- elements -------------------------------------------------------------------------
static void DrawElement(VectorPage *s, const Frame &f, const Layout &l, const Element *e)
{
    int c = e->Posx - 8 * f.p, r = e->Posy - 8 * f.q;
    int sheet = f.q * l.columns + f.p + 1;
    const ElementMarks &m = l.devices->marks.at(e);
    char name[4] = {};
    std::copy_n(e->Name.ch, std::min<int>(e->Name.len, 3), name);
    BeginInkGroup(s, "element", Cp737ToUtf8(name));
    double cx = X(110 + 70 * c), top = Y(29 + 36 * r), bottom = Y(65 + 36 * r);
    DrawSymbol(s, m.kind, cx, top, bottom, SymbolScale);
    double text_x = X(133 + 70 * c), line = Y(42 + 36 * r) + NameSize;
    PenText(s, text_x, line, NameSize, Cp737ToUtf8(name));
    if (IsTimerKind(e->OrigKind))
        PenText(s, text_x, line + 8, RefSize, std::to_string(e->Delay) + " s");
    else if (m.driver)
        PenText(s, text_x, line + 8, RefSize, "(" + l.Place(m.driver, sheet) + ")");
    PenText(s, cx - 3, top + 6, MarkSize, m.top, AnchorEnd);
    PenText(s, cx - 3, bottom - 2, MarkSize, m.bottom, AnchorEnd);
    if (l.wires) {
        const LeadNumbers &w = l.wires->at(e);
        PenText(s, cx + 3, top + 6, MarkSize, std::to_string(w.top));
        PenText(s, cx + 3, bottom - 2, MarkSize, std::to_string(w.bottom));
    }
    if (e->Downcon > e->Posy + 1)
        Wire(s, 110 + 70 * c, 65 + 36 * r, 110 + 70 * c, 29 + 36 * f.WireEnd(e->Downcon));
}

// The coil's contacts under the neutral rail: those open at rest on the left of a line,
// those closed at rest on its right, each as the path it stands in.
static void DrawMirror(VectorPage *s, const Layout &l, int sheet, double cx, double top,
                       const std::vector<const Element *> &contacts)
{
    BeginInkGroup(s, "mirror", "");
    DrawSymbol(s, ContactNO, cx - 10, top, top + 14, 0.5);
    DrawSymbol(s, ContactNC, cx + 10, top, top + 14, 0.5);
    std::vector<std::string> open, closed;
    for (const Element *c : contacts)
        (ClosedAtRest(l.devices->marks.at(c).kind) ? closed : open).push_back(l.Place(c, sheet));
    int room = int((TitleTop - 6 - (top + 18)) / 8);
    int rows = std::min<int>(room, int(std::max(open.size(), closed.size())));
    PenLine(s, cx - 20, top + 16, cx + 20, top + 16, FinePen);
    PenLine(s, cx, top + 16, cx, top + 18 + 8 * rows, FinePen);
    for (int side = 0; side < 2; side++) {
        const std::vector<std::string> &refs = side ? closed : open;
        for (int k = 0; k < rows && k < int(refs.size()); k++) {
            std::string text = refs[k];
            if (k + 1 == rows && int(refs.size()) > rows)
                text = "+" + std::to_string(refs.size() - k);
            PenText(s, side ? cx + 3 : cx - 3, top + 24 + 8 * k, RefSize, text,
                    side ? AnchorStart : AnchorEnd);
        }
    }
}

// ---- the frame and the title block --------------------------------------------------------
static void Field(VectorPage *s, double x, double y, const char *label, const std::string &value)
{
    PenText(s, x + 3, y + 6, LabelSize, label);
    PenText(s, x + 3, y + 13.5, FieldSize, value);
}

static void FrameAndTitle(VectorPage *s, const char *file, const OfficeOptions &o,
                          const std::string &shows, int sheet, int sheets)
{
    BeginInkGroup(s, "title", "");
    PenRect(s, FrameLeft, FrameTop, FrameRight - FrameLeft, FrameBottom - FrameTop, FramePen);
    PenLine(s, FrameLeft, TitleTop, FrameRight, TitleTop, FramePen);
    const double split1 = 430, split2 = 680, row = (FrameBottom - TitleTop) / 4;
    PenLine(s, split1, TitleTop, split1, FrameBottom, FinePen);
    PenLine(s, split2, TitleTop, split2, FrameBottom, FinePen);
    for (int k = 1; k < 4; k++)
        PenLine(s, FrameLeft, TitleTop + k * row, split2, TitleTop + k * row, FinePen);
    const char *labels[] = {"School", "Class", "Student", "Exercise"};
    const std::string *values[] = {&o.fields.school, &o.fields.class_name, &o.fields.student,
                                   &o.fields.exercise};
    for (int k = 0; k < 4; k++)
        Field(s, FrameLeft, TitleTop + k * row, labels[k], *values[k]);
    Field(s, split1, TitleTop, "File", *file ? file : "unsaved");
    Field(s, split1, TitleTop + row, "Date", WallClockDateText());
    Field(s, split1, TitleTop + 2 * row, "Shows", shows);
    Field(s, split1, TitleTop + 3 * row, "Drawn with", "Talven");
    PenText(s, (split2 + FrameRight) / 2, TitleTop + 2 * row + 4, 11,
            "sheet " + std::to_string(sheet) + " of " + std::to_string(sheets), AnchorMiddle);
}

// The current paths' numbers over the sheet's columns, counting on from sheet to sheet.
static void PathNumbers(VectorPage *s, const Frame &f)
{
    BeginInkGroup(s, "paths", "");
    PenLine(s, FrameLeft, BandBottom, FrameRight, BandBottom, FinePen);
    for (int c = 0; c < 8; c++) {
        PenText(s, X(110 + 70 * c), BandBottom - 4, NameSize, std::to_string(8 * f.p + c + 1),
                AnchorMiddle);
        PenLine(s, X(75 + 70 * c), FrameTop, X(75 + 70 * c), BandBottom, FinePen);
    }
    PenLine(s, X(75 + 70 * 8), FrameTop, X(75 + 70 * 8), BandBottom, FinePen);
}

static void Rails(VectorPage *s, const Frame &f)
{
    BeginInkGroup(s, "rail", "R");
    if (f.q == 0) {
        PenLine(s, X(80), Y(28), X(628), Y(28), RailPen);
        PenText(s, X(80) - 4, Y(28) + 3, NameSize, "R", AnchorEnd);
    }
    BeginInkGroup(s, "rail", "N");
    if (f.RowIn(NeutralRow)) {
        int y = 36 * (NeutralRow - 8 * f.q) + 67;
        PenLine(s, X(80), Y(y), X(628), Y(y), RailPen);
        PenText(s, X(80) - 4, Y(y) + 3, NameSize, "N", AnchorEnd);
    }
}

// ---- the sheets -----------------------------------------------------------------------------
static void DrawSheet(VectorPage *s, const Frame &f, const Layout &l, const SheetItems &items)
{
    int sheet = f.q * l.columns + f.p + 1;
    PathNumbers(s, f);
    Rails(s, f);
    // As the view: a circuit without elements shows none of its nodes either.
    if (data_list != nullptr) {
        for (const Element *e : items.elements)
            DrawElement(s, f, l, e);
        BeginInkGroup(s, "wire", "");
        for (const Element *e : items.passing) {
            int x = 110 + 70 * (e->Posx - 8 * f.p);
            Wire(s, x, 29, x, 29 + 36 * f.WireEnd(e->Downcon));
        }
        for (const Node *n : items.passing_nodes) {
            int x = 40 + 70 * (n->x - 8 * f.p);
            Wire(s, x, 29, x, 29 + 36 * f.WireEnd(n->downcon));
        }
        for (const Node *n : items.nodes)
            DrawNode(s, f, n);
    }
    if (!f.RowIn(NeutralRow))
        return;
    double top = Y(36 * (NeutralRow - 8 * f.q) + 67) + 8;
    for (const Element *e : items.elements) {
        auto contacts = l.devices->mirror.find(e);
        if (e->Posy == NeutralRow && contacts != l.devices->mirror.end())
            DrawMirror(s, l, sheet, X(110 + 70 * (e->Posx - 8 * f.p)), top, contacts->second);
    }
}

// ---- the device list ------------------------------------------------------------------------
enum { ListRowsPerSheet = 36, ContactsPerLine = 6 };

// One line or more for each device: its name, kind and place, how many contacts it has
// open and closed at rest, and each contact's terminals and path.
static std::vector<std::vector<std::string>> DeviceLines(const Layout &l)
{
    std::vector<std::vector<std::string>> lines;
    for (const Device &d : l.devices->devices) {
        int open = 0, closed = 0;
        std::vector<std::string> contacts;
        for (const Element *e : d.elements) {
            const ElementMarks &m = l.devices->marks.at(e);
            if (m.kind >= Coil)
                continue;
            (ClosedAtRest(m.kind) ? closed : open)++;
            contacts.push_back(m.top + "-" + m.bottom + " in " + l.Place(e, 0));
        }
        std::string kind = DeviceKindText(l.devices->marks.at(d.main).kind);
        if (IsTimerKind(d.main->OrigKind))
            kind += ", " + std::to_string(d.main->Delay) + " s";
        size_t chunks =
            std::max<size_t>(1, (contacts.size() + ContactsPerLine - 1) / ContactsPerLine);
        for (size_t k = 0; k < chunks; k++) {
            std::string text;
            for (size_t j = k * ContactsPerLine;
                 j < contacts.size() && j < (k + 1) * ContactsPerLine; j++)
                text += (text.empty() ? "" : ", ") + contacts[j];
            if (k == 0)
                lines.push_back({d.name, kind, l.Place(d.main, 0), std::to_string(open),
                                 std::to_string(closed), text});
            else
                lines.push_back({"", "", "", "", "", text});
        }
    }
    return lines;
}

static void DeviceSheet(VectorPage *s, const std::vector<std::vector<std::string>> &lines,
                        size_t from)
{
    static const char *const heads[] = {"Device", "Kind",   "Stands in",
                                        "Open",   "Closed", "Contacts: terminals in path"};
    static const double xs[] = {30, 80, 215, 270, 305, 350};
    BeginInkGroup(s, "devices", "");
    PenText(s, 30, 36, 11, "Device list");
    for (int k = 0; k < 6; k++)
        PenText(s, xs[k], 56, RefSize + 1, heads[k]);
    PenLine(s, FrameLeft, 60, FrameRight, 60, FinePen);
    for (size_t i = from; i < lines.size() && i < from + ListRowsPerSheet; i++) {
        double y = 72 + 12.5 * double(i - from);
        for (int k = 0; k < 6; k++)
            PenText(s, xs[k], y, k == 0 ? NameSize : RefSize + 1, lines[i][size_t(k)]);
    }
}

VectorPicture OfficeSheetsA4(const char *file, const OfficeOptions &options)
{
    DeviceTable devices = BuildDeviceTable();
    std::unordered_map<const Element *, LeadNumbers> wires;
    if (options.wire_numbers)
        wires = NumberPotentials();
    Layout l{LastColumnPage() + 1, NeutralRow / 8 + 1, &devices,
             options.wire_numbers ? &wires : nullptr};
    std::vector<std::vector<std::string>> lines = DeviceLines(l);
    int list_sheets = int((lines.size() + ListRowsPerSheet - 1) / ListRowsPerSheet);
    int count = l.columns * l.rows + std::max(1, list_sheets);

    VectorPicture picture;
    picture.title = *file ? file : "unsaved";
    std::vector<SheetItems> items = GatherSheetItems(l.columns, l.rows);
    for (int q = 0; q < l.rows; q++)
        for (int p = 0; p < l.columns; p++) {
            picture.pages.push_back({PageWidth, PageHeight, {}, {}});
            VectorPage *s = &picture.pages.back();
            Frame f{p, q};
            DrawSheet(s, f, l, items[size_t(q) * size_t(l.columns) + size_t(p)]);
            char shows[64];
            snprintf(shows, sizeof shows, "paths %d-%d, rows %d-%d", 8 * p + 1, 8 * p + 8,
                     8 * q + 1, std::min<int>(8 * q + 8, NeutralRow + 1));
            FrameAndTitle(s, file, options, shows, int(picture.pages.size()), count);
        }
    for (size_t from = 0; from < lines.size() || from == 0; from += ListRowsPerSheet) {
        picture.pages.push_back({PageWidth, PageHeight, {}, {}});
        VectorPage *s = &picture.pages.back();
        DeviceSheet(s, lines, from);
        FrameAndTitle(s, file, options, "the devices", int(picture.pages.size()), count);
    }
    return picture;
}

// ---- the title block's fields -----------------------------------------------------------------
// UTF-8 as it stands, with control characters and bytes of broken sequences as '?'.
// Overlong forms, surrogates and code points past U+10FFFF are broken too: cairo draws
// nothing more on a page once it has been given one.
static std::string CleanText(const std::string &in)
{
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    std::string out;
    for (size_t i = 0; i < in.size();) {
        uint8_t c = uint8_t(in[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = n > 0 && i + n <= in.size();
        uint32_t point = n == 1 ? c : n == 2 ? c & 0x1Fu : n == 3 ? c & 0x0Fu : c & 0x07u;
        for (size_t k = 1; whole && k < n; k++) {
            whole = (uint8_t(in[i + k]) & 0xC0) == 0x80;
            point = point << 6 | (uint8_t(in[i + k]) & 0x3Fu);
        }
        whole =
            whole && point >= least[n] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        if (!whole || (n == 1 && (c < 32 || c == 127))) {
            out += '?';
            i++;
        } else {
            out.append(in, i, n);
            i += n;
        }
    }
    return out;
}

bool SetSheetField(SheetFields *fields, const std::string &key_value)
{
    size_t eq = key_value.find('=');
    if (eq == std::string::npos)
        return false;
    std::string key = key_value.substr(0, eq), value = CleanText(key_value.substr(eq + 1));
    std::string *field = key == "school"     ? &fields->school
                         : key == "class"    ? &fields->class_name
                         : key == "student"  ? &fields->student
                         : key == "exercise" ? &fields->exercise
                                             : nullptr;
    if (field == nullptr)
        return false;
    *field = value;
    return true;
}
