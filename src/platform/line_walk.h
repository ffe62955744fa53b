// line_walk.h: the pixels of a line from end to end as the graphics library draws it
// (Bresenham, each step along the major axis), for the screen and for pictures that
// must match it pixel for pixel.
#pragma once
#include <algorithm>
#include <cstdlib>

// Calls visit(i, x, y, steep) for the pixels 0 to the last (or the one before it, when
// skip_last); steep says the major axis is y.
template <typename Visit>
inline void WalkLine(int x1, int y1, int x2, int y2, bool skip_last, Visit visit)
{
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    bool steep = dy > dx;
    int steps = std::max(dx, dy) - (skip_last ? 1 : 0);
    int err = (steep ? dy : dx) / 2;
    int x = x1, y = y1;
    for (int i = 0; i <= steps; i++) {
        visit(i, x, y, steep);
        if (steep) {
            y += sy;
            err -= dx;
            if (err < 0)
                x += sx, err += dy;
        } else {
            x += sx;
            err -= dy;
            if (err < 0)
                y += sy, err += dx;
        }
    }
}
