// vector_svg.cpp: a vector picture as one SVG document, its pages one below the other,
// written out directly: paths as paths, arcs as elliptical arcs, text as text in the
// sheets' font; groups become <g> elements with a class and a name.
#include "shell/print/text_formats.h"
#include "shell/print/vector_picture.h"
#include <cmath>
#include <cstdio>
#include <numbers>

constexpr double PageGap = 12; // points between pages

static void ArcPoint(const PathStep &s, double degrees, double *x, double *y)
{
    double a = degrees * std::numbers::pi / 180;
    *x = s.x + s.r * cos(a);
    *y = s.y + s.r * sin(a);
}

static void PathData(std::string *out, const Ink &ink)
{
    bool started = false;
    for (const PathStep &s : ink.steps) {
        if (s.op != PathArc) {
            SvgAppend(out, "%c%.2f %.2f", s.op == PathMove || !started ? 'M' : 'L', s.x, s.y);
            started = true;
            continue;
        }
        double x, y;
        ArcPoint(s, s.from, &x, &y);
        SvgAppend(out, "%c%.2f %.2f", started ? 'L' : 'M', x, y);
        started = true;
        // A whole turn is two halves: an arc whose ends meet draws nothing.
        double sweep = s.to - s.from;
        int halves = fabs(sweep) >= 360 ? 2 : 1;
        for (int h = 1; h <= halves; h++) {
            ArcPoint(s, s.from + sweep * h / halves, &x, &y);
            SvgAppend(out, "A%.2f %.2f 0 %d %d %.2f %.2f", s.r, s.r,
                      fabs(sweep / halves) > 180 ? 1 : 0, sweep > 0 ? 1 : 0, x, y);
        }
    }
    if (ink.closed)
        *out += "Z";
}

static void WriteInk(std::string *out, const Ink &ink)
{
    if (ink.kind == InkText) {
        static const char *const anchors[] = {"start", "middle", "end"};
        // Text is ink, not an outline.
        SvgAppend(out,
                  "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\" fill=\"#000\" stroke=\"none\"",
                  ink.x, ink.y, ink.size);
        if (ink.anchor != AnchorStart)
            SvgAppend(out, " text-anchor=\"%s\"", anchors[ink.anchor]);
        *out += ">" + XmlEscaped(ink.text) + "</text>\n";
        return;
    }
    *out += "<path d=\"";
    PathData(out, ink);
    *out += "\"";
    if (ink.filled)
        *out += " fill=\"#000\" stroke=\"none\"";
    else
        SvgAppend(out, " stroke-width=\"%.2f\"", ink.width);
    if (ink.dash > 0)
        SvgAppend(out, " stroke-dasharray=\"%.2f\" stroke-linecap=\"butt\"", ink.dash);
    *out += "/>\n";
}

void VectorSvg(const VectorPicture &picture, std::string *bytes)
{
    std::string &out = *bytes;
    out.clear();
    double width = 0, height = 0;
    for (const VectorPage &page : picture.pages) {
        width = std::max(width, page.width);
        height += (height > 0 ? PageGap : 0) + page.height;
    }
    SvgAppend(&out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%gpt\" "
              "height=\"%gpt\" viewBox=\"0 0 %g %g\">\n",
              width, height, width, height);
    out += "<title>" + XmlEscaped(picture.title) + "</title>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    double top = 0;
    for (size_t p = 0; p < picture.pages.size(); p++) {
        const VectorPage &page = picture.pages[p];
        SvgAppend(&out,
                  "<g class=\"sheet\" transform=\"translate(0 %g)\" fill=\"none\" stroke=\"#000\" "
                  "stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                  "font-family=\"DejaVu Sans, sans-serif\">\n",
                  top);
        size_t next_group = 0;
        bool in_group = false;
        for (size_t i = 0; i < page.inks.size(); i++) {
            while (next_group < page.groups.size() && page.groups[next_group].first == i) {
                const ShapeGroup &g = page.groups[next_group++];
                SvgGroupStart(&out, &in_group, g.kind, g.name);
            }
            WriteInk(&out, page.inks[i]);
        }
        if (in_group)
            out += "</g>\n";
        out += "</g>\n";
        top += page.height + PageGap;
    }
    out += "</svg>\n";
}
