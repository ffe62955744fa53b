// picture.cpp: drawing on a page of a picture: boxes, strokes, images, lines as the
// graphics library draws them, and text in the program's two fonts.
#include "shell/print/picture.h"
#include "platform/graph.h"
#include <algorithm>
#include <cstring>

void BeginGroup(PicturePage *page, const char *kind, const std::string &name)
{
    page->groups.push_back({kind, name, page->shapes.size()});
}

void AddBox(PicturePage *page, int x, int y, int w, int h, uint8_t tone)
{
    if (w > 0 && h > 0)
        page->shapes.push_back({ShapeBox, tone, x, y, w, h, nullptr});
}

void AddStroke(PicturePage *page, int x1, int y1, int x2, int y2, uint8_t tone)
{
    page->shapes.push_back({ShapeStroke, tone, x1, y1, x2, y2, nullptr});
}

void AddImage(PicturePage *page, int x, int y, const void *image)
{
    if (image)
        page->shapes.push_back({ShapeImage, 0, x, y, 0, 0, image});
}

void AddLine(PicturePage *page, int x1, int y1, int x2, int y2, bool thick)
{
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    int across = thick ? 1 : 0; // a thick line has a pixel on either side of the thin one
    if (y1 == y2)
        AddBox(page, left, y1 - across, right - left + 1, 1 + 2 * across);
    else if (x1 == x2)
        AddBox(page, x1 - across, top, 1 + 2 * across, bottom - top + 1);
    else
        AddStroke(page, x1, y1, x2, y2);
}

// The dotted style lights two pixels of every four, from the line's first pixel.
void AddDottedLine(PicturePage *page, int x, int y1, int y2)
{
    for (int y = y1; y <= y2; y += 4)
        AddBox(page, x, y, 1, std::min(2, y2 - y + 1));
}

void AddText8(PicturePage *page, int x, int y, const char *text, uint8_t tone)
{
    for (int i = 0; text[i]; i++) {
        const uint8_t *glyph = Vga8Font[uint8_t(text[i])];
        for (int gy = 0; gy < 8; gy++)
            for (int gx = 0; gx < 8;) {
                if (!(glyph[gy] & 0x80 >> gx)) {
                    gx++;
                    continue;
                }
                int run = gx;
                while (run < 8 && glyph[gy] & 0x80 >> run)
                    run++;
                AddBox(page, x + 8 * i + gx, y + gy, run - gx, 1, tone);
                gx = run;
            }
    }
}

// ---- the small stroked font at size 4, as outtextxy scales it -----------------------------
static int Scaled(long units, long num, long den)
{
    long n = units * num;
    return int(n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den)));
}

static const StrokeGlyph &SmallGlyph(uint8_t c)
{
    return SmallFont.glyphs[(c >= 32 && c <= 126 ? c : '?') - 32];
}

void AddSmallText(PicturePage *page, int x, int y, const char *text)
{
    const StrokeFont &f = SmallFont;
    long pen = 0;
    for (const char *s = text; *s; s++) {
        const StrokeGlyph &g = SmallGlyph(uint8_t(*s));
        int lastx = 0, lasty = 0;
        for (int i = 0; i < g.count; i++) {
            const StrokeMove &m = f.moves[g.first + i];
            int px = x + Scaled(pen + m.x, f.xscale, 1000);
            int py = y + Scaled(f.cap_top + m.y, f.yscale, 1000);
            if (m.pen)
                AddStroke(page, lastx, lasty, px, py);
            lastx = px, lasty = py;
        }
        pen += g.advance;
    }
}

std::vector<InkBox> ImageInk(const void *image)
{
    const uint8_t *in = static_cast<const uint8_t *>(image);
    uint16_t size[2];
    memcpy(size, in, 4);
    int w = size[0] + 1, h = size[1] + 1;
    std::vector<InkBox> boxes;
    size_t open_from = 0; // boxes from here reach the row above and may grow
    for (int y = 0; y < h; y++) {
        size_t row_from = boxes.size();
        for (int x = 0; x < w;) {
            if (in[4 + y * w + x] == 0) {
                x++;
                continue;
            }
            int end = x;
            while (end < w && in[4 + y * w + end] != 0)
                end++;
            bool grown = false;
            for (size_t i = open_from; i < row_from && !grown; i++)
                if (boxes[i].x == x && boxes[i].w == end - x && boxes[i].y + boxes[i].h == y) {
                    boxes[i].h++;
                    grown = true;
                }
            if (!grown)
                boxes.push_back({x, y, end - x, 1});
            x = end;
        }
        // Boxes that did not reach this row are closed; keep the open ones together.
        std::stable_partition(boxes.begin() + long(open_from), boxes.end(),
                              [y](const InkBox &b) { return b.y + b.h - 1 < y; });
        while (open_from < boxes.size() && boxes[open_from].y + boxes[open_from].h - 1 < y)
            open_from++;
    }
    return boxes;
}
