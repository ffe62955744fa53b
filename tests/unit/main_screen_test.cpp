// main_screen_test.cpp: the wipes that later redraws start from leave the frame
// around them as it was, and the rails come back where the frame has them.
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include "ui/palette.h"
#include <gtest/gtest.h>

#include "test_screen.h"

namespace
{

// Both corners belong to the box, so a count over x from 80 to 628 on one row can reach 549.
// Corners given in the wrong order count nothing.
int Count(int x1, int y1, int x2, int y2, int color)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += getpixel(x, y) == unsigned(color);
    return n;
}

class MainScreen : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TestScreenOn();
        // As start-up leaves them, whatever an earlier test drew with.
        setwritemode(COPY_PUT);
        // getpixel and the drawing calls take coordinates relative to the viewport, so the full
        // screen has to be set before anything is drawn or counted.
        setviewport(0, 0, 639, 349, 1);
        DrawMainScreen();
    }
};

TEST_F(MainScreen, TopRailStripShowsDottedStubsInPlaceOfTheRail)
{
    ClearRailStrip(true);
    EXPECT_EQ(Count(80, 15, 628, 29, LIGHTRED), 0) << "the R is wiped";
    int stubs = 0;
    for (int x = 110; x <= 600; x += 70) {
        // The column from y = 12 to y = 29 has 18 pixels. A solid line would light all 18, so
        // fewer than 18 means gaps, and more than 4 means a stub is really there.
        int lit = Count(x, 12, x, 29, WHITE);
        stubs += lit;
        EXPECT_GT(lit, 4) << "a stub at x = " << x;
        EXPECT_LT(lit, 18) << "the stub at x = " << x << " is dotted";
    }
    // The stubs were counted in columns one pixel wide, so a leftover piece of rail or a thicker
    // stub makes this total larger than their sum.
    EXPECT_EQ(Count(80, 12, 628, 29, WHITE), stubs) << "nothing white but the stubs";
    EXPECT_EQ(getpixel(320, 10), unsigned(LIGHTCYAN)) << "the bar rule stays";
    EXPECT_EQ(getpixel(629, 20), unsigned(LIGHTCYAN)) << "the scroll column stays";
}

TEST_F(MainScreen, BottomRailStripIsWipedAboveTheScrollRow)
{
    ClearRailStrip(false);
    EXPECT_EQ(Count(80, 318, 628, 339, WHITE), 0);
    EXPECT_EQ(Count(80, 318, 628, 339, LIGHTRED), 0) << "the N is wiped";
    EXPECT_EQ(Count(80, 340, 628, 340, LIGHTCYAN), 549) << "the scroll row's rule stays";
}

TEST_F(MainScreen, RefreshingTheAreaBringsBothRailsBack)
{
    ClearDrawingArea();
    EXPECT_EQ(Count(80, 30, 628, 319, WHITE), 0);
    EXPECT_EQ(Count(80, 27, 628, 29, WHITE), 549 * 3) << "the phase rail lies above the wipe";
    // The neutral rail fills rows 318 to 320. The wipe ends at 319, so it takes two of the three
    // rows and leaves this one until DrawRails puts the others back.
    EXPECT_EQ(Count(80, 320, 628, 320, WHITE), 549) << "the neutral rail's lowest row too";
    DrawRails();
    EXPECT_EQ(Count(80, 27, 628, 29, WHITE), 549 * 3);
    EXPECT_EQ(Count(80, 318, 628, 320, WHITE), 549 * 3);
    EXPECT_GT(Count(86, 325, 93, 332, LIGHTRED), 4) << "N";
    EXPECT_EQ(getcolor(), WHITE);
}

TEST_F(MainScreen, ClearingTheToolBoxKeepsItsFrame)
{
    setfillstyle(SOLID_FILL, WHITE);
    // The box is filled with white first, so the black counted later must come from the wipe: 39
    // columns by 44 rows, 1716 pixels. bar draws no outline, so the frame is untouched.
    bar(1, 305, 39, 348);
    ToolSelected = true;
    ClearToolBox();
    EXPECT_FALSE(ToolSelected);
    EXPECT_EQ(Count(1, 305, 39, 348, BLACK), 39 * 44);
    EXPECT_EQ(Count(0, 305, 0, 348, LIGHTCYAN), 44);
    EXPECT_EQ(Count(40, 305, 40, 348, LIGHTCYAN), 44);
    EXPECT_EQ(Count(1, 304, 39, 304, LIGHTCYAN), 39) << "the row line above";
    EXPECT_EQ(Count(1, 349, 39, 349, LIGHTCYAN), 39) << "the bottom rule";
}

} // namespace
