// pdf_file.cpp: pages of filled boxes, strokes, paths and text as a PDF document, made
// in memory through cairo; the text in the font the program holds, through FreeType.
// Both libraries are loaded when the first document begins, not when the program starts:
// cairo brings some twenty libraries of its own (X11, fontconfig, pixman...), whose
// loading every start would pay for a PDF that most runs never make.
#include "platform/pdf_file.h"
#include "platform/sheet_font.h"
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// The calls the writer makes, by the names their libraries give them.
#define PDF_CAIRO_CALLS(X)                                                                         \
    X(cairo_arc)                                                                                   \
    X(cairo_arc_negative)                                                                          \
    X(cairo_close_path)                                                                            \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_fill)                                                                                  \
    X(cairo_ft_font_face_create_for_ft_face)                                                       \
    X(cairo_line_to)                                                                               \
    X(cairo_move_to)                                                                               \
    X(cairo_new_path)                                                                              \
    X(cairo_pdf_surface_create_for_stream)                                                         \
    X(cairo_pdf_surface_set_size)                                                                  \
    X(cairo_rectangle)                                                                             \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_dash)                                                                              \
    X(cairo_set_font_face)                                                                         \
    X(cairo_set_font_size)                                                                         \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_set_line_join)                                                                         \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_source_rgb)                                                                        \
    X(cairo_show_page)                                                                             \
    X(cairo_show_text)                                                                             \
    X(cairo_status)                                                                                \
    X(cairo_stroke)                                                                                \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_finish)                                                                        \
    X(cairo_surface_status)                                                                        \
    X(cairo_text_extents)
#define PDF_FREETYPE_CALLS(X)                                                                      \
    X(FT_Init_FreeType)                                                                            \
    X(FT_New_Memory_Face)

struct PdfCalls {
// The call's name stands as a member's name: no parentheses can go round it.
#define PDF_CALL(name) decltype(&::name) name; // NOLINT(bugprone-macro-parentheses)
    PDF_CAIRO_CALLS(PDF_CALL)
    PDF_FREETYPE_CALLS(PDF_CALL)
#undef PDF_CALL
};

static PdfCalls pdf;
static std::string pdf_missing; // why the libraries could not be loaded

// Debian's names for the two libraries (libcairo2, libfreetype6).
static const char *const CairoLibrary = "libcairo.so.2";
static const char *const FreetypeLibrary = "libfreetype.so.6";

static void *PdfLibrary(const char *soname)
{
    void *library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && pdf_missing.empty())
        pdf_missing = dlerror(); // which names the library
    return library;
}

template <typename Call>
static bool PdfFind(void *library, const char *soname, const char *name, Call *call)
{
    *call = reinterpret_cast<Call>(dlsym(library, name));
    if (*call == nullptr && pdf_missing.empty())
        pdf_missing = std::string(soname) + " has no " + name;
    return *call != nullptr;
}

// The libraries loaded and their calls found once, at the first document; false, and
// the reason kept, when either library is missing or lacks a call.
static bool PdfLoad()
{
    static const bool loaded = [] {
        void *cairo = PdfLibrary(CairoLibrary);
        void *freetype = cairo ? PdfLibrary(FreetypeLibrary) : nullptr;
        if (freetype == nullptr)
            return false;
        bool found = true;
#define PDF_CALL(name) found = PdfFind(cairo, CairoLibrary, #name, &pdf.name) && found;
        PDF_CAIRO_CALLS(PDF_CALL)
#undef PDF_CALL
#define PDF_CALL(name) found = PdfFind(freetype, FreetypeLibrary, #name, &pdf.name) && found;
        PDF_FREETYPE_CALLS(PDF_CALL)
#undef PDF_CALL
        return found;
    }();
    return loaded;
}

const char *PdfMissing()
{
    return PdfLoad() ? nullptr : pdf_missing.c_str();
}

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
        pdf.cairo_fill(doc->cr);
    doc->boxes = false;
}

static cairo_status_t Append(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<PdfDocument *>(closure)->bytes.append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

PdfDocument *PdfBegin(double width, double height)
{
    if (!PdfLoad())
        return nullptr;
    PdfDocument *doc = new PdfDocument{};
    doc->surface = pdf.cairo_pdf_surface_create_for_stream(Append, doc, width, height);
    doc->cr = pdf.cairo_create(doc->surface);
    pdf.cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
    return doc;
}

void PdfNewPage(PdfDocument *doc, double width, double height)
{
    FillBoxes(doc);
    pdf.cairo_show_page(doc->cr);
    pdf.cairo_pdf_surface_set_size(doc->surface, width, height);
}

void PdfGrey(PdfDocument *doc, double grey)
{
    FillBoxes(doc);
    pdf.cairo_set_source_rgb(doc->cr, grey, grey, grey);
}

void PdfBox(PdfDocument *doc, double x, double y, double w, double h)
{
    pdf.cairo_rectangle(doc->cr, x, y, w, h);
    doc->boxes = true;
}

void PdfStroke(PdfDocument *doc, double x1, double y1, double x2, double y2, double width)
{
    FillBoxes(doc);
    pdf.cairo_set_line_width(doc->cr, width);
    pdf.cairo_set_line_cap(doc->cr, CAIRO_LINE_CAP_SQUARE);
    pdf.cairo_move_to(doc->cr, x1, y1);
    pdf.cairo_line_to(doc->cr, x2, y2);
    pdf.cairo_stroke(doc->cr);
}

void PdfPen(PdfDocument *doc, double width, double dash)
{
    FillBoxes(doc);
    pdf.cairo_set_line_width(doc->cr, width);
    pdf.cairo_set_line_cap(doc->cr, dash > 0 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    pdf.cairo_set_line_join(doc->cr, CAIRO_LINE_JOIN_ROUND);
    pdf.cairo_set_dash(doc->cr, &dash, dash > 0 ? 1 : 0, 0);
}

void PdfMoveTo(PdfDocument *doc, double x, double y)
{
    FillBoxes(doc);
    pdf.cairo_move_to(doc->cr, x, y);
}

void PdfLineTo(PdfDocument *doc, double x, double y)
{
    pdf.cairo_line_to(doc->cr, x, y);
}

void PdfArc(PdfDocument *doc, double cx, double cy, double r, double from, double to)
{
    FillBoxes(doc);
    if (to >= from)
        pdf.cairo_arc(doc->cr, cx, cy, r, from, to);
    else
        pdf.cairo_arc_negative(doc->cr, cx, cy, r, from, to);
}

void PdfClosePath(PdfDocument *doc)
{
    pdf.cairo_close_path(doc->cr);
}

void PdfStrokePath(PdfDocument *doc)
{
    pdf.cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_DEFAULT);
    pdf.cairo_stroke(doc->cr);
    pdf.cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
}

void PdfFillPath(PdfDocument *doc)
{
    pdf.cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_DEFAULT);
    pdf.cairo_fill(doc->cr);
    pdf.cairo_set_antialias(doc->cr, CAIRO_ANTIALIAS_NONE);
}

// The font face, made once from the bytes the program holds and kept for its life.
static cairo_font_face_t *SheetFace()
{
    static cairo_font_face_t *face = [] {
        FT_Library library;
        FT_Face ft;
        if (pdf.FT_Init_FreeType(&library) != 0 ||
            pdf.FT_New_Memory_Face(library, SheetFontBytes, FT_Long(SheetFontSize), 0, &ft) != 0)
            return static_cast<cairo_font_face_t *>(nullptr);
        return pdf.cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}

void PdfText(PdfDocument *doc, double x, double y, double size, const char *utf8, PdfAnchor anchor)
{
    FillBoxes(doc);
    cairo_font_face_t *face = SheetFace();
    if (face == nullptr || *utf8 == 0)
        return;
    pdf.cairo_set_font_face(doc->cr, face);
    pdf.cairo_set_font_size(doc->cr, size);
    cairo_text_extents_t extents;
    pdf.cairo_text_extents(doc->cr, utf8, &extents);
    double shift = anchor == PdfAnchorStart    ? 0
                   : anchor == PdfAnchorMiddle ? extents.x_advance / 2
                                               : extents.x_advance;
    pdf.cairo_move_to(doc->cr, x - shift, y);
    pdf.cairo_show_text(doc->cr, utf8);
    pdf.cairo_new_path(doc->cr);
}

bool PdfEnd(PdfDocument *doc, std::string *bytes)
{
    FillBoxes(doc);
    pdf.cairo_show_page(doc->cr);
    // A drawing call refused (a text that is no UTF-8) stops the context, not the surface.
    bool drawn = pdf.cairo_status(doc->cr) == CAIRO_STATUS_SUCCESS;
    pdf.cairo_destroy(doc->cr);
    pdf.cairo_surface_finish(doc->surface);
    bool ok = drawn && pdf.cairo_surface_status(doc->surface) == CAIRO_STATUS_SUCCESS;
    pdf.cairo_surface_destroy(doc->surface);
    if (ok)
        bytes->swap(doc->bytes);
    delete doc;
    return ok;
}
