// picture_pdf.cpp: every page of a picture as a page of a PDF document, at its size on
// paper; images become their pixels as boxes, so nothing is a blurred bitmap.
#include "platform/pdf_file.h"
#include "print/picture.h"
#include <cstring>

// Each page's shapes are scaled from pixels to points by the page's own factor and drawn in list
// order, so later shapes cover earlier ones. The first page opens the document and each further
// one adds a page to it.
static void ImageBoxes(PdfDocument *doc, const Shape &s, double k)
{
    const uint8_t *in = static_cast<const uint8_t *>(s.image);
    uint16_t size[2];
    memcpy(size, in, 4);
    int w = size[0] + 1, h = size[1] + 1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w;) {
            if (in[4 + y * w + x] == 0) {
                x++;
                continue;
            }
            // Neighbouring nonzero pixels of a row become one box: the row 0 7 7 0 gives a single
            // box at x 1, two pixels wide.
            int end = x;
            while (end < w && in[4 + y * w + end] != 0)
                end++;
            PdfBox(doc, (s.x + x) * k, (s.y + y) * k, (end - x) * k, k);
            x = end;
        }
}

bool PicturePdf(const Picture &picture, std::string *bytes)
{
    PdfDocument *doc = nullptr;
    for (const PicturePage &page : picture.pages) {
        double k = page.points_per_pixel;
        double w = page.paper_width ? page.paper_width : page.width * k;
        double h = page.paper_height ? page.paper_height : page.height * k;
        if (doc == nullptr)
            doc = PdfBegin(w, h);
        else
            PdfNewPage(doc, w, h);
        int tone = -1;
        for (const Shape &s : page.shapes) {
            if (s.tone != tone) {
                tone = s.tone;
                PdfGrey(doc, tone / 255.0);
            }
            if (s.kind == ShapeBox)
                PdfBox(doc, s.x * k, s.y * k, s.w * k, s.h * k);
            else if (s.kind == ShapeStroke)
                PdfStroke(doc, (s.x + 0.5) * k, (s.y + 0.5) * k, (s.w + 0.5) * k, (s.h + 0.5) * k,
                          k);
            else
                ImageBoxes(doc, s, k);
        }
    }
    return doc != nullptr && PdfEnd(doc, bytes);
}
