// graph.h: the graphics library: two 640x350 pages of colour numbers 0-15, drawn
// with the classic BGI calls, names, constants and numbers. Coordinates are
// relative to the viewport; drawing is clipped to it when clipping is on.
#pragma once
#include <cstdint>

// ---- drivers, modes, results ------------------------------------------------
enum { DETECT = 0, EGA = 3, VGA = 9 };
enum { VGALO = 0, VGAMED = 1, VGAHI = 2 };
enum {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

// ---- colours, styles, modes -------------------------------------------------
// clang-format off
enum {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
// clang-format on
enum { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
enum { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { USER_CHAR_SIZE = 0 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

struct pointtype {
    int x, y;
};

// ---- what the program holds in itself (generated at build time) ------------
// A stroked font: glyphs as pen moves in font units, with the scale that makes
// size 4 (or a user size of 1:1) the font's normal size. The text's cell is as high
// as the capitals; descenders reach below it.
struct StrokeGlyph {
    int16_t advance;       // font units to the next character
    uint16_t first, count; // into the font's moves
};
struct StrokeMove {
    int8_t x, y; // font units: x from the glyph's left edge, y down from the baseline
    uint8_t pen; // 0 move, 1 draw
};
struct StrokeFont {
    int number; // the BGI font number it registers as
    const char *name;
    int xscale, yscale;     // pixels per 1000 font units at normal size
    int cap_top;            // font units from the top of capitals down to the baseline
    StrokeGlyph glyphs[95]; // characters 32..126
    const StrokeMove *moves;
};
struct BgiDriver {
    const char *name;
};

extern const StrokeFont GothicFont, SmallFont, SansSerifFont, TriplexFont;
extern const BgiDriver EgaVgaDriver;
extern const uint8_t Vga8Font[256][8];   // default font: ASCII, then code page 737
extern const uint8_t Vga14Font[256][14]; // text screen, code page 737

// ---- set-up -------------------------------------------------------------------
int registerbgidriver(const BgiDriver *driver); // driver number, or a negative error
int registerbgifont(const StrokeFont *font);    // font number, or a negative error
void initgraph(int *graphdriver, int *graphmode, const char *pathtodriver);
void closegraph();
int graphresult(); // the last error, then reset to grOk
const char *grapherrormsg(int errorcode);
bool GraphActive(); // a graphics mode is on (the front ends show the visual page)

// ---- pages and viewport -------------------------------------------------------
void setactivepage(int page);
void setvisualpage(int page);
void cleardevice();
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();

// ---- drawing state ------------------------------------------------------------
void setcolor(int color);
int getcolor();
void setbkcolor(int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setwritemode(int mode); // COPY_PUT or XOR_PUT, for lines, rectangles and polygons
void setfillstyle(int pattern, int color);

// ---- drawing ------------------------------------------------------------------
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void circle(int x, int y, int radius); // vertical radius radius*7750/10000
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void drawpoly(int numpoints, const int *polypoints);
void fillpoly(int numpoints, const int *polypoints);
void floodfill(int x, int y, int border);

// ---- text ---------------------------------------------------------------------
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char *textstring); // code page 737 bytes
int textwidth(const char *textstring);
int textheight(const char *textstring);

// ---- images -------------------------------------------------------------------
// An image block: uint16 width-1, uint16 height-1, then the colour numbers row by row.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void *bitmap);
void putimage(int left, int top, const void *bitmap, int op);

// ---- for the front ends and tests -------------------------------------------------
const uint8_t *GraphPage(int page); // 350 rows of 640 colour numbers
int GraphVisualPage();
uint64_t GraphShownVersion(); // bumped by every change of what the visual page shows
