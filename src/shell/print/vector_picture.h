// vector_picture.h: a drawing for paper in points: stroked and filled paths of lines and
// arcs, and UTF-8 text in the sheets' font, in named groups, on A4 pages. The writers
// (vector_pdf, vector_svg) turn it into a file's bytes; nothing is rasterised.
#pragma once
#include "shell/print/picture.h"
#include <cstdint>
#include <string>
#include <vector>

enum PathOp : uint8_t { PathMove, PathLine, PathArc };
// A move or a line to (x, y); an arc about (x, y) of radius r from angle `from` to `to`
// in degrees, clockwise on the page from the right, joined to what went before.
struct PathStep {
    PathOp op;
    double x, y, r, from, to;
};

enum InkKind : uint8_t { InkPath, InkText };
enum TextAnchor : uint8_t { AnchorStart, AnchorMiddle, AnchorEnd };

struct Ink {
    InkKind kind;
    bool closed, filled;
    double width, dash; // the pen in points; dash 0: solid
    std::vector<PathStep> steps;
    double x, y, size; // text: its baseline's anchor point and its height in points
    TextAnchor anchor;
    std::string text; // UTF-8
};

struct VectorPage {
    double width, height; // points
    std::vector<Ink> inks;
    std::vector<ShapeGroup> groups; // each group's first is an index into inks
};

struct VectorPicture {
    std::string title;
    std::vector<VectorPage> pages;
};

// ---- drawing on a page ----------------------------------------------------------------
void BeginInkGroup(VectorPage *page, const char *kind, const std::string &name);
void PenLine(VectorPage *page, double x1, double y1, double x2, double y2, double width,
             double dash = 0);
// A path through the points, closed and filled as asked.
void PenPath(VectorPage *page, const std::vector<PathStep> &steps, double width, bool closed,
             bool filled);
void PenRect(VectorPage *page, double x, double y, double w, double h, double width,
             bool filled = false);
void PenCircle(VectorPage *page, double cx, double cy, double r, double width, bool filled = false);
void PenArc(VectorPage *page, double cx, double cy, double r, double from, double to, double width);
void PenText(VectorPage *page, double x, double y, double size, const std::string &utf8,
             TextAnchor anchor = AnchorStart);

// ---- writers --------------------------------------------------------------------------
// Every page as a PDF page of its size, its text in the embedded sheets' font.
bool VectorPdf(const VectorPicture &picture, std::string *bytes);
// Every page in one SVG, one below the other, sizes in points; text as SVG text.
void VectorSvg(const VectorPicture &picture, std::string *bytes);
