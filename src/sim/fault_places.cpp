// fault_places.cpp: elements and wires as places of faults on the screen.
#include "sim/fault_places.h"

#include <algorithm>
#include <cstdlib>

#include "circuit/circuit.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"

// ---- picking --------------------------------------------------------------------------
static bool NearSegment(int px, int py, int x1, int y1, int x2, int y2)
{
    return px >= std::min(x1, x2) - 2 && px <= std::max(x1, x2) + 2 && py >= std::min(y1, y2) - 2 &&
           py <= std::max(y1, y2) + 2;
}

// The route of the wire from n to its partner, as DrawRoute draws it.
static bool NearWire(int px, int py, const Node *n)
{
    const Node *p = n->Partner;
    int i = n->x - 8 * ViewColumnPage, j = n->y - 8 * ViewRowPage;
    int pi = p->x - 8 * ViewColumnPage, pj = p->y - 8 * ViewRowPage;
    if (p->y == n->y)
        return NearSegment(px, py, 42 + 70 * std::min(i, pi), 29 + 36 * j,
                           38 + 70 * std::max(i, pi), 29 + 36 * j);
    bool p_left = n->x > p->x;
    int sx = p_left ? pi : i, sy = p_left ? pj : j;
    int ex = p_left ? i : pi, ey = p_left ? j : pj;
    return NearSegment(px, py, 42 + 70 * sx, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * sy) ||
           NearSegment(px, py, 17 + 70 * ex, 29 + 36 * sy, 17 + 70 * ex, 29 + 36 * ey) ||
           NearSegment(px, py, 17 + 70 * ex, 29 + 36 * ey, 38 + 70 * ex, 29 + 36 * ey);
}

bool PlaceUnderPointer(int px, int py, FaultPlace *place, uint8_t *kind)
{
    if (px >= 90 && py >= 33) {
        int c = (px - 90) / 70, r = (py - 33) / 36;
        bool in_box = px <= 152 + 70 * c && py <= 62 + 36 * r && c <= 7 && r <= 7;
        for (const Element *e = data_list; in_box && e != nullptr; e = e->Next)
            if (e->Posx == c + 8 * ViewColumnPage && e->Posy == r + 8 * ViewRowPage) {
                *place = ElementPlace(e);
                *kind = e->OrigKind;
                return true;
            }
    }
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        if ((NodeInView(n) || NodeInView(n->Partner)) && NearWire(px, py, n)) {
            *place = WirePlace(n);
            *kind = 0;
            return true;
        }
    return false;
}

// ---- the box --------------------------------------------------------------------------
FaultType AskFaultKind(const FaultPlace &place, uint8_t kind, int px, int py)
{
    FaultType kinds[2];
    int count = FaultKindsFor(place.wire, kind, kinds);
    static const char *const captions[] = {"", "stays open", "stays closed", "burnt", "broken"};
    int w = 112, h = 10 + 16 * count;
    int x = std::clamp(px + 8, 4, 635 - w), y = std::clamp(py + 8, 24, 330 - h);
    SavedRect saved;
    if (!OpenPanel(&saved, x, y, x + w, y + h, SaveWithArrow))
        return FaultNone;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int i = 0; i < count; i++)
        DrawButton(x + 6, y + 6 + 16 * i, x + w - 6, y + 18 + 16 * i, x + 10, y + 8 + 16 * i,
                   captions[kinds[i]]);
    ShowPointer();
    // A button still held from the click that opened the box is let go first.
    do
        TrackPointer();
    while (MouseButtons != 0 && !CloseRequested());
    FaultType chosen = FaultNone;
    for (bool asking = true; asking && !CloseRequested();) {
        TrackPointer();
        if (ConKeyPressed() && ReadCharKey() == 27)
            break;
        if (MouseButtons == 2)
            break;
        for (int i = 0; i < count; i++)
            if (LeftClickIn(x + 6, y + 6 + 16 * i, x + w - 6, y + 18 + 16 * i)) {
                chosen = kinds[i];
                asking = false;
            }
    }
    do
        TrackPointer();
    while (MouseButtons != 0 && !CloseRequested());
    RestoreUnderPanel(&saved);
    return chosen;
}

// ---- marks ----------------------------------------------------------------------------
// Where a place's mark stands: the top right of an element's icon box, the middle of
// a wire's first run. False outside the view.
static bool MarkAt(const FaultPlace &place, int *x, int *y)
{
    int i = place.x1 - 8 * ViewColumnPage, j = place.y1 - 8 * ViewRowPage;
    if (!place.wire) {
        *x = 70 * i + 126;
        *y = 36 * j + 37;
        return i >= 0 && i <= 7 && j >= 0 && j <= 7;
    }
    int pi = place.x2 - 8 * ViewColumnPage;
    *x = place.y1 == place.y2 ? (70 * i + 40 + 70 * pi + 40) / 2 : (70 * i + 42 + 70 * pi + 17) / 2;
    *y = 29 + 36 * j;
    if (*x >= 70 * pi + 17 && place.y1 != place.y2)
        *x = 70 * pi + 17;
    return i >= 0 && i <= 8 && j >= 0 && j <= 8 && *x < 640;
}

static void DrawCross(int x, int y)
{
    setcolor(LIGHTRED);
    setwritemode(XOR_PUT);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(x - 3, y - 3, x + 3, y + 3);
    line(x - 3, y + 3, x + 3, y - 3);
    putpixel(x, y, getpixel(x, y) ^ LIGHTRED); // the two lines cross here: XOR took it twice
    setwritemode(COPY_PUT);
    setcolor(WHITE);
}

void ToggleFaultMark(const FaultPlace &place)
{
    int x, y;
    if (!MarkAt(place, &x, &y))
        return;
    HidePointer();
    DrawCross(x, y);
    ShowPointer();
}

void ToggleFaultMarks()
{
    for (int i = 0; i < Faults.count; i++)
        ToggleFaultMark(Faults.list[i].place);
}
