// test_screen.cpp: graphics on for tests that draw, in the state the program has
// after start-up, whatever earlier tests left.
#include "test_screen.h"

#include <gtest/gtest.h>

#include "circuit/circuit.h"
#include "editor/neutral_shift.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/run.h"
#include "test_host.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// Brings graphics to a known state, compares two pages pixel by pixel, and drives the
// neutral-shift dialog with fed input. The mode, the artwork and the pointer's block are made only
// when absent, while drawing settings are applied on each call. TestCircuitAtRest builds on this
// before resetting the host, circuit, view and mouse.
void TestScreenOn()
{
    if (!GraphActive()) {
        registerbgidriver(&EgaVgaDriver);
        int driver = VGA, mode = VGAMED;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    setactivepage(1);
    setvisualpage(1);
    if (ElementImage[0] == nullptr)
        BuildArtwork(); // once: the images are never released
    setviewport(0, 0, 639, 349, 1);
    setwritemode(COPY_PUT);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    if (PointerBackground == nullptr)
        PointerBackground = TakeImageBlock(10, 7);
    while (ConKeyPressed()) // keys an earlier test left must not reach this one
        ConReadKey();
}

void TestCircuitAtRest()
{
    TestScreenOn();
    TestHostReset();
    ClearCircuit();
    NeutralRow = 7;
    ViewColumnPage = ViewRowPage = 0;
    SimRequested = false;
    ClickLatch = false;
    CircuitSaved = 1;
    cleardevice();
    // The fed position is read back into MouseX and MouseY before ShowPointer, which follows
    // cleardevice so the arrow is not wiped.
    FeedMouse(630, 345, 0);
    MouseButtons = MouseRead(&MouseX, &MouseY);
    ShowPointer();
}

int PagePixel(int page, int x, int y)
{
    // One element per pixel in rows of 640: x 3, y 2 is index 1283.
    return GraphPage(page)[y * 640 + x];
}

std::string FirstDifference(int x1, int y1, int x2, int y2)
{
    // Both corners are included. Page 0 is the expected picture and page 1 the one under test.
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (PagePixel(0, x, y) != PagePixel(1, x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                       std::to_string(PagePixel(1, x, y)) + ", not " +
                       std::to_string(PagePixel(0, x, y));
    return "";
}

void RunShift(const std::string &keys)
{
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (char k : keys)
        FeedKey(uint8_t(k));
    long polls = 0;
    TestOnPoll = [&polls] {
        // Equality makes the click happen once, at poll 2000, after the queued keys have had 1999
        // polls.
        if (++polls == 2000)
            FeedMouse(350, 180, 1);
    };
    ShiftNeutral();
    // The hook refers to the local polls, so it must be dropped before this function returns.
    TestOnPoll = nullptr;
    FeedMouse(630, 345, 0);
}
