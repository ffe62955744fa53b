// artwork.cpp: every image the program puts on the screen, drawn once at start-up
// on the hidden page and captured into heap blocks kept for the whole run.
#include "ui/artwork.h"
#include "circuit/circuit.h"
#include "platform/dos.h"
#include "platform/graph.h"

// ---- images ---------------------------------------------------------------------------
void *ElementImage[32];
void *LiveImage[32];
void *PointerImage;
void *CellFrameImage;
void *EraseBlock;
void *WiringToolImage;
void *NodeImage;
void *LiveNodeImage;
void *RedCrossImage;
void *GreenCrossImage;
void *GreenCrossSpare;
void *BlankCellImage;
void *HighlightImage59, *HighlightImage90, *HighlightImage131;

const ImageShape ElementImageShape[32] = {
    {14, 30, 3},  {20, 30, 3},  {23, 30, 3},  {16, 30, 3},  {0, 0, 0},    {0, 0, 0},
    {24, 30, 3},  {23, 30, 19}, {7, 30, 3},   {16, 30, 3},  {18, 30, 3},  {14, 30, 3},
    {0, 0, 0},    {0, 0, 0},    {18, 30, 3},  {16, 30, 10}, {26, 30, 12}, {26, 30, 12},
    {34, 30, 13}, {26, 30, 12}, {26, 30, 12}, {31, 30, 13}, {26, 30, 12}, {28, 30, 13},
    {30, 30, 13}, {30, 30, 13}, {30, 30, 13}, {17, 31, 8},  {25, 30, 6},  {13, 30, 0},
    {13, 30, 0},  {30, 30, 12},
};

// Images whose green twin the artwork table asks for; the open contacts have none,
// since an energised open contact is shown by the twin of its closed form.
static bool HasLiveTwin(int n)
{
    // This relies on the order of the image numbers: everything from ContactNC up gets a twin
    // except the two named here. BuildArtwork skips numbers without an image before it asks, so
    // the answer matters only for numbers that have one.
    return n >= ContactNC && n != IntervalContactNC && n != PulseContactNC;
}

// ---- drawing relative to the image's top-left corner ---------------------------------------
// Every image is drawn at one spot of the scratch page, far enough from the page's
// edges that the leads and the arrow's points drawn past an image's edges stay on it.
enum { OX = 16, OY = 16 };

// The helpers from here to Fill take coordinates relative to the image corner and add OX and OY.
// Small negative values are allowed: the pointer's Line(9, 4, 8, -2) runs from (25, 20) to (24,
// 14) on the page.
static void Line(int x1, int y1, int x2, int y2)
{
    line(OX + x1, OY + y1, OX + x2, OY + y2);
}

static void ThickLine(int x1, int y1, int x2, int y2)
{
    // The normal width has to come back at once, since callers go on with thin shapes, as
    // PushButtonNO does with its plunger.
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    Line(x1, y1, x2, y2);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

static void Rect(int x1, int y1, int x2, int y2)
{
    rectangle(OX + x1, OY + y1, OX + x2, OY + y2);
}

static void Poly(int n, const int *xy, bool filled)
{
    // Room for 20 points, two ints each; the longest caller, the interval timer's pulse line,
    // passes 10. There is no check, so a longer shape needs a larger array.
    int pts[40];
    for (int i = 0; i < n; i++) {
        pts[2 * i] = OX + xy[2 * i];
        pts[2 * i + 1] = OY + xy[2 * i + 1];
    }
    if (filled)
        fillpoly(n, pts);
    else
        drawpoly(n, pts);
}

static void Triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool filled)
{
    const int xy[] = {x1, y1, x2, y2, x3, y3, x1, y1};
    Poly(filled ? 3 : 4, xy, filled); // an outline closes itself with the fourth point
}

// Flood from inside a closed outline; a seed already on the outline has nothing to fill.
static void Fill(int x, int y, int color)
{
    // floodfill stops only at pixels of the given colour, so the outline must be closed and drawn
    // in that same colour; through a gap the fill would run out over the page.
    if (getpixel(OX + x, OY + y) != (unsigned)color)
        floodfill(OX + x, OY + y, color);
}

static void FilledCircle(int x, int y, int r, int color)
{
    circle(OX + x, OY + y, r);
    Fill(x, y, color);
}

// ---- the element forms ------------------------------------------------------------------------
static void Terminals(int t)
{
    // t is the column of the leads and equals the conductor value in ElementImageShape: 3 for most
    // contacts, 19 and 10 for the push-buttons. Moving one means changing the other.
    circle(OX + t, OY + 8, 3);
    circle(OX + t, OY + 21, 3);
    Line(t, 0, t, 5);
    Line(t, 24, t, 29);
}

static void OpenBlade(int t)
{
    Line(t + 3, 21, t + 10, 8);
}
static void ClosedBar(int t)
{
    // Rows 11 and 18 lie three rows inside the terminal centres at 8 and 21, so the bar bridges
    // the two circles that Terminals draws.
    Line(t, 11, t, 18);
}

// The delay contacts, images 1, 2, 9 and 10, differ only in the side of their arc.
static void DelayContact(bool closed)
{
    Terminals(3);
    if (closed) {
        ClosedBar(3);
        Line(4, 13, 14, 13);
        Line(4, 16, 14, 16);
    } else {
        OpenBlade(3);
        // The two lines start on the slanted blade, which runs from (6, 21) to (13, 8): it passes
        // column 10 at row 14 and column 8 at row 17. If OpenBlade changes, these starts must
        // follow.
        Line(10, 14, 18, 14);
        Line(8, 17, 18, 17);
    }
}

// The push-button's plunger, common to images 7 and 15.
static void Plunger(int reach)
{
    // reach is the column where the two rods stop, chosen by the caller to meet its thick contact
    // bar.
    Line(0, 13, reach, 13);
    Line(0, 16, reach, 16);
    Line(0, 11, 0, 18);
    Triangle(6, 11, 6, 18, 3, 14, true);
}

static void CoilBox(int right, int lead)
{
    // right is the box's last column, so a box drawn with 25 needs an image 26 wide; lead is the
    // conductor column.
    Rect(0, 10, right, 20);
    Line(lead, 0, lead, 10);
    Line(lead, 20, lead, 29);
}

static void TimerBox(int right)
{
    Rect(0, 8, right, 22);
    Line(13, 0, 13, 8);
    Line(13, 22, 13, 29);
}

// The interval and pulse timers differ only in their pulse line.
static void CrossedTimerBox()
{
    TimerBox(29);
    // Column 19 divides the box: the crossed part lies to its right, and the columns to its left
    // stay free for the caller's pulse line.
    Line(19, 8, 19, 22);
    Line(19, 8, 29, 22);
    Line(19, 22, 29, 8);
}

// The bell and the siren share a mouth.
static void Mouth()
{
    Line(0, 0, 0, 9);
    Line(0, 21, 0, 29);
    Line(0, 9, 4, 9);
    Line(0, 21, 4, 21);
    Line(4, 3, 4, 27);
}

static void DrawElementForm(int n)
{
    switch (n) {
    case ContactNO:
        Terminals(3);
        OpenBlade(3);
        break;
    case ContactNC:
        Terminals(3);
        ClosedBar(3);
        break;
    case LimitSwitchNO:
        Terminals(3);
        OpenBlade(3);
        Triangle(8, 21, 15, 21, 15, 10, true);
        break;
    case LimitSwitchNC:
        Terminals(3);
        ClosedBar(3);
        Triangle(13, 20, 8, 20, 8, 9, true);
        break;
    case ThermalContactNO: {
        Terminals(3);
        OpenBlade(3);
        const int xy[] = {9, 16, 13, 16, 13, 13, 17, 13, 17, 16, 23, 16};
        Poly(6, xy, false);
        Line(23, 16, 21, 14);
        Line(23, 16, 21, 18);
        break;
    }
    case ThermalContactNC: {
        Terminals(3);
        ClosedBar(3);
        const int xy[] = {3, 15, 7, 15, 7, 12, 11, 12, 11, 15, 17, 15};
        Poly(6, xy, false);
        Line(17, 15, 15, 17);
        Line(17, 15, 15, 13);
        break;
    }
    case OnDelayContactNO:
        DelayContact(false);
        // Angles run counter-clockwise from three o'clock, so 315 to 45 is the right-hand side of
        // the circle. Centre 9 plus radius 10 reaches column 19, the last one of a 20-wide image.
        arc(OX + 9, OY + 15, 315, 45, 10);
        break;
    case OnDelayContactNC:
        DelayContact(true);
        arc(OX + 7, OY + 14, 315, 51, 8);
        break;
    case OffDelayContactNO:
        DelayContact(false);
        // The centre lies outside the image on purpose: 135 to 225 is the left-hand side, whose
        // nearest point is column 29 - 10 = 19.
        arc(OX + 29, OY + 15, 135, 225, 10);
        break;
    case OffDelayContactNC:
        DelayContact(true);
        arc(OX + 23, OY + 14, 130, 230, 8);
        break;
    case PushButtonNO:
        Terminals(19);
        ThickLine(11, 8, 11, 21);
        Plunger(11);
        break;
    case PushButtonNC:
        Terminals(10);
        Plunger(13);
        // The thick line is three pixels wide, columns 14 to 16, so it adjoins the rods ending at
        // 13; column 16 falls outside the 16-wide image and is cut off.
        ThickLine(15, 8, 15, 22);
        break;
    case Coil:
        CoilBox(25, 12);
        Line(5, 20, 20, 10);
        break;
    case CoilTwoStrokes:
        CoilBox(25, 12);
        Line(6, 20, 9, 10);
        Line(18, 20, 15, 10);
        break;
    case CoilLinked:
        CoilBox(21, 13);
        Line(21, 15, 23, 15);
        Line(26, 15, 27, 15);
        Triangle(29, 12, 33, 12, 31, 18, false);
        break;
    case CoilPulseMark: {
        CoilBox(25, 12);
        const int xy[] = {4, 18, 8, 18, 8, 12, 12, 12, 12, 18, 16, 18, 16, 12, 20, 12};
        Poly(8, xy, false);
        break;
    }
    case CoilUnderVoltage:
        CoilBox(25, 12);
        // BeginDrawing does not set the text style, so it is set here. Two 8x8 characters from (5,
        // 12) fill columns 5 to 20 and rows 12 to 19, inside the box.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(OX + 5, OY + 12, "u<");
        break;
    case CoilLinkedHourglass:
        CoilBox(21, 13);
        Line(7, 20, 13, 10);
        Line(21, 15, 23, 15);
        Line(25, 15, 27, 15);
        Triangle(26, 10, 30, 10, 27, 15, false);
        Triangle(27, 15, 26, 20, 30, 20, false);
        break;
    case CoilDoubleStroke:
        CoilBox(25, 12);
        Line(9, 10, 2, 20);
        Line(15, 10, 9, 20);
        break;
    case OnDelayTimer:
        TimerBox(27);
        Line(15, 8, 15, 22);
        Line(15, 8, 27, 22);
        Line(15, 22, 27, 8);
        break;
    case OffDelayTimer:
        TimerBox(29);
        Line(19, 8, 19, 22);
        // bar draws no outline, so it covers just the inside of the part framed by columns 19 and
        // 29 and rows 8 and 22.
        bar(OX + 20, OY + 9, OX + 28, OY + 21);
        break;
    case IntervalTimer: {
        CrossedTimerBox();
        const int xy[] = {3,  19, 5,  19, 5,  11, 8,  11, 8,  19,
                          10, 19, 10, 11, 13, 11, 13, 19, 15, 19};
        Poly(10, xy, false);
        break;
    }
    case PulseTimer: {
        CrossedTimerBox();
        const int xy[] = {3, 19, 5, 19, 5, 11, 10, 11, 10, 19, 12, 19, 12, 11, 14, 11};
        Poly(8, xy, false);
        break;
    }
    case Lamp:
        // Radii 8 and 10 round (8, 15) give columns 0 to 16 and rows 5 to 25, where the leads
        // join. The lower lead ends at row 30, which makes this image 31 high.
        ellipse(OX + 8, OY + 15, 0, 360, 8, 10);
        Line(8, 0, 8, 5);
        Line(8, 25, 8, 30);
        Line(2, 8, 14, 22);
        Line(14, 8, 2, 22);
        break;
    case Horn:
        Rect(0, 8, 12, 24);
        Line(6, 0, 6, 8);
        Line(6, 24, 6, 29);
        Line(12, 14, 20, 7);
        Line(12, 18, 24, 25);
        Line(20, 7, 24, 25);
        break;
    case Bell:
        Mouth();
        // The right half of an ellipse with radii 8 and 12 runs from row 3 to row 27, the ends of
        // the upright that Mouth draws at column 4.
        ellipse(OX + 4, OY + 15, 270, 90, 8, 12);
        break;
    case Siren:
        Mouth();
        Line(4, 27, 12, 15);
        Line(12, 15, 4, 3);
        break;
    case LampOnBox:
        CoilBox(29, 12);
        ellipse(OX + 20, OY + 10, 0, 180, 7, 10);
        Line(15, 10, 23, 1);
        Line(24, 10, 14, 1);
        break;
    }
}

// ---- capture --------------------------------------------------------------------------------
void *TakeImageBlock(int width, int height)
{
    // The size is measured from (0, 0) because it depends on width and height, not on where the
    // image is later captured.
    void *block = DosGetMem(imagesize(0, 0, width - 1, height - 1));
    if (block == nullptr)
        DosHalt(1);
    return block;
}

// Clears the scratch page and selects the colour for the next drawing.
static void BeginDrawing(int color)
{
    // All images share one spot on the page, so whatever the last one left must be cleared first.
    // Pen and fill get the same colour, which filled polygons and floods rely on.
    cleardevice();
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

static void *Capture(int width, int height)
{
    void *block = TakeImageBlock(width, height);
    // Only this rectangle is kept; strokes that run past the image's edges are cut off here.
    getimage(OX, OY, OX + width - 1, OY + height - 1, block);
    return block;
}

static void *MakeElementImage(int n, int color)
{
    BeginDrawing(color);
    DrawElementForm(n);
    return Capture(ElementImageShape[n].width, ElementImageShape[n].height);
}

static void *MakeBlock(int width, int height, int color)
{
    BeginDrawing(color);
    // Black needs no drawing, since BeginDrawing has just cleared the page.
    if (color != BLACK)
        bar(OX, OY, OX + width - 1, OY + height - 1);
    return Capture(width, height);
}

static void *MakeCross(int color)
{
    BeginDrawing(color);
    ThickLine(0, 0, 6, 6);
    ThickLine(6, 0, 0, 6);
    return Capture(7, 7);
}

static void *MakeDot(int radius, int x, int y, int width, int height, int color)
{
    BeginDrawing(color);
    FilledCircle(x, y, radius, color);
    return Capture(width, height);
}

static void MakePointer()
{
    // The four lines close an outline that reaches up to row -2, and the thick tail runs down to
    // row 7; the capture keeps rows 0 to 4. ShowMessage saves the same 10x5 area under the arrow,
    // so a new size here must be matched there.
    BeginDrawing(WHITE);
    Line(5, 2, 9, 4);
    Line(5, 2, 0, 0);
    Line(9, 4, 8, -2);
    Line(0, 0, 8, -2);
    Fill(6, 1, WHITE);
    ThickLine(0, 7, 5, 2);
    PointerImage = Capture(10, 5);
}

void BuildArtwork()
{
    // Plain overwriting matters because many shapes cross their own lines; in XOR mode the
    // crossings would be erased.
    setwritemode(COPY_PUT);
    setviewport(0, 0, 639, 349, 1);
    for (int n = 0; n < 32; n++) {
        // Width 0 marks a number without an image. Its pointers stay null, and no block of an
        // impossible size is asked for.
        if (ElementImageShape[n].width == 0)
            continue;
        ElementImage[n] = MakeElementImage(n, WHITE);
        if (HasLiveTwin(n))
            LiveImage[n] = MakeElementImage(n, GREEN);
    }
    MakePointer();

    BeginDrawing(WHITE);
    Rect(1, 0, 39, 28);
    CellFrameImage = Capture(41, 29);

    // The text fields erase with this block at a pitch of 8 pixels, so its ninth column reaches
    // into the next cell: a cell must be erased before its right-hand neighbour is drawn. The
    // colour matches the fill of DrawPanel.
    EraseBlock = MakeBlock(9, 11, LIGHTGRAY);
    WiringToolImage = MakeDot(4, 5, 5, 11, 10, WHITE);
    // Radius 3 round column 2 spans columns -1 to 5, so the 5-wide capture trims the dot on both
    // sides.
    NodeImage = MakeDot(3, 2, 2, 5, 5, WHITE);
    LiveNodeImage = MakeDot(3, 2, 2, 5, 5, GREEN);
    RedCrossImage = MakeCross(LIGHTRED);
    GreenCrossImage = MakeCross(LIGHTGREEN);
    // A valid (black) image until the wiring mode saves the screen into it.
    GreenCrossSpare = MakeBlock(7, 7, BLACK);
    BlankCellImage = MakeBlock(36, 36, BLACK);
    HighlightImage59 = MakeBlock(59, 11, GREEN);
    HighlightImage90 = MakeBlock(90, 11, GREEN);
    HighlightImage131 = MakeBlock(131, 11, GREEN);

    // Leaves the page blank and the pen white, but the fill style stays as the last MakeBlock set
    // it, solid green; code that fills afterwards must choose its own.
    cleardevice();
    setcolor(WHITE);
}
