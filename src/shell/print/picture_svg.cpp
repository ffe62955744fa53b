// picture_svg.cpp: the first page of a picture as SVG, written out directly: boxes as
// rectangles, strokes as lines, each image defined once as the path of its pixels and
// used where it stands; groups become <g> elements with a class and a name.
#include "platform/cp737.h"
#include "shell/print/picture.h"
#include "shell/print/text_formats.h"
#include <cstdio>
#include <cstring>
#include <map>

// Code page 737 bytes as UTF-8, with what XML reserves escaped.
static std::string XmlText(const std::string &cp737)
{
    return XmlEscaped(Cp737ToUtf8(cp737));
}

static void ImagePath(std::string *out, const void *image)
{
    for (const InkBox &b : ImageInk(image))
        SvgAppend(out, "M%d %dh%dv%dh-%dz", b.x, b.y, b.w, b.h, b.w);
}

static void Colour(std::string *out, const char *attribute, uint8_t tone)
{
    if (tone != 0)
        SvgAppend(out, " %s=\"#%02x%02x%02x\"", attribute, tone, tone, tone);
}

void PictureSvg(const Picture &picture, size_t index, std::string *bytes)
{
    const PicturePage &page = picture.pages.at(index);
    std::string &out = *bytes;
    out.clear();
    SvgAppend(&out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
              "width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
              page.width, page.height, page.width, page.height);
    out += "<title>" + XmlText(picture.title) + "</title>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";

    // Numbered as they first appear, so that the same drawing always reads the same.
    std::map<const void *, int> images;
    std::vector<const void *> order;
    for (const Shape &s : page.shapes)
        if (s.kind == ShapeImage && images.emplace(s.image, int(order.size())).second)
            order.push_back(s.image);
    out += "<defs>\n";
    for (size_t id = 0; id < order.size(); id++) {
        SvgAppend(&out, "<path id=\"image%zu\" d=\"", id);
        ImagePath(&out, order[id]);
        out += "\"/>\n";
    }
    out += "</defs>\n";

    out += "<g stroke-width=\"1\" stroke-linecap=\"square\">\n";
    size_t next_group = 0;
    bool in_group = false;
    for (size_t i = 0; i < page.shapes.size(); i++) {
        while (next_group < page.groups.size() && page.groups[next_group].first == i) {
            const ShapeGroup &g = page.groups[next_group++];
            SvgGroupStart(&out, &in_group, g.kind, Cp737ToUtf8(g.name));
        }
        const Shape &s = page.shapes[i];
        if (s.kind == ShapeBox) {
            SvgAppend(&out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", s.x, s.y, s.w,
                      s.h);
            Colour(&out, "fill", s.tone);
        } else if (s.kind == ShapeStroke) {
            SvgAppend(
                &out,
                "<line x1=\"%d.5\" y1=\"%d.5\" x2=\"%d.5\" y2=\"%d.5\" stroke=\"#%02x%02x%02x\"",
                s.x, s.y, s.w, s.h, s.tone, s.tone, s.tone);
        } else {
            SvgAppend(&out, "<use xlink:href=\"#image%d\" x=\"%d\" y=\"%d\"", images[s.image], s.x,
                      s.y);
        }
        out += "/>\n";
    }
    if (in_group)
        out += "</g>\n";
    out += "</g>\n</svg>\n";
}
