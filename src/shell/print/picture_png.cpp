// picture_png.cpp: a page of a picture as whole pixels, each screen pixel a square of
// scale x scale, and that as a grey PNG. The page is drawn a band of rows at a time,
// each band from the shapes that reach into it, so that a picture far larger than
// memory is written in the memory of one band.
#include "platform/line_walk.h"
#include "platform/png_file.h"
#include "shell/print/picture.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

enum { BandPixels = 64 }; // device rows a band holds at least

namespace
{
// A band of the page's device pixels: rows top .. top + height - 1.
struct Raster {
    int width, height, scale, top;
    std::vector<uint8_t> grey;

    void Dot(int x, int y, uint8_t tone) { Fill(x, y, 1, 1, tone); }
    void Fill(int x, int y, int w, int h, uint8_t tone)
    {
        int x1 = std::max(0, x * scale), x2 = std::min(width, (x + w) * scale);
        int y1 = std::max(0, y * scale - top), y2 = std::min(height, (y + h) * scale - top);
        for (int py = y1; py < y2; py++)
            for (int px = x1; px < x2; px++) {
                uint8_t &p = grey[size_t(py) * size_t(width) + size_t(px)];
                p = std::min(p, tone); // ink over ink stays the darker
            }
    }
};

struct Bands {
    const PicturePage *page;
    int scale, rows;                         // screen rows a band
    std::vector<std::vector<uint32_t>> each; // the shapes reaching into each band
    Raster raster;
    int drawn = -1; // the band the raster holds
};
} // namespace

// Bresenham from end to end, as the graphics library draws a thin solid line.
static void RasterStroke(Raster *r, const Shape &s)
{
    WalkLine(s.x, s.y, s.w, s.h, false, [&](int, int x, int y, bool) { r->Dot(x, y, s.tone); });
}

static int ImageHeight(const Shape &s)
{
    uint16_t size[2];
    memcpy(size, s.image, 4);
    return size[1] + 1;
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

// The screen rows a shape covers, first and last.
static void RowsOf(const Shape &s, int *first, int *last)
{
    if (s.kind == ShapeBox)
        *first = s.y, *last = s.y + s.h - 1;
    else if (s.kind == ShapeStroke)
        *first = std::min(s.y, s.h), *last = std::max(s.y, s.h);
    else
        *first = s.y, *last = s.y + ImageHeight(s) - 1;
}

static void DrawBand(Bands *b, int band)
{
    Raster &r = b->raster;
    r.top = band * b->rows * b->scale;
    std::fill(r.grey.begin(), r.grey.end(), 255);
    for (uint32_t i : b->each[size_t(band)]) {
        const Shape &s = b->page->shapes[i];
        if (s.kind == ShapeBox)
            r.Fill(s.x, s.y, s.w, s.h, s.tone);
        else if (s.kind == ShapeStroke)
            RasterStroke(&r, s);
        else
            RasterImage(&r, s);
    }
    b->drawn = band;
}

static void BandRow(void *context, int y, uint8_t *pixels)
{
    Bands *b = static_cast<Bands *>(context);
    int band = y / (b->rows * b->scale);
    if (band != b->drawn)
        DrawBand(b, band);
    const uint8_t *row = &b->raster.grey[size_t(y - b->raster.top) * size_t(b->raster.width)];
    memcpy(pixels, row, size_t(b->raster.width));
}

bool PicturePng(const Picture &picture, int scale, std::string *bytes)
{
    const PicturePage &page = picture.pages.front();
    if (page.width < 1 || page.height < 1 || !PngFits(page, scale))
        return false;
    int width = page.width * scale, height = page.height * scale;
    Bands b{&page, scale, std::max(1, BandPixels / scale), {}, {}};
    int band_count = (page.height + b.rows - 1) / b.rows;
    b.each.resize(size_t(band_count));
    for (size_t i = 0; i < page.shapes.size(); i++) {
        int first, last;
        RowsOf(page.shapes[i], &first, &last);
        first = std::max(first, 0) / b.rows;
        last = std::min(last, page.height - 1) / b.rows;
        for (int band = first; band <= last; band++)
            b.each[size_t(band)].push_back(uint32_t(i));
    }
    b.raster = {width, b.rows * scale, scale, 0, {}};
    b.raster.grey.assign(size_t(width) * size_t(b.rows * scale), 255);
    return EncodeGreyPngRows(width, height, BandRow, &b, bytes);
}

bool PngFits(const PicturePage &page, int scale)
{
    return int64_t(page.width) * scale <= PngMaxSide && int64_t(page.height) * scale <= PngMaxSide;
}
