// graph_test.cpp: the promises the program leans on from the graphics library.
#include "platform/graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

// Graphics on, both pages clear, page 0 shown and drawn on. The mode is left on
// afterwards: other suites of this binary share it.
class Graph : public ::testing::Test
{
  protected:
    // Entering the mode anew for each test also drops the colour, line style, write mode and
    // viewport the one before left set, so the tests do not depend on their order.
    void SetUp() override
    {
        ASSERT_GE(registerbgidriver(&EgaVgaDriver), 0);
        int driver = VGA, mode = VGAMED;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
};

std::vector<uint8_t> Snapshot(int page)
{
    // The page is copied, so a snapshot keeps its contents while drawing goes on and two can be
    // compared byte for byte.
    const uint8_t *p = GraphPage(page);
    return std::vector<uint8_t>(p, p + 640 * 350);
}

uint8_t At(int x, int y, int page = 0)
{
    // Takes page coordinates, whatever viewport is set, and does not check their range.
    return GraphPage(page)[y * 640 + x];
}

// Pixels of colour c in the rectangle, corners included.
int Count(int x1, int y1, int x2, int y2, int c, int page = 0)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += At(x, y, page) == c;
    return n;
}

// Something different in every pixel, so a fault cannot hide in a blank page.
void Scribble()
{
    // Colours stay within 0 to 15. A step right changes the value by 7 or 8 and a step down by 3,
    // so a block landing one pixel off cannot match. Pixel (12, 11) gets 84 + 33 + 2 = 119, which
    // is colour 7.
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            putpixel(x, y, (x * 7 + y * 3 + x / 5) & 15);
}

TEST_F(Graph, PutImageCombinesColourNumbers)
{
    struct Case {
        int op, under, image, result;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {COPY_PUT, 9,  4, 4,  "copy replaces"},
        {XOR_PUT,  15, 7, 8,  "white XOR light grey is dark grey"},
        {OR_PUT,   1,  2, 3,  "blue under a green highlight shows cyan"},
        {AND_PUT,  6,  3, 2,  "AND keeps the common bits"},
        {NOT_PUT,  9,  5, 10, "NOT puts the inverted image"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // 11 wide: one run of eight pixels and a tail of three.
        cleardevice();
        setfillstyle(SOLID_FILL, c.under);
        // The bar is 13 by 3, 39 pixels. The block covers 22 of them, leaving 17 that must keep
        // the colour beneath: the row above and one column on each side.
        bar(10, 10, 22, 12);
        // An image starts with its width and height, each less one, as 16-bit words with the low
        // byte first: 10 and 1 mean 11 by 2. One byte per pixel follows.
        uint8_t block[4 + 11 * 2] = {10, 0, 1, 0};
        memset(block + 4, c.image, 22);
        // The operations work on four-bit colour numbers: XOR makes 15 and 7 into 8, and NOT turns
        // 5 into 15 - 5 = 10.
        putimage(11, 11, block, c.op);
        EXPECT_EQ(Count(11, 11, 21, 12, c.result), 22) << c.why;
        EXPECT_EQ(Count(10, 10, 22, 12, c.under), 39 - 22)
            << c.why << ": nothing around it changes";
    }
}

TEST_F(Graph, XorTwiceLeavesThePageAsItWas)
{
    const int poly[] = {300, 100, 350, 180, 250, 160, 300, 100};
    const int open[] = {20, 300, 60, 250, 100, 300, 140, 251};
    uint8_t image[4 + 41 * 30];
    struct Case {
        const char *what;
        std::function<void()> draw;
    };
    // clang-format off
    const Case cases[] = {
        {"putimage",       [&] { putimage(600, 330, image, XOR_PUT); }},
        {"thin line",      [] { line(5, 7, 400, 90); }},
        {"thick line",     [] { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); line(10, 200, 30, 20); }},
        {"dotted line",
         [] { setlinestyle(DOTTED_LINE, 0, NORM_WIDTH); line(0, 340, 639, 345); }},
        {"rectangle",      [] { rectangle(100, 100, 200, 150); }},
        {"thick rectangle",
         [] { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); rectangle(220, 100, 320, 150); }},
        {"closed polygon", [&] { drawpoly(4, poly); }},
        {"open polyline",  [&] { drawpoly(4, open); }},
    };
    // clang-format on
    Scribble();
    // This block is 41 by 30. Put at (600, 330) it would reach x 640 and y 359, past the page's
    // 639 and 349, so the first case also tests that a clipped XOR undoes itself.
    getimage(200, 200, 240, 229, image);
    setcolor(LIGHTCYAN);
    // Governs the lines, rectangles and polygons; putimage takes its operation as an argument
    // instead.
    setwritemode(XOR_PUT);
    const std::vector<uint8_t> before = Snapshot(0);
    for (const Case &c : cases) {
        // Some cases leave a thick or dotted style behind, so each one starts from the thin solid
        // line.
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        c.draw();
        // Without this check a call that drew nothing would pass the comparison after the second
        // draw.
        EXPECT_NE(Snapshot(0), before) << c.what << " drew nothing";
        c.draw();
        EXPECT_EQ(Snapshot(0), before) << c.what;
    }
}

TEST_F(Graph, DrawingOnTheHiddenPageChangesNothingShown)
{
    Scribble();
    setvisualpage(0);
    setactivepage(1);
    const std::vector<uint8_t> shown = Snapshot(0);
    // Read after the pages are set, because setvisualpage can itself advance the version.
    const uint64_t version = GraphShownVersion();
    uint8_t image[4 + 4 * 4] = {3, 0, 3, 0};
    const int tri[] = {10, 10, 60, 10, 30, 40};
    cleardevice();
    setviewport(10, 10, 300, 200, 1);
    clearviewport();
    // Back to the whole page, so that the coordinates below count from its corner again.
    setviewport(0, 0, 639, 349, 1);
    putpixel(3, 3, 9);
    line(0, 0, 639, 349);
    rectangle(5, 5, 100, 100);
    bar(200, 200, 300, 300);
    circle(320, 175, 50);
    arc(100, 100, 0, 90, 20);
    ellipse(400, 100, 0, 360, 30, 10);
    fillpoly(3, tri);
    floodfill(320, 175, WHITE);
    outtextxy(50, 50, "hidden");
    putimage(0, 0, image, COPY_PUT);
    EXPECT_EQ(Snapshot(0), shown);
    EXPECT_EQ(GraphShownVersion(), version);
    EXPECT_EQ(GraphVisualPage(), 0);
    // The checks above would also hold if the calls had drawn nowhere at all.
    EXPECT_GT(Count(0, 0, 639, 349, WHITE, 1), 0) << "the hidden page was drawn on";

    setactivepage(0);
    line(0, 0, 639, 0);
    EXPECT_EQ(GraphShownVersion(), version + 1) << "one step per call, not per pixel";
    setvisualpage(1);
    EXPECT_EQ(GraphShownVersion(), version + 2) << "showing the other page";
}

TEST_F(Graph, NothingLandsOutsideAClippedViewport)
{
    Scribble();
    const std::vector<uint8_t> before = Snapshot(0);
    // The last argument turns clipping on. The viewport is 100 by 50, and from here on coordinates
    // count from its corner, so (0, 0) is page pixel (100, 100).
    setviewport(100, 100, 199, 149, 1);
    clearviewport();
    EXPECT_EQ(Count(100, 100, 199, 149, 0), 100 * 50) << "cleared to colour 0";
    uint8_t image[4 + 60 * 60] = {59, 0, 59, 0};
    memset(image + 4, 13, 60 * 60);
    // All three corners lie outside the viewport, so the polygon has to be cut along its edges.
    const int star[] = {-50, -50, 300, 20, -20, 200};
    setfillstyle(SOLID_FILL, YELLOW);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(WHITE);
    line(-100, 25, 300, 25);
    rectangle(-1, -1, 100, 50);
    bar(-10, -10, 500, 10);
    circle(50, 25, 80);
    fillpoly(3, star);
    // The two puts overhang opposite corners: this one keeps only the image's last 30 columns and
    // rows, the next only its first 20 of each.
    putimage(-30, -30, image, COPY_PUT);
    putimage(80, 30, image, XOR_PUT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    outtextxy(60, 20, "CLIP");
    floodfill(1, 40, WHITE);
    // Done last, so nothing drawn afterwards can cover the pixel tested next.
    putpixel(0, 0, 1);
    EXPECT_EQ(At(100, 100), 1) << "coordinates are relative to the viewport";
    std::vector<uint8_t> after = Snapshot(0);
    int outside = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            if (x < 100 || x > 199 || y < 100 || y > 149)
                outside += after[y * 640 + x] != before[y * 640 + x];
    // Only pixels outside the viewport are compared; those inside changed when it was cleared.
    EXPECT_EQ(outside, 0);
}

TEST_F(Graph, FloodFillStopsAtItsBorderColour)
{
    // A diamond of diagonal lines: a 4-connected fill must not slip between its
    // diagonal steps. Inside lies a stray pixel of another colour, outside a
    // region of the fill colour's neighbours that must stay as it is.
    setcolor(RED);
    const int diamond[] = {100, 50, 150, 100, 100, 150, 50, 100, 100, 50};
    // The first corner is repeated as the fifth point because drawpoly does not close a shape by
    // itself; a gap would let the fill out.
    drawpoly(5, diamond);
    putpixel(100, 100, CYAN);
    setcolor(BLUE);
    rectangle(0, 0, 639, 349);
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(100, 90, RED);
    EXPECT_EQ(At(100, 100), GREEN) << "other colours inside are filled over";
    EXPECT_EQ(At(100, 60), GREEN);
    EXPECT_EQ(At(60, 100), GREEN);
    // The green on the whole page must equal the green inside the diamond's bounding box, so none
    // leaked beyond it. The next check covers the box's own corners: (52, 52) is in the box but
    // outside the diamond, being 48 + 48 from the centre where the edge is at 50.
    EXPECT_EQ(Count(0, 0, 639, 349, GREEN), Count(51, 51, 149, 149, GREEN));
    EXPECT_EQ(At(52, 52), 0) << "outside the diamond's corner";
    EXPECT_EQ(At(0, 0), BLUE);
    const std::vector<uint8_t> before = Snapshot(0);
    floodfill(100, 50, RED);
    EXPECT_EQ(Snapshot(0), before) << "a seed on the border fills nothing";
}

TEST_F(Graph, ThickLinesAreThreeWideAndDottedLinesFollowThePattern)
{
    struct Case {
        int style, thickness, x1, y1, x2, y2;
        int cx1, cy1, cx2, cy2, lit; // the box to count in, and how many pixels are lit there
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {SOLID_LINE,  NORM_WIDTH,  10, 20, 109, 20, 0,  18, 200, 22, 100, "thin: one pixel"},
        {SOLID_LINE,  THICK_WIDTH, 10, 20, 109, 20, 10, 19, 109, 21, 300, "thick horizontal"},
        {SOLID_LINE,  THICK_WIDTH, 50, 10, 50,  59, 49, 10, 51,  59, 150, "thick vertical"},
        {DOTTED_LINE, NORM_WIDTH, 0, 5, 15, 5, 0, 0, 30, 10, 8, "dotted: half the pixels"},
        {DOTTED_LINE, THICK_WIDTH, 0,  5,  15,  5,  0,  0,  30,  10, 24,  "thick dotted"},
    };
    // clang-format on
    for (const Case &c : cases) {
        cleardevice();
        // The pattern argument matters only for user-defined line styles, so 0 serves here.
        setlinestyle(c.style, 0, c.thickness);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Count(c.cx1, c.cy1, c.cx2, c.cy2, WHITE), c.lit) << c.why;
        // The count over the whole page must match the count in the box, so a thick line may not
        // grow past its end points: 100 long and 3 wide is exactly 300.
        EXPECT_EQ(Count(0, 0, 639, 349, WHITE), c.lit) << c.why << ": nothing elsewhere";
    }
    cleardevice();
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 5, 15, 5);
    // The pattern is two pixels lit and two dark, starting lit at the line's first point. Sixteen
    // pixels therefore light 8, and the thick line in the table lights three times that, 24.
    const uint8_t dotted[16] = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    for (int x = 0; x < 16; x++)
        EXPECT_EQ(At(x, 5) == WHITE, dotted[x] == 1) << "x " << x;
}

TEST_F(Graph, CirclesAndArcsGetTheAspectCorrection)
{
    struct Case {
        int radius, vertical;
    };
    // The given radius is the horizontal one. The vertical radii fit a ratio of 0.775 with the
    // fraction dropped: 10 gives 7.75 and so 7, 100 gives 77.5 and so 77.
    const Case cases[] = {{3, 2}, {4, 3}, {8, 6}, {10, 7}, {100, 77}};
    for (const Case &c : cases) {
        cleardevice();
        circle(200, 150, c.radius);
        EXPECT_EQ(At(200, 150 - c.vertical), WHITE) << "top, radius " << c.radius;
        EXPECT_EQ(At(200, 150 + c.vertical), WHITE) << "bottom, radius " << c.radius;
        // The column above the top pixel must be empty, so the circle is exactly this high and not
        // merely passing through that point.
        EXPECT_EQ(Count(200, 0, 200, 150 - c.vertical - 1, WHITE), 0) << "radius " << c.radius;
        EXPECT_EQ(At(200 - c.radius, 150), WHITE) << "left, radius " << c.radius;
        EXPECT_EQ(At(200 + c.radius, 150), WHITE) << "right, radius " << c.radius;
        EXPECT_EQ(Count(0, 150, 200 - c.radius - 1, 150, WHITE), 0) << "radius " << c.radius;
    }
    cleardevice();
    // Vertical radius 10 puts the top at 100 - 10 = 90; with the circle's correction it would be
    // at 93.
    ellipse(300, 100, 0, 360, 8, 10);
    EXPECT_EQ(At(300, 90), WHITE) << "an ellipse keeps its own radii";
    EXPECT_EQ(At(308, 100), WHITE);
}

TEST_F(Graph, ArcsRunCounterClockwiseFromStartToEnd)
{
    struct Case {
        int start, end;
        bool right_up, left_up, left_down, right_down; // which quadrants get pixels
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {0,   90,  true,  false, false, false, "0 is right, 90 is up"},
        {90,  180, false, true,  false, false, "second quadrant"},
        {315, 45,  true,  false, false, true,  "across zero"},
        {270, 90,  true,  false, false, true,  "the right half"},
        {0,   180, true,  true,  false, false, "the upper half"},
    };
    // clang-format on
    for (const Case &c : cases) {
        cleardevice();
        // A start greater than the end runs through 0: 315 to 45 covers the last eighth of the
        // turn and the first.
        arc(200, 150, c.start, c.end, 40);
        // The four boxes leave out the axes and one pixel on either side, x 199 to 201 and y 149
        // to 151, because an arc ending on an axis may light pixels there that belong to neither
        // quadrant.
        EXPECT_EQ(Count(202, 100, 260, 148, WHITE) > 0, c.right_up) << c.why;
        EXPECT_EQ(Count(140, 100, 198, 148, WHITE) > 0, c.left_up) << c.why;
        EXPECT_EQ(Count(140, 152, 198, 200, WHITE) > 0, c.left_down) << c.why;
        EXPECT_EQ(Count(202, 152, 260, 200, WHITE) > 0, c.right_down) << c.why;
    }
}

TEST_F(Graph, ImagesRoundTrip)
{
    // Both corners belong to the image: x 10 to 50 is 41 columns and y 10 to 39 is 30 rows, 1230
    // bytes after the 4 of the header.
    EXPECT_EQ(imagesize(10, 10, 50, 39), 4u + 41 * 30);
    EXPECT_EQ(imagesize(0, 0, 9, 4), 4u + 50);
    Scribble();
    std::vector<uint8_t> image(imagesize(10, 10, 50, 39));
    getimage(10, 10, 50, 39, image.data());
    uint16_t w1, h1;
    memcpy(&w1, &image[0], 2);
    memcpy(&h1, &image[2], 2);
    EXPECT_EQ(w1, 40);
    EXPECT_EQ(h1, 29);
    // Row 1, column 2 of the image is page pixel (10 + 2, 10 + 1).
    EXPECT_EQ(image[4 + 1 * 41 + 2], At(12, 11)) << "row by row";

    // The pointer's protocol: save, draw over, put back in copy mode.
    const std::vector<uint8_t> before = Snapshot(0);
    setfillstyle(SOLID_FILL, WHITE);
    // Covers the whole saved block, so each pixel checked below must have come from the image.
    bar(0, 0, 100, 100);
    putimage(10, 10, image.data(), COPY_PUT);
    for (int y = 10; y <= 39; y++)
        for (int x = 10; x <= 50; x++)
            ASSERT_EQ(At(x, y), before[y * 640 + x]) << x << "," << y;

    // A copy elsewhere is the same block, and a put past the edge keeps what fits.
    putimage(300, 200, image.data(), COPY_PUT);
    std::vector<uint8_t> again(image.size());
    getimage(300, 200, 340, 229, again.data());
    EXPECT_EQ(again, image);
    putimage(620, 340, image.data(), COPY_PUT);
    // From (620, 340) only 20 columns and 10 rows fit, so the page's last pixel shows column 19 of
    // row 9. A put that clips must still step through the image by its full 41 columns.
    EXPECT_EQ(At(639, 349), image[4 + 9 * 41 + 19]);
}

TEST(GraphSetUp, RegistrationRefusesWhatIsNotThere)
{
    // A refusal returns a negative number and leaves its reason for graphresult; a font accepted
    // returns its own font number, as checked below.
    EXPECT_LT(registerbgifont(nullptr), 0);
    EXPECT_EQ(graphresult(), grInvalidFont);
    EXPECT_EQ(graphresult(), grOk) << "reading the result resets it";
    EXPECT_LT(registerbgidriver(nullptr), 0);
    EXPECT_EQ(graphresult(), grInvalidDriver);
    EXPECT_EQ(registerbgifont(&SmallFont), SMALL_FONT);
    EXPECT_EQ(registerbgifont(&TriplexFont), TRIPLEX_FONT);
    EXPECT_GE(registerbgidriver(&EgaVgaDriver), 0);
    for (int code : {grOk, grNotDetected, grInvalidFont, grFileNotFound, grInvalidMode})
        EXPECT_GT(strlen(grapherrormsg(code)), 0u) << code;
}

TEST(GraphSetUp, TheModeGoesOnAndOff)
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grInvalidMode) << "only the 640x350 mode is there";
    EXPECT_LT(driver, 0);

    // The failed call overwrote driver with a negative number, so both variables are set again
    // before the next try.
    driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_TRUE(GraphActive());
    uint64_t version = GraphShownVersion();
    closegraph();
    EXPECT_FALSE(GraphActive());
    EXPECT_EQ(GraphShownVersion(), version + 1) << "the text screen shows again";

    // With DETECT initgraph picks the driver and mode and writes its choice back through the
    // pointers. This also leaves graphics on for tests that run later in the same process.
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAMED);
    EXPECT_TRUE(GraphActive());
}

TEST(GraphDeathTest, DrawingWithoutAGraphicsModeEndsTheProgram)
{
    // The statement runs in a child process, so closegraph there does not end the mode for this
    // one. The message is matched against standard error alone, which is why descriptor 1 is made
    // a copy of 2 before drawing.
    EXPECT_EXIT(
        {
            closegraph();
            dup2(2, 1); // the console line goes to standard output
            putpixel(0, 0, WHITE);
        },
        ::testing::ExitedWithCode(1), "BGI Error: Graphics not initialized \\(use InitGraph\\)");
}

} // namespace
