// pdf_file.cpp: pages of filled boxes, strokes, paths and text as a PDF document, made
// in memory through cairo; the text in the font the program holds, through FreeType.
#include "platform/pdf_file.h"
#include "platform/sheet_font.h"
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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
    FillBoxes(doc);
    cairo_set_line_width(doc->cr, width);
    cairo_set_line_cap(doc->cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(doc->cr, x1, y1);
    cairo_line_to(doc->cr, x2, y2);
    cairo_stroke(doc->cr);
}

void PdfPen(PdfDocument *doc, double width, double dash)
{
    FillBoxes(doc);
    cairo_set_line_width(doc->cr, width);
    cairo_set_line_cap(doc->cr, dash > 0 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(doc->cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_dash(doc->cr, &dash, dash > 0 ? 1 : 0, 0);
}

void PdfMoveTo(PdfDocument *doc, double x, double y)
{
    FillBoxes(doc);
    cairo_move_to(doc->cr, x, y);
}

void PdfLineTo(PdfDocument *doc, double x, double y)
{
    cairo_line_to(doc->cr, x, y);
}

void PdfArc(PdfDocument *doc, double cx, double cy, double r, double from, double to)
{
    FillBoxes(doc);
    if (to >= from)
        cairo_arc(doc->cr, cx, cy, r, from, to);
    else
        cairo_arc_negative(doc->cr, cx, cy, r, from, to);
}

void PdfClosePath(PdfDocument *doc)
{
    cairo_close_path(doc->cr);
}

void PdfStrokePath(PdfDocument *doc)
{
    cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_stroke(doc->cr);
    cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
}

void PdfFillPath(PdfDocument *doc)
{
    cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_fill(doc->cr);
    cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
}

// The font face, made once from the bytes the program holds and kept for its life.
static cairo_font_face_t *SheetFace()
{
    static cairo_font_face_t *face = [] {
        FT_Library library;
        FT_Face ft;
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Memory_Face(library, SheetFontBytes, FT_Long(SheetFontSize), 0, &ft) != 0)
            return static_cast<cairo_font_face_t *>(nullptr);
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}

void PdfText(PdfDocument *doc, double x, double y, double size, const char *utf8, PdfAnchor anchor)
{
    FillBoxes(doc);
    cairo_font_face_t *face = SheetFace();
    if (face == nullptr || *utf8 == 0)
        return;
    cairo_set_font_face(doc->cr, face);
    cairo_set_font_size(doc->cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(doc->cr, utf8, &extents);
    double shift = anchor == PdfAnchorStart    ? 0
                   : anchor == PdfAnchorMiddle ? extents.x_advance / 2
                                               : extents.x_advance;
    cairo_move_to(doc->cr, x - shift, y);
    cairo_show_text(doc->cr, utf8);
    cairo_new_path(doc->cr);
}

bool PdfEnd(PdfDocument *doc, std::string *bytes)
{
    FillBoxes(doc);
    cairo_show_page(doc->cr);
    // A drawing call refused (a text that is no UTF-8) stops the context, not the surface.
    bool drawn = cairo_status(doc->cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(doc->cr);
    cairo_surface_finish(doc->surface);
    bool ok = drawn && cairo_surface_status(doc->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(doc->surface);
    if (ok)
        bytes->swap(doc->bytes);
    delete doc;
    return ok;
}
