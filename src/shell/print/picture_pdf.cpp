// picture_pdf.cpp: every page of a picture as a page of a PDF document, at its size on
// paper; images become their pixels as boxes, so nothing is a blurred bitmap.
#include "platform/pdf_file.h"
#include "shell/print/picture.h"
#include <map>

bool PicturePdf(const Picture &picture, std::string *bytes)
{
    PdfDocument *doc = nullptr;
    std::map<const void *, std::vector<InkBox>> ink; // each image's boxes, found once
    for (const PicturePage &page : picture.pages) {
        double k = page.points_per_pixel;
        double w = page.paper_width ? page.paper_width : page.width * k;
        double h = page.paper_height ? page.paper_height : page.height * k;
        if (doc == nullptr) {
            doc = PdfBegin(w, h);
            if (doc == nullptr)
                return false;
        } else {
            PdfNewPage(doc, w, h);
        }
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
            else {
                auto found = ink.find(s.image);
                if (found == ink.end())
                    found = ink.emplace(s.image, ImageInk(s.image)).first;
                for (const InkBox &b : found->second)
                    PdfBox(doc, (s.x + b.x) * k, (s.y + b.y) * k, b.w * k, b.h * k);
            }
        }
    }
    return doc != nullptr && PdfEnd(doc, bytes);
}
