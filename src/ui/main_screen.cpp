// main_screen.cpp: the fixed frame of the main screen (menu bar, palette strip,
// rails, scroll buttons) and the wipes that later redraws start from.
#include "ui/main_screen.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/palette.h"

// ---- wipes ----------------------------------------------------------------------------
void WipeRect(int x1, int y1, int x2, int y2)
{
    setviewport(x1, y1, x2, y2, 1);
    clearviewport();
    setviewport(0, 0, 639, 349, 1);
}

void ClearToolBox()
{
    ToolSelected = false;
    WipeRect(1, 305, 39, 348);
}

void ClearDrawingArea()
{
    WipeRect(80, 30, 628, 319);
}

void ClearRailStrip(bool top)
{
    if (!top) {
        WipeRect(80, 318, 628, 339);
        return;
    }
    // Dotted stubs where the phase rail was: the circuit goes on above the view.
    setcolor(WHITE);
    WipeRect(80, 15, 628, 29);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    for (int i = 1; i <= 8; i++)
        line(70 * i + 40, 12, 70 * i + 40, 29);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

// ---- the frame ------------------------------------------------------------------------
static void RailLetters()
{
    setcolor(LIGHTRED);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(86, 17, "R");
    outtextxy(86, 325, "N");
}

static void RailLines()
{
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(80, 28, 628, 28);   // phase
    line(80, 319, 628, 319); // neutral
}

void DrawRails()
{
    setcolor(WHITE);
    RailLines();
    RailLetters();
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(WHITE);
}

// A triangle drawn as its three sides and flooded light cyan from a point inside.
static void ArrowButton(const int (&sides)[3][4], int seedx, int seedy)
{
    for (const auto &s : sides)
        line(s[0], s[1], s[2], s[3]);
    floodfill(seedx, seedy, LIGHTCYAN);
}

void DrawMainScreen()
{
    cleardevice(); // the title page
    setvisualpage(1);
    setactivepage(1);
    cleardevice();

    setcolor(LIGHTCYAN);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(0, 10, 639, 10);
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(1, 1, LIGHTCYAN); // the menu bar

    line(79, 10, 79, 349);
    line(0, 10, 0, 349);
    line(40, 10, 40, 350);
    line(0, 349, 639, 349);
    line(79, 340, 629, 340);
    line(639, 349, 639, 10);
    line(629, 349, 629, 10);

    setfillstyle(SOLID_FILL, LIGHTCYAN);
    ArrowButton({{629, 19, 639, 19}, {630, 19, 634, 10}, {634, 10, 638, 19}}, 634, 15); // up
    ArrowButton({{629, 340, 639, 340}, {634, 349, 630, 340}, {634, 349, 638, 340}}, 634,
                344);                                                                   // down
    ArrowButton({{88, 340, 88, 349}, {79, 344, 88, 348}, {79, 344, 88, 340}}, 84, 344); // left
    ArrowButton({{620, 340, 620, 349}, {629, 344, 620, 340}, {629, 344, 620, 348}}, 624,
                344); // right

    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(90, 341, 96, 348);
    bar(630, 21, 638, 26);

    for (int i = 1; i <= 7; i++)
        line(0, 42 * i + 10, 79, 42 * i + 10); // palette rows

    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(55, 308, "M");
    outtextxy(55, 318, "O");
    outtextxy(55, 328, "R");
    outtextxy(55, 338, "E");

    RailLines();
    RailLetters();

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLACK);
    outtextxy(3, 1, "About");
    outtextxy(60, 1, "File");
    outtextxy(110, 1, "Edit");
    outtextxy(170, 1, "Simulation");
    outtextxy(280, 1, "Miscellaneous");
    outtextxy(600, 1, "Help");
    setcolor(WHITE);
}
