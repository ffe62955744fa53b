// vector_picture.cpp: drawing on a page of a vector picture: lines, paths, boxes,
// circles, arcs and text.
#include "shell/print/vector_picture.h"

void BeginInkGroup(VectorPage *page, const char *kind, const std::string &name)
{
    page->groups.push_back({kind, name, page->inks.size()});
}

void PenPath(VectorPage *page, const std::vector<PathStep> &steps, double width, bool closed,
             bool filled)
{
    Ink ink{};
    ink.kind = InkPath;
    ink.closed = closed;
    ink.filled = filled;
    ink.width = width;
    ink.steps = steps;
    page->inks.push_back(std::move(ink));
}

void PenLine(VectorPage *page, double x1, double y1, double x2, double y2, double width,
             double dash)
{
    PenPath(page, {{PathMove, x1, y1, 0, 0, 0}, {PathLine, x2, y2, 0, 0, 0}}, width, false, false);
    page->inks.back().dash = dash;
}

void PenRect(VectorPage *page, double x, double y, double w, double h, double width, bool filled)
{
    PenPath(page,
            {{PathMove, x, y, 0, 0, 0},
             {PathLine, x + w, y, 0, 0, 0},
             {PathLine, x + w, y + h, 0, 0, 0},
             {PathLine, x, y + h, 0, 0, 0}},
            width, true, filled);
}

void PenCircle(VectorPage *page, double cx, double cy, double r, double width, bool filled)
{
    PenPath(page, {{PathArc, cx, cy, r, 0, 360}}, width, true, filled);
}

void PenArc(VectorPage *page, double cx, double cy, double r, double from, double to, double width)
{
    PenPath(page, {{PathArc, cx, cy, r, from, to}}, width, false, false);
}

void PenText(VectorPage *page, double x, double y, double size, const std::string &utf8,
             TextAnchor anchor)
{
    if (utf8.empty())
        return;
    Ink ink{};
    ink.kind = InkText;
    ink.x = x;
    ink.y = y;
    ink.size = size;
    ink.anchor = anchor;
    ink.text = utf8;
    page->inks.push_back(std::move(ink));
}
