// picture_png.cpp: a page of a picture as whole pixels, each screen pixel a square of
// scale x scale, and that as a grey PNG.
#include "platform/line_walk.h"
#include "platform/png_file.h"
#include "shell/print/picture.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
struct Raster {
    int width, height, scale;
    std::vector<uint8_t> grey;

    void Dot(int x, int y, uint8_t tone) { Fill(x, y, 1, 1, tone); }
    void Fill(int x, int y, int w, int h, uint8_t tone)
    {
        int x1 = std::max(0, x * scale), x2 = std::min(width, (x + w) * scale);
        int y1 = std::max(0, y * scale), y2 = std::min(height, (y + h) * scale);
        for (int py = y1; py < y2; py++)
            for (int px = x1; px < x2; px++) {
                uint8_t &p = grey[size_t(py) * size_t(width) + size_t(px)];
                p = std::min(p, tone); // ink over ink stays the darker
            }
    }
};
} // namespace

// Bresenham from end to end, as the graphics library draws a thin solid line.
static void RasterStroke(Raster *r, const Shape &s)
{
    WalkLine(s.x, s.y, s.w, s.h, false, [&](int, int x, int y, bool) { r->Dot(x, y, s.tone); });
}

static void RasterImage(Raster *r, const Shape &s)
{
    const uint8_t *in = static_cast<const uint8_t *>(s.image);
    uint16_t size[2];
    memcpy(size, in, 4);
    int w = size[0] + 1, h = size[1] + 1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (in[4 + y * w + x] != 0)
                r->Dot(s.x + x, s.y + y, 0);
}

std::vector<uint8_t> PictureRaster(const PicturePage &page, int scale)
{
    Raster r{page.width * scale, page.height * scale, scale, {}};
    r.grey.assign(size_t(r.width) * size_t(r.height), 255);
    for (const Shape &s : page.shapes) {
        if (s.kind == ShapeBox)
            r.Fill(s.x, s.y, s.w, s.h, s.tone);
        else if (s.kind == ShapeStroke)
            RasterStroke(&r, s);
        else
            RasterImage(&r, s);
    }
    return r.grey;
}

bool PicturePng(const Picture &picture, int scale, std::string *bytes)
{
    const PicturePage &page = picture.pages.front();
    std::vector<uint8_t> grey = PictureRaster(page, scale);
    return EncodeGreyPng(page.width * scale, page.height * scale, grey.data(), bytes);
}
