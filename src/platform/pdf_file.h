// pdf_file.h: pages of filled boxes and straight strokes as a PDF document, made in
// memory through cairo. Coordinates are points from the page's top-left corner.
#pragma once
#include <string>

struct PdfDocument; // opaque

PdfDocument *PdfBegin(double width, double height); // the first page's size
void PdfNewPage(PdfDocument *doc, double width, double height);
// Everything drawn takes this grey: 0 black, 1 white.
void PdfGrey(PdfDocument *doc, double grey);
void PdfBox(PdfDocument *doc, double x, double y, double w, double h);
// A line of the given width with square ends, which reach half the width past both
// end points.
void PdfStroke(PdfDocument *doc, double x1, double y1, double x2, double y2, double width);
// Finishes the document and releases it; false when cairo failed anywhere.
bool PdfEnd(PdfDocument *doc, std::string *bytes);
