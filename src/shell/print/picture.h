// picture.h: a drawing for paper and files, in the screen's own pixels: boxes of ink,
// one-pixel strokes and the program's images, in named groups, on one or more pages.
// The writers (picture_svg, picture_png, picture_pdf) turn it into a file's bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum ShapeKind : uint8_t {
    ShapeBox,    // the pixels x..x+w-1, y..y+h-1
    ShapeStroke, // a one-pixel line from pixel (x, y) to pixel (x2, y2), both drawn
    ShapeImage,  // an image block (graph.h) at x, y: its pixels not 0 are ink
};

struct Shape {
    ShapeKind kind;
    uint8_t tone;   // 0 black ink, up to 255 white
    int x, y, w, h; // a stroke's far end is (w, h)
    const void *image;
};

// A part of the drawing a reader may want to find again: "element" K1, "node", "rail".
struct ShapeGroup {
    std::string kind, name;
    size_t first; // its shapes follow from here to the next group's first
};

struct PicturePage {
    int width, height;                // pixels
    double points_per_pixel;          // its scale on paper, for PDF
    double paper_width, paper_height; // its size on paper in points; 0: the pixels' size
    std::vector<Shape> shapes;
    std::vector<ShapeGroup> groups;
};

struct Picture {
    std::string title; // the document's title
    std::vector<PicturePage> pages;
};

// ---- drawing on the last page ---------------------------------------------------------
void BeginGroup(PicturePage *page, const char *kind, const std::string &name);
void AddBox(PicturePage *page, int x, int y, int w, int h, uint8_t tone = 0);
void AddStroke(PicturePage *page, int x1, int y1, int x2, int y2, uint8_t tone = 0);
void AddImage(PicturePage *page, int x, int y, const void *image);
// A line as graph.h draws it: thin, or thick (three pixels across), solid; dotted in
// the library's dotted style. Only horizontal and vertical lines are thick or dotted.
void AddLine(PicturePage *page, int x1, int y1, int x2, int y2, bool thick = false);
void AddDottedLine(PicturePage *page, int x, int y1, int y2); // a vertical one
// Text with its top-left corner at (x, y), as outtextxy writes it: in the default
// 8x8 font at size 1, or in the small stroked font at size 4 (element names). Code
// page 737 bytes.
void AddText8(PicturePage *page, int x, int y, const char *text, uint8_t tone = 0);
void AddSmallText(PicturePage *page, int x, int y, const char *text);

// An image block's pixels of ink as few boxes: runs along its rows, one below the other
// joined where they span the same columns. Each box is x, y, w, h from the image's corner.
struct InkBox {
    int x, y, w, h;
};
std::vector<InkBox> ImageInk(const void *image);

// ---- writers --------------------------------------------------------------------------
// The first page as whole pixels, `scale` pixels to a screen pixel, on white, drawn and
// encoded a band of rows at a time. False when PngFits says no, or the encoder fails.
bool PicturePng(const Picture &picture, int scale, std::string *bytes);
// Whether the page at that scale is within what a PNG may hold a side.
bool PngFits(const PicturePage &page, int scale);
// One page as SVG: the images defined once and used where they stand.
void PictureSvg(const Picture &picture, size_t page, std::string *bytes);
// Every page as a PDF page of its size on paper.
bool PicturePdf(const Picture &picture, std::string *bytes);
