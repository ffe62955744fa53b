// pdf_file.cpp: pages of filled boxes and straight strokes as a PDF document, made in
// memory through cairo.
#include "platform/pdf_file.h"
#include <cairo-pdf.h>
#include <cairo.h>

// Boxes gather in cairo's current path and are filled in one go, while a stroke is drawn at once.
// FillBoxes therefore runs before a change of grey, a stroke, a new page and the finish, so that
// waiting boxes keep the grey and the page they were added under. Cairo passes the document's
// bytes to Append, which collects them until PdfEnd hands them over.
struct PdfDocument {
    cairo_surface_t *surface;
    cairo_t *cr;
    std::string bytes;
    bool boxes; // boxes wait in the path, to be filled as one
};

static void FillBoxes(PdfDocument *doc)
{
    if (doc->boxes)
        cairo_fill(doc->cr);
    doc->boxes = false;
}

static cairo_status_t Append(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<PdfDocument *>(closure)->bytes.append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

PdfDocument *PdfBegin(double width, double height)
{
    PdfDocument *doc = new PdfDocument{};
    doc->surface = cairo_pdf_surface_create_for_stream(Append, doc, width, height);
    doc->cr = cairo_create(doc->surface);
    cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
    return doc;
}

void PdfNewPage(PdfDocument *doc, double width, double height)
{
    FillBoxes(doc);
    cairo_show_page(doc->cr);
    cairo_pdf_surface_set_size(doc->surface, width, height);
}

void PdfGrey(PdfDocument *doc, double grey)
{
    FillBoxes(doc);
    cairo_set_source_rgb(doc->cr, grey, grey, grey);
}

void PdfBox(PdfDocument *doc, double x, double y, double w, double h)
{
    cairo_rectangle(doc->cr, x, y, w, h);
    doc->boxes = true;
}

void PdfStroke(PdfDocument *doc, double x1, double y1, double x2, double y2, double width)
{
    // Stroking takes the whole current path, so boxes still waiting there would be outlined
    // instead of filled.
    FillBoxes(doc);
    cairo_set_line_width(doc->cr, width);
    cairo_set_line_cap(doc->cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(doc->cr, x1, y1);
    cairo_line_to(doc->cr, x2, y2);
    cairo_stroke(doc->cr);
}

bool PdfEnd(PdfDocument *doc, std::string *bytes)
{
    FillBoxes(doc);
    cairo_show_page(doc->cr);
    cairo_destroy(doc->cr);
    // Finishing makes cairo write the rest of the document through Append, so the status and the
    // bytes are taken only afterwards.
    cairo_surface_finish(doc->surface);
    bool ok = cairo_surface_status(doc->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(doc->surface);
    if (ok)
        bytes->swap(doc->bytes);
    delete doc;
    return ok;
}
