// live_marks.cpp: thick wires as two side lines beside the thin one, thick icons as the
// icon laid over itself one pixel to each side, rays as short lines around the lamp.
#include "editor/live_marks.h"
#include "platform/graph.h"

bool LiveMarks;

void LiveWireSides(int x1, int y1, int x2, int y2)
{
    int colour = getcolor();
    if (!LiveMarks || (colour != GREEN && colour != WHITE))
        return;
    setcolor(colour == GREEN ? GREEN : BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    if (x1 == x2) {
        int top = (y1 < y2 ? y1 : y2) + 3, bottom = (y1 < y2 ? y2 : y1) - 3;
        if (top <= bottom) {
            line(x1 - 1, top, x1 - 1, bottom);
            line(x1 + 1, top, x1 + 1, bottom);
        }
    } else if (y1 == y2) {
        int left = (x1 < x2 ? x1 : x2) + 3, right = (x1 < x2 ? x2 : x1) - 3;
        if (left <= right) {
            line(left, y1 - 1, right, y1 - 1);
            line(left, y1 + 1, right, y1 + 1);
        }
    }
    setcolor(colour);
}

// Short rays around a lamp's glass centred at (cx, cy), clear of its leads above and below.
static void Rays(int cx, int cy, int rx)
{
    const int dirs[6][2] = {{1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto &d : dirs) {
        int near = d[1] == 0 ? rx + 2 : rx;
        int far = near + 4;
        line(cx + d[0] * near, cy + d[1] * near, cx + d[0] * far, cy + d[1] * far);
    }
}

void PutLiveIcon(int x, int y, Icon icon, int kind)
{
    PutIcon(x, y, icon);
    if (!LiveMarks || !icon.image)
        return;
    // Kept to the icon box, which the next redraw of the cell clears.
    const int shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    setviewport(x, y, x + 40, y + 29, 1);
    for (const auto &s : shifts)
        putimage(icon.offset + s[0], s[1], icon.image, OR_PUT);
    int colour = getcolor();
    setcolor(GREEN);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    if (kind == Lamp)
        Rays(icon.offset + 8, 15, 8);
    else if (kind == LampOnBox)
        Rays(icon.offset + 20, 6, 7);
    setcolor(colour);
    setviewport(0, 0, 639, 349, 1);
}
