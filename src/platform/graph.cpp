// graph.cpp: the graphics library: two pages of 640x350 colour numbers and the BGI
// calls that draw on them, the bit-mapped and stroked text included.
#include "platform/graph.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/line_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

enum { Width = 640, Height = 350, MaxFont = 10 };

// ---- state ----------------------------------------------------------------------
static struct {
    uint8_t page[2][Height][Width];       // colour numbers 0-15
    bool on;                              // a graphics mode is on
    int result;                           // what graphresult reports next
    bool driver;                          // the EGA/VGA driver is registered
    const StrokeFont *fonts[MaxFont + 1]; // registered stroked fonts by number
    int active, visual;                   // page drawn on, page shown
    uint64_t version;                     // moves on whenever what is shown changes
    int left, top, right, bottom;         // the viewport, in screen pixels
    bool clip;
    int cx1, cy1, cx2, cy2; // where drawing may land, in screen pixels
    int color, thickness, writemode;
    unsigned pattern; // 16 bits of the line style, first pixel highest
    int fillpattern, fillcolor;
    int font, direction, charsize;
    int multx, divx, multy, divy; // the user character size
    int horiz, vert;
} gfx;

// ---- the mode and its errors -----------------------------------------------------
// Every call that needs the mode starts here; without one the program ends, as
// BGI programs do.
static void RequireGraph()
{
    if (gfx.on)
        return;
    ConWriteLn("BGI Error: Graphics not initialized (use InitGraph)");
    DosHalt(1);
}

// Every drawing call starts here: one step of the version for a change of the
// shown page, however many pixels change.
static void BeginDrawing()
{
    RequireGraph();
    if (gfx.active == gfx.visual)
        gfx.version++;
}

static void SetClip()
{
    gfx.cx1 = gfx.clip ? gfx.left : 0;
    gfx.cy1 = gfx.clip ? gfx.top : 0;
    gfx.cx2 = gfx.clip ? gfx.right : Width - 1;
    gfx.cy2 = gfx.clip ? gfx.bottom : Height - 1;
}

// The state initgraph leaves: whole-screen viewport, white, solid thin lines,
// copy mode, solid white fill, the 8x8 font at size 1 from the top-left.
static void GraphDefaults()
{
    gfx.active = gfx.visual = 0;
    gfx.left = gfx.top = 0;
    gfx.right = Width - 1;
    gfx.bottom = Height - 1;
    gfx.clip = true;
    SetClip();
    gfx.color = WHITE;
    gfx.thickness = NORM_WIDTH;
    gfx.writemode = COPY_PUT;
    gfx.pattern = 0xFFFF;
    gfx.fillpattern = SOLID_FILL;
    gfx.fillcolor = WHITE;
    gfx.font = DEFAULT_FONT;
    gfx.direction = HORIZ_DIR;
    gfx.charsize = 1;
    gfx.multx = gfx.divx = gfx.multy = gfx.divy = 1;
    gfx.horiz = LEFT_TEXT;
    gfx.vert = TOP_TEXT;
}

int registerbgidriver(const BgiDriver *driver)
{
    if (!driver || !driver->name) {
        gfx.result = grInvalidDriver;
        return grInvalidDriver;
    }
    gfx.driver = true;
    return VGA;
}

int registerbgifont(const StrokeFont *font)
{
    if (!font || font->number < 1 || font->number > MaxFont || !font->moves || font->xscale <= 0 ||
        font->yscale <= 0) {
        gfx.result = grInvalidFont;
        return grInvalidFont;
    }
    gfx.fonts[font->number] = font;
    return font->number;
}

// The driver is always held in the program, so the driver path plays no part.
void initgraph(int *graphdriver, int *graphmode, const char *)
{
    int error = grOk;
    if (!HostHasDisplay())
        error = grNotDetected;
    else if (*graphdriver == DETECT)
        *graphdriver = VGA, *graphmode = VGAMED;
    else if (*graphdriver != VGA)
        error = grInvalidDriver;
    else if (*graphmode != VGAMED)
        error = grInvalidMode;
    if (error == grOk && !gfx.driver)
        error = grFileNotFound;
    gfx.result = error;
    if (error != grOk) {
        *graphdriver = error;
        return;
    }
    memset(gfx.page, 0, sizeof gfx.page);
    GraphDefaults();
    gfx.on = true;
    gfx.version++;
}

void closegraph()
{
    if (!gfx.on)
        return;
    gfx.on = false;
    gfx.version++;
}

int graphresult()
{
    int result = gfx.result;
    gfx.result = grOk;
    return result;
}

const char *grapherrormsg(int errorcode)
{
    switch (errorcode) {
    case grOk:
        return "No error";
    case grNoInitGraph:
        return "Graphics not initialised";
    case grNotDetected:
        return "No graphics display";
    case grFileNotFound:
        return "Graphics driver not registered";
    case grInvalidDriver:
        return "Invalid graphics driver";
    case grNoLoadMem:
        return "No memory to load the driver";
    case grNoScanMem:
        return "No memory for the scan fill";
    case grNoFloodMem:
        return "No memory for the flood fill";
    case grFontNotFound:
        return "Font not registered";
    case grNoFontMem:
        return "No memory to load the font";
    case grInvalidMode:
        return "Invalid mode for this driver";
    case grError:
        return "Graphics error";
    case grIOerror:
        return "Graphics input/output error";
    case grInvalidFont:
        return "Invalid font";
    case grInvalidFontNum:
        return "Invalid font number";
    case grInvalidVersion:
        return "Invalid driver version";
    }
    return "Unknown graphics error";
}

bool GraphActive()
{
    return gfx.on;
}

// ---- pages and viewport -----------------------------------------------------------
void setactivepage(int page)
{
    RequireGraph();
    if (page == 0 || page == 1)
        gfx.active = page;
}

void setvisualpage(int page)
{
    RequireGraph();
    if (page == 0 || page == 1) {
        gfx.visual = page;
        gfx.version++;
    }
}

void cleardevice()
{
    BeginDrawing();
    memset(gfx.page[gfx.active], 0, sizeof gfx.page[0]);
}

void setviewport(int left, int top, int right, int bottom, int clip)
{
    RequireGraph();
    if (left < 0 || top < 0 || right >= Width || bottom >= Height || left > right || top > bottom) {
        gfx.result = grError;
        return;
    }
    gfx.left = left, gfx.top = top, gfx.right = right, gfx.bottom = bottom;
    gfx.clip = clip != 0;
    SetClip();
}

void clearviewport()
{
    BeginDrawing();
    for (int y = gfx.top; y <= gfx.bottom; y++)
        memset(&gfx.page[gfx.active][y][gfx.left], 0, gfx.right - gfx.left + 1);
}

// ---- drawing state ------------------------------------------------------------------
void setcolor(int color)
{
    RequireGraph();
    gfx.color = color & 15;
}

int getcolor()
{
    RequireGraph();
    return gfx.color;
}

// The background is palette entry 0, which the program keeps black; pages hold
// colour numbers only, so there is nothing to remap.
void setbkcolor(int)
{
    RequireGraph();
}

void setlinestyle(int linestyle, unsigned upattern, int thickness)
{
    RequireGraph();
    static const unsigned patterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        gfx.result = grError;
        return;
    }
    gfx.pattern = linestyle == USERBIT_LINE ? upattern & 0xFFFF : patterns[linestyle];
    gfx.thickness = thickness;
}

void setwritemode(int mode)
{
    RequireGraph();
    if (mode == COPY_PUT || mode == XOR_PUT)
        gfx.writemode = mode;
}

void setfillstyle(int pattern, int color)
{
    RequireGraph();
    if (pattern != EMPTY_FILL && pattern != SOLID_FILL) {
        gfx.result = grError;
        return;
    }
    gfx.fillpattern = pattern;
    gfx.fillcolor = color & 15;
}

// ---- pixels and lines (screen coordinates from here down) ----------------------------
static inline bool Visible(int x, int y)
{
    return x >= gfx.cx1 && x <= gfx.cx2 && y >= gfx.cy1 && y <= gfx.cy2;
}

static inline void Plot(int x, int y, int color)
{
    if (Visible(x, y))
        gfx.page[gfx.active][y][x] = (uint8_t)color;
}

// A line pixel: XOR mode applies to lines, rectangles and polygons only.
static inline void PlotLine(int x, int y, bool xor_mode)
{
    if (!Visible(x, y))
        return;
    uint8_t &p = gfx.page[gfx.active][y][x];
    p = xor_mode ? p ^ gfx.color : gfx.color;
}

// Bresenham from end to end in the current colour, style pattern and thickness; a
// thick line is three pixels across its minor axis. skip_last leaves the end
// pixel to the next segment of a polygon, so XOR does not undo shared vertices.
static void DrawLine(int x1, int y1, int x2, int y2, unsigned pattern, int thickness, bool xor_mode,
                     bool skip_last = false)
{
    WalkLine(x1, y1, x2, y2, skip_last, [&](int i, int x, int y, bool steep) {
        if (pattern >> (15 - i % 16) & 1) {
            PlotLine(x, y, xor_mode);
            if (thickness == THICK_WIDTH) {
                PlotLine(steep ? x - 1 : x, steep ? y : y - 1, xor_mode);
                PlotLine(steep ? x + 1 : x, steep ? y : y + 1, xor_mode);
            }
        }
    });
}

void putpixel(int x, int y, int color)
{
    BeginDrawing();
    Plot(gfx.left + x, gfx.top + y, color & 15);
}

unsigned getpixel(int x, int y)
{
    RequireGraph();
    x += gfx.left, y += gfx.top;
    if (x < 0 || x >= Width || y < 0 || y >= Height)
        return 0;
    return gfx.page[gfx.active][y][x];
}

void line(int x1, int y1, int x2, int y2)
{
    BeginDrawing();
    DrawLine(gfx.left + x1, gfx.top + y1, gfx.left + x2, gfx.top + y2, gfx.pattern, gfx.thickness,
             gfx.writemode == XOR_PUT);
}

// The four sides meet without overlapping, so an XOR rectangle drawn twice is gone;
// thick horizontal sides reach one pixel further to square the corners.
void rectangle(int left, int top, int right, int bottom)
{
    BeginDrawing();
    int x1 = gfx.left + std::min(left, right), x2 = gfx.left + std::max(left, right);
    int y1 = gfx.top + std::min(top, bottom), y2 = gfx.top + std::max(top, bottom);
    bool xor_mode = gfx.writemode == XOR_PUT;
    int t = gfx.thickness, reach = t == THICK_WIDTH ? 1 : 0;
    DrawLine(x1 - reach, y1, x2 + reach, y1, gfx.pattern, t, xor_mode);
    if (y2 - y1 <= 2 * reach)
        return;
    DrawLine(x1 - reach, y2, x2 + reach, y2, gfx.pattern, t, xor_mode);
    int inner1 = y1 + 1 + reach, inner2 = y2 - 1 - reach;
    if (inner1 > inner2)
        return;
    DrawLine(x1, inner1, x1, inner2, gfx.pattern, t, xor_mode);
    if (x2 - x1 > 2 * reach)
        DrawLine(x2, inner1, x2, inner2, gfx.pattern, t, xor_mode);
}

static void FillRect(int x1, int y1, int x2, int y2, int color)
{
    x1 = std::max(x1, gfx.cx1), y1 = std::max(y1, gfx.cy1);
    x2 = std::min(x2, gfx.cx2), y2 = std::min(y2, gfx.cy2);
    for (int y = y1; y <= y2; y++)
        if (x1 <= x2)
            memset(&gfx.page[gfx.active][y][x1], color, x2 - x1 + 1);
}

static int FillColor()
{
    return gfx.fillpattern == SOLID_FILL ? gfx.fillcolor : 0;
}

void bar(int left, int top, int right, int bottom)
{
    BeginDrawing();
    FillRect(gfx.left + std::min(left, right), gfx.top + std::min(top, bottom),
             gfx.left + std::max(left, right), gfx.top + std::max(top, bottom), FillColor());
}

// ---- curves ---------------------------------------------------------------------------
// The vertical radius of circles and arcs in the 640x350 mode.
static int AspectRadius(int radius)
{
    return radius * 7750 / 10000;
}

// Does the angle lie on the arc from start counter-clockwise over span degrees?
static bool OnArc(double angle, int start, int span)
{
    double from_start = std::fmod(angle - start + 720.0, 360.0);
    return span >= 360 || from_start <= span + 1e-9;
}

// The midpoint ellipse, each point kept when its angle on the ellipse lies on the
// arc. Angles run counter-clockwise from +x, so y is turned upward for them.
static void DrawEllipseArc(int cx, int cy, int start, int span, int rx, int ry)
{
    auto plot4 = [&](int x, int y) {
        const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (const auto &s : signs) {
            int dx = s[0] * x, dy = s[1] * y;
            double angle = std::atan2((double)-dy * rx, (double)dx * ry) * 180.0 / std::numbers::pi;
            if (OnArc(angle < 0 ? angle + 360.0 : angle, start, span))
                Plot(cx + dx, cy + dy, gfx.color);
        }
    };
    if (ry == 0) {
        for (int x = 0; x <= rx; x++)
            plot4(x, 0);
        return;
    }
    double rx2 = (double)rx * rx, ry2 = (double)ry * ry;
    int x = 0, y = ry;
    double px = 0, py = 2 * rx2 * y;
    double p = ry2 - rx2 * ry + rx2 / 4;
    while (px < py) {
        plot4(x, y);
        x++;
        px += 2 * ry2;
        if (p < 0) {
            p += ry2 + px;
        } else {
            y--;
            py -= 2 * rx2;
            p += ry2 + px - py;
        }
    }
    p = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1) * (y - 1) - rx2 * ry2;
    while (y >= 0) {
        plot4(x, y);
        y--;
        py -= 2 * rx2;
        if (p > 0) {
            p += rx2 - py;
        } else {
            x++;
            px += 2 * ry2;
            p += rx2 - py + px;
        }
    }
}

// Thick curves are the curve with its neighbours one pixel in and out.
static void DrawCurve(int x, int y, int stangle, int endangle, int rx, int ry)
{
    BeginDrawing();
    int start = ((stangle % 360) + 360) % 360;
    int span = endangle - stangle >= 360 ? 360 : ((endangle - stangle) % 360 + 360) % 360;
    x += gfx.left, y += gfx.top;
    DrawEllipseArc(x, y, start, span, rx, ry);
    if (gfx.thickness == THICK_WIDTH) {
        DrawEllipseArc(x, y, start, span, rx + 1, ry + 1);
        if (rx > 0 && ry > 0)
            DrawEllipseArc(x, y, start, span, rx - 1, ry - 1);
    }
}

void circle(int x, int y, int radius)
{
    DrawCurve(x, y, 0, 360, radius, AspectRadius(radius));
}

void arc(int x, int y, int stangle, int endangle, int radius)
{
    DrawCurve(x, y, stangle, endangle, radius, AspectRadius(radius));
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius)
{
    DrawCurve(x, y, stangle, endangle, xradius, yradius);
}

// ---- polygons and fills ------------------------------------------------------------------
static void DrawPolyline(int numpoints, const int *p)
{
    bool xor_mode = gfx.writemode == XOR_PUT;
    bool closed = numpoints > 1 && p[0] == p[2 * numpoints - 2] && p[1] == p[2 * numpoints - 1];
    for (int i = 0; i + 1 < numpoints; i++) {
        bool last = i + 2 == numpoints;
        DrawLine(gfx.left + p[2 * i], gfx.top + p[2 * i + 1], gfx.left + p[2 * i + 2],
                 gfx.top + p[2 * i + 3], gfx.pattern, gfx.thickness, xor_mode, !last || closed);
    }
    if (numpoints == 1)
        PlotLine(gfx.left + p[0], gfx.top + p[1], xor_mode);
}

void drawpoly(int numpoints, const int *polypoints)
{
    BeginDrawing();
    DrawPolyline(numpoints, polypoints);
}

// Scan lines through pixel centres, filled between pairs of crossings; the outline
// drawn after covers the edges themselves.
void fillpoly(int numpoints, const int *polypoints)
{
    BeginDrawing();
    if (numpoints < 2)
        return;
    int ymin = polypoints[1], ymax = polypoints[1];
    for (int i = 1; i < numpoints; i++)
        ymin = std::min(ymin, polypoints[2 * i + 1]), ymax = std::max(ymax, polypoints[2 * i + 1]);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; y++) {
        xs.clear();
        for (int i = 0; i < numpoints; i++) {
            int j = (i + 1) % numpoints;
            int x0 = polypoints[2 * i], y0 = polypoints[2 * i + 1];
            int x1 = polypoints[2 * j], y1 = polypoints[2 * j + 1];
            if ((y0 <= y && y < y1) || (y1 <= y && y < y0))
                xs.push_back(x0 + (double)(y - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            FillRect(gfx.left + (int)std::ceil(xs[k]), gfx.top + y,
                     gfx.left + (int)std::floor(xs[k + 1]), gfx.top + y, FillColor());
    }
    std::vector<int> closed(polypoints, polypoints + 2 * numpoints);
    closed.push_back(polypoints[0]);
    closed.push_back(polypoints[1]);
    DrawPolyline(numpoints + 1, closed.data());
}

// 4-connected from the seed up to the border colour, never past the clip rectangle.
void floodfill(int x, int y, int border)
{
    BeginDrawing();
    x += gfx.left, y += gfx.top;
    border &= 15;
    uint8_t(*page)[Width] = gfx.page[gfx.active];
    if (!Visible(x, y) || page[y][x] == border)
        return;
    // A bit a pixel, and the stack, kept from one fill to the next: the program fills
    // dozens of shapes as it starts, and fresh screen-sized buffers for each cost a page
    // fault every 4 KB.
    static std::vector<uint64_t> seen;
    static std::vector<int> stack;
    seen.assign((Width * Height + 63) / 64, 0);
    auto mark = [](int at) { seen[at >> 6] |= uint64_t(1) << (at & 63); };
    auto marked = [](int at) { return (seen[at >> 6] >> (at & 63)) & 1; };
    stack.assign(1, y * Width + x);
    mark(y * Width + x);
    int color = FillColor();
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        int px = at % Width, py = at / Width;
        page[py][px] = (uint8_t)color;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto &s : steps) {
            int nx = px + s[0], ny = py + s[1];
            if (!Visible(nx, ny) || marked(ny * Width + nx) || page[ny][nx] == border)
                continue;
            mark(ny * Width + nx);
            stack.push_back(ny * Width + nx);
        }
    }
}

// ---- text ---------------------------------------------------------------------------------
void settextstyle(int font, int direction, int charsize)
{
    RequireGraph();
    if (font < DEFAULT_FONT || font > MaxFont || (font != DEFAULT_FONT && !gfx.fonts[font])) {
        gfx.result = grFontNotFound;
        font = DEFAULT_FONT;
    }
    gfx.font = font;
    gfx.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    gfx.charsize = std::clamp(charsize, 0, 10);
}

void setusercharsize(int multx, int divx, int multy, int divy)
{
    RequireGraph();
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) {
        gfx.result = grError;
        return;
    }
    gfx.multx = multx, gfx.divx = divx, gfx.multy = multy, gfx.divy = divy;
}

void settextjustify(int horiz, int vert)
{
    RequireGraph();
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        gfx.result = grError;
        return;
    }
    gfx.horiz = horiz, gfx.vert = vert;
}

// Font units to pixels: num/den, rounded to the nearest pixel.
struct TextScale {
    long xnum, xden, ynum, yden;
};

static TextScale StrokeScale(const StrokeFont *f)
{
    if (gfx.charsize == USER_CHAR_SIZE)
        return {(long)f->xscale * gfx.multx, 1000L * gfx.divx, (long)f->yscale * gfx.multy,
                1000L * gfx.divy};
    return {(long)f->xscale * gfx.charsize, 4000, (long)f->yscale * gfx.charsize, 4000};
}

static int Scaled(long units, long num, long den)
{
    long n = units * num;
    return (int)(n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den)));
}

// Characters a stroked face lacks are drawn as '?'.
static const StrokeGlyph &GlyphOf(const StrokeFont *f, uint8_t c)
{
    return f->glyphs[(c >= 32 && c <= 126 ? c : '?') - 32];
}

static const StrokeFont *StrokedFont()
{
    return gfx.font == DEFAULT_FONT ? nullptr : gfx.fonts[gfx.font];
}

static int BitmapSize()
{
    return gfx.charsize == 0 ? 1 : gfx.charsize;
}

int textwidth(const char *textstring)
{
    RequireGraph();
    const StrokeFont *f = StrokedFont();
    if (!f)
        return 8 * BitmapSize() * (int)strlen(textstring);
    long units = 0;
    for (const char *s = textstring; *s; s++)
        units += GlyphOf(f, (uint8_t)*s).advance;
    TextScale k = StrokeScale(f);
    return Scaled(units, k.xnum, k.xden);
}

int textheight(const char *)
{
    RequireGraph();
    const StrokeFont *f = StrokedFont();
    if (!f)
        return 8 * BitmapSize();
    TextScale k = StrokeScale(f);
    return Scaled(f->cap_top, k.ynum, k.yden);
}

// Where text-space points land: u along the text, v across it, both from the top
// left of the text's cell; vertical text turns a quarter counter-clockwise.
struct TextFrame {
    int left, top, width;
    bool vertical;
};

static void TextPoint(const TextFrame &t, int u, int v, int *x, int *y)
{
    *x = t.vertical ? t.left + v : t.left + u;
    *y = t.vertical ? t.top + t.width - 1 - u : t.top + v;
}

void outtextxy(int x, int y, const char *textstring)
{
    int w = textwidth(textstring), h = textheight(textstring);
    BeginDrawing();
    TextFrame t;
    t.vertical = gfx.direction == VERT_DIR;
    t.width = w;
    int across = t.vertical ? h : w, down = t.vertical ? w : h;
    t.left = gfx.left + x -
             (gfx.horiz == CENTER_TEXT  ? across / 2
              : gfx.horiz == RIGHT_TEXT ? across
                                        : 0);
    t.top = gfx.top + y - (gfx.vert == CENTER_TEXT ? down / 2 : gfx.vert == BOTTOM_TEXT ? down : 0);

    const StrokeFont *f = StrokedFont();
    if (!f) {
        int n = BitmapSize();
        for (int i = 0; textstring[i]; i++) {
            const uint8_t *glyph = Vga8Font[(uint8_t)textstring[i]];
            for (int gy = 0; gy < 8; gy++)
                for (int gx = 0; gx < 8; gx++) {
                    if (!(glyph[gy] & 0x80 >> gx))
                        continue;
                    for (int by = 0; by < n; by++)
                        for (int bx = 0; bx < n; bx++) {
                            int px, py;
                            TextPoint(t, (8 * i + gx) * n + bx, gy * n + by, &px, &py);
                            Plot(px, py, gfx.color);
                        }
                }
        }
        return;
    }
    TextScale k = StrokeScale(f);
    long pen = 0; // font units along the text
    for (const char *s = textstring; *s; s++) {
        const StrokeGlyph &g = GlyphOf(f, (uint8_t)*s);
        int lastx = 0, lasty = 0;
        for (int i = 0; i < g.count; i++) {
            const StrokeMove &m = f->moves[g.first + i];
            int px, py;
            TextPoint(t, Scaled(pen + m.x, k.xnum, k.xden),
                      Scaled(f->cap_top + m.y, k.ynum, k.yden), &px, &py);
            if (m.pen)
                DrawLine(lastx, lasty, px, py, 0xFFFF, gfx.thickness, false);
            lastx = px, lasty = py;
        }
        pen += g.advance;
    }
}

// ---- images ---------------------------------------------------------------------------------
unsigned imagesize(int left, int top, int right, int bottom)
{
    return 4 + (unsigned)(std::abs(right - left) + 1) * (unsigned)(std::abs(bottom - top) + 1);
}

// Pixels off the screen read as 0.
void getimage(int left, int top, int right, int bottom, void *bitmap)
{
    RequireGraph();
    int x1 = gfx.left + std::min(left, right), x2 = gfx.left + std::max(left, right);
    int y1 = gfx.top + std::min(top, bottom), y2 = gfx.top + std::max(top, bottom);
    uint16_t size[2] = {(uint16_t)(x2 - x1), (uint16_t)(y2 - y1)};
    uint8_t *out = (uint8_t *)bitmap;
    memcpy(out, size, 4);
    out += 4;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            *out++ = x >= 0 && x < Width && y >= 0 && y < Height ? gfx.page[gfx.active][y][x] : 0;
}

// One row of an image onto a page, eight pixels at a time; op takes the page's
// pixels and the image's, as bytes or as words of eight.
template <typename Op> static void CombineRow(uint8_t *dst, const uint8_t *src, int n, Op op)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        memcpy(&a, dst + i, 8);
        memcpy(&b, src + i, 8);
        a = op(a, b);
        memcpy(dst + i, &a, 8);
    }
    for (; i < n; i++)
        dst[i] = (uint8_t)op((uint64_t)dst[i], (uint64_t)src[i]);
}

void putimage(int left, int top, const void *bitmap, int op)
{
    BeginDrawing();
    const uint8_t *in = (const uint8_t *)bitmap;
    uint16_t size[2];
    memcpy(size, in, 4);
    in += 4;
    int w = size[0] + 1, h = size[1] + 1;
    int x0 = gfx.left + left, y0 = gfx.top + top;
    int x1 = std::max(x0, gfx.cx1), x2 = std::min(x0 + w - 1, gfx.cx2);
    int y1 = std::max(y0, gfx.cy1), y2 = std::min(y0 + h - 1, gfx.cy2);
    int n = x2 - x1 + 1;
    if (n <= 0)
        return;
    for (int y = y1; y <= y2; y++) {
        const uint8_t *src = in + (y - y0) * w + (x1 - x0);
        uint8_t *dst = &gfx.page[gfx.active][y][x1];
        switch (op) {
        case COPY_PUT:
            memcpy(dst, src, n);
            break;
        case XOR_PUT:
            CombineRow(dst, src, n, [](uint64_t a, uint64_t b) { return a ^ b; });
            break;
        case OR_PUT:
            CombineRow(dst, src, n, [](uint64_t a, uint64_t b) { return a | b; });
            break;
        case AND_PUT:
            CombineRow(dst, src, n, [](uint64_t a, uint64_t b) { return a & b; });
            break;
        case NOT_PUT:
            CombineRow(dst, src, n,
                       [](uint64_t, uint64_t b) { return ~b & 0x0F0F0F0F0F0F0F0FULL; });
            break;
        }
    }
}

// ---- for the front ends and tests -----------------------------------------------------------
const uint8_t *GraphPage(int page)
{
    return &gfx.page[page & 1][0][0];
}

int GraphVisualPage()
{
    return gfx.visual;
}

uint64_t GraphShownVersion()
{
    return gfx.version;
}
