// pdf_file.h: pages of filled boxes, strokes, paths and text as a PDF document, made in
// memory through cairo. Coordinates are points from the page's top-left corner.
#pragma once
#include <string>

struct PdfDocument; // opaque

// The first page's size; nullptr when cairo or FreeType cannot be loaded.
PdfDocument *PdfBegin(double width, double height);
// Why no document can begin (cairo or FreeType missing), or nullptr when one can.
const char *PdfMissing();
void PdfNewPage(PdfDocument *doc, double width, double height);
// Everything drawn takes this grey: 0 black, 1 white.
void PdfGrey(PdfDocument *doc, double grey);
void PdfBox(PdfDocument *doc, double x, double y, double w, double h);
// A line of the given width with square ends, which reach half the width past both
// end points.
void PdfStroke(PdfDocument *doc, double x1, double y1, double x2, double y2, double width);

// ---- paths and text ----------------------------------------------------------------
// The pen of the strokes that follow: its width, and its dashes' length (0: solid).
void PdfPen(PdfDocument *doc, double width, double dash);
void PdfMoveTo(PdfDocument *doc, double x, double y);
void PdfLineTo(PdfDocument *doc, double x, double y);
// An arc about (cx, cy) from angle `from` to `to` (radians, clockwise on the page, 0 to
// the right), joined to the path so far by a line.
void PdfArc(PdfDocument *doc, double cx, double cy, double r, double from, double to);
void PdfClosePath(PdfDocument *doc);
void PdfStrokePath(PdfDocument *doc);
void PdfFillPath(PdfDocument *doc);
enum PdfAnchor { PdfAnchorStart, PdfAnchorMiddle, PdfAnchorEnd };
// UTF-8 text in the sheets' font (sheet_font.h), `size` points high, as real text a
// reader can select and find: its baseline at y, starting, centred or ending at x.
void PdfText(PdfDocument *doc, double x, double y, double size, const char *utf8, PdfAnchor anchor);

// Finishes the document and releases it; false when cairo failed anywhere.
bool PdfEnd(PdfDocument *doc, std::string *bytes);
