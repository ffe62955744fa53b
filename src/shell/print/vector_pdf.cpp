// vector_pdf.cpp: a vector picture as PDF pages through the platform's PDF writer.
#include "platform/pdf_file.h"
#include "shell/print/vector_picture.h"
#include <numbers>

static double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

static void DrawInk(PdfDocument *doc, const Ink &ink)
{
    if (ink.kind == InkText) {
        PdfText(doc, ink.x, ink.y, ink.size, ink.text.c_str(),
                ink.anchor == AnchorStart    ? PdfAnchorStart
                : ink.anchor == AnchorMiddle ? PdfAnchorMiddle
                                             : PdfAnchorEnd);
        return;
    }
    PdfPen(doc, ink.width, ink.dash);
    for (const PathStep &s : ink.steps)
        if (s.op == PathMove)
            PdfMoveTo(doc, s.x, s.y);
        else if (s.op == PathLine)
            PdfLineTo(doc, s.x, s.y);
        else
            PdfArc(doc, s.x, s.y, s.r, Radians(s.from), Radians(s.to));
    if (ink.closed)
        PdfClosePath(doc);
    if (ink.filled)
        PdfFillPath(doc);
    else
        PdfStrokePath(doc);
}

bool VectorPdf(const VectorPicture &picture, std::string *bytes)
{
    if (picture.pages.empty())
        return false;
    PdfDocument *doc = PdfBegin(picture.pages[0].width, picture.pages[0].height);
    if (doc == nullptr)
        return false;
    for (size_t i = 0; i < picture.pages.size(); i++) {
        const VectorPage &page = picture.pages[i];
        if (i > 0)
            PdfNewPage(doc, page.width, page.height);
        PdfGrey(doc, 0);
        for (const Ink &ink : page.inks)
            DrawInk(doc, ink);
    }
    return PdfEnd(doc, bytes);
}
