// The palette: what each page puts in its cells, and what a click on a cell picks,
// shows in the tool box, beeps at or leaves alone.
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "test_host.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include <gtest/gtest.h>

#include "case_table.h"
#include "test_screen.h"
#include <string>
#include <vector>

namespace
{

// From 255 the first turn lands on page 0, so TurnTo(2) makes three turns. Every page is reached
// by way of page 0, which is what puts the row 6 icons on the screen.
void TurnTo(int page)
{
    PalettePage = 255;
    for (int p = 0; p <= page; p++)
        NextPalettePage();
}

// A left click at (x, y) handed to the palette, as the main loop hands it.
void ClickAt(int x, int y)
{
    // The button is down while the palette looks and is released afterwards. The release does not
    // clear ClickLatch, so a test that clicks again has to clear it itself.
    FeedMouse(x, y, 1);
    PaletteClick();
    FeedMouse(x, y, 0);
}

struct Palette : ::testing::Test {
    void SetUp() override
    {
        TestScreenOn();
        // Made once and kept for the whole run, since the pointer outlives each test's fixture.
        if (NoToolImage == nullptr)
            NoToolImage = TakeImageBlock(41, 37);
        TestHostReset();
        // Page 1 comes last and so stays active: the palette draws there, while the tests build
        // the expected picture on page 0.
        for (int page : {0, 1}) {
            setactivepage(page);
            cleardevice();
        }
        setvisualpage(1);
        MouseRegs reset = {0, 0, 0, 0};
        Int33(&reset);
        // The arrow is parked to the right of the palette and the tool box, where it cannot show
        // up in the comparisons.
        FeedMouse(300, 200, 0);
        // ShowPointer comes after this read, so that MouseX and MouseY already hold the parked
        // position when the arrow is drawn.
        MouseButtons = MouseRead(&MouseX, &MouseY);
        ShowPointer();
        CurrentToolImage = NoToolImage;
        CurrentKind = 0;
        IconOffset = 0;
        ToolSelected = ClickLatch = BlankCellHit = false;
    }
    void TearDown() override { TestHostReset(); }
};

TEST_F(Palette, EachPageShowsExactlyItsIconsAndNothingOfThePageBefore)
{
    struct Icon {
        int image, x, y;
    };
    // clang-format off
    const std::vector<Icon> pages[3] = {
        {{0, 14, 17},  {8, 55, 17},   {3, 14, 59},  {11, 55, 59},  {6, 12, 101}, {14, 55, 101},
         {1, 12, 143}, {9, 55, 143},  {2, 12, 185}, {10, 55, 185}, {7, 4, 227},  {15, 48, 227}},
        {{17, 5, 17},  {18, 43, 17},  {19, 5, 59},  {21, 45, 59},  {22, 5, 101}, {20, 47, 101},
         {23, 5, 143}, {24, 45, 143}, {25, 5, 185}, {26, 45, 185}},
        {{27, 14, 17}, {28, 46, 17},  {29, 14, 59}, {30, 53, 59},  {31, 7, 101}},
    };
    // clang-format on
    PalettePage = 255;
    // Page 0 twice: the cycle comes back to it after page 2.
    for (int page : {0, 1, 2, 0}) {
        NextPalettePage();
        ASSERT_EQ(PalettePage, page);
        setactivepage(0);
        // Only the expected picture is wiped between pages. Page 1 is left as the palette made it,
        // so an icon remaining from the page before shows up as a difference.
        cleardevice();
        for (const Icon &icon : pages[page])
            putimage(icon.x, icon.y, ElementImage[icon.image], COPY_PUT);
        // Row 6, put by the first page 0 and never wiped.
        putimage(8, 269, ElementImage[16], COPY_PUT);
        putimage(55, 280, WiringToolImage, COPY_PUT);
        // Needed before the next turn as well as for the comparison, since the palette draws on
        // the active page.
        setactivepage(1);
        EXPECT_EQ(FirstDifference(0, 10, 79, 303), "") << "page " << page;
    }
}

// The image number is also the kind the click must set. offset stands apart from boxx because the
// two differ for some kinds: the thermal contact is drawn at x = 15 but has offset 17.
struct PickCase {
    int page, x, y;
    int image; // -1 the wiring tool
    int16_t offset;
    int boxx, boxy;
    const char *why;
};

// clang-format off
const PickCase PickCases[] = {
    {0, 20, 30,  0,  17, 17, 311, "contact"},
    {0, 55, 30,  8,  17, 17, 311, "closed contact, right column"},
    {0, 20, 115, 6,  17, 15, 311, "thermal contact: box at 15, offset 17"},
    {0, 20, 240, 7,  1,  7,  311, "push-button: box at 7, offset 1"},
    {0, 55, 240, 15, 10, 10, 311, "push-button closed at rest"},
    {1, 55, 30,  18, 7,  3,  311, "kind 18: box at 3, offset 7"},
    {1, 20, 200, 25, 7,  7,  311, "interval timer"},
    {2, 20, 115, 31, 8,  8,  311, "lamp on a box"},
    {2, 55, 70,  30, 20, 20, 311, "siren"},
    {2, 20, 280, 16, 8,  8,  311, "the coil of row 6 is on every page"},
    {1, 55, 290, -1, 15, 15, 325, "the wiring tool"},
    // The cells' edges: a row is 42 rows of pixels from y = 10, a column 40 wide.
    {0, 20, 11,  0,  17, 17, 311, "y = 11 is the first pixel row that picks"},
    {0, 20, 51,  0,  17, 17, 311, "y = 51 is the last of row 0"},
    {0, 20, 52,  3,  17, 17, 311, "y = 52 begins row 1"},
    {0, 20, 261, 7,  1,  7,  311, "y = 261 is the last of row 5"},
    {0, 20, 262, 16, 8,  8,  311, "y = 262 begins row 6"},
    {0, 55, 303, -1, 15, 15, 325, "y = 303 is the last of row 6"},
    {0, 39, 30,  0,  17, 17, 311, "x = 39 is the left column"},
    {0, 40, 30,  8,  17, 17, 311, "x = 40 begins the right column"},
};
// clang-format on

using PickingATool = WithCases<Palette, PickCase>;

TEST_P(PickingATool, SetsItsKindOffsetAndToolBoxPlace)
{
    const PickCase &c = GetParam();
    TurnTo(c.page);
    // No icon has this kind, so it shows whether a pick wrote one. The wiring tool must leave it
    // at 99.
    CurrentKind = 99;
    ClickAt(c.x, c.y);
    void *image = c.image < 0 ? WiringToolImage : ElementImage[c.image];
    EXPECT_EQ(CurrentToolImage, image) << c.why;
    EXPECT_EQ(CurrentKind, c.image < 0 ? 99 : c.image) << c.why << ": kind";
    EXPECT_EQ(IconOffset, c.offset) << c.why << ": offset";
    EXPECT_TRUE(ToolSelected) << c.why;
    EXPECT_TRUE(ClickLatch) << c.why;
    EXPECT_EQ(TestBeeps, 0) << c.why;
    setactivepage(0);
    // The viewport limits the wipe to the inside of the tool box. The full screen has to come back
    // before putimage, or boxx and boxy would be measured from the box's corner.
    setviewport(1, 305, 39, 348, 1);
    clearviewport();
    setviewport(0, 0, 639, 349, 1);
    putimage(c.boxx, c.boxy, image, COPY_PUT);
    setactivepage(1);
    EXPECT_EQ(FirstDifference(1, 305, 39, 348), "") << c.why << ": tool box";
}

INSTANTIATE_TEST_SUITE_P(Palette, PickingATool, ::testing::ValuesIn(PickCases), NamedByWhy());

// Rows are 42 pixels high from y = 10, so the tool box's row begins at 10 + 7 * 42 = 304. The
// click at y = 10 is the one case that expects neither a beep nor the latch.
struct EmptyCellCase {
    int page, x, y;
    long beeps;
    bool latch;
    const char *why;
};

// clang-format off
const EmptyCellCase EmptyCellCases[] = {
    {1, 20, 240, 1, true,  "page 1, row 5"},
    {1, 55, 240, 1, true,  "page 1, row 5, right"},
    {2, 55, 115, 1, true,  "page 2, (1,2)"},
    {2, 20, 160, 1, true,  "page 2, row 3"},
    {2, 55, 240, 1, true,  "page 2, row 5"},
    {0, 20, 320, 1, true,  "the tool box"},
    {0, 20, 304, 1, true,  "y = 304 begins the tool box's row"},
    {2, 20, 320, 1, true,  "the tool box on another page"},
    {0, 20, 10,  0, false, "y = 10 is above the palette: nothing, not even the latch"},
};
// clang-format on

using EmptyCells = WithCases<Palette, EmptyCellCase>;

TEST_P(EmptyCells, AndTheToolBoxBeepAndChangeNothing)
{
    const EmptyCellCase &c = GetParam();
    TurnTo(0);
    // With a real tool chosen, the checks below can tell a tool that was kept from one that was
    // reset to the fixture's empty state.
    ClickAt(20, 115); // a tool to keep: the thermal contact
    TurnTo(c.page);
    // The pick above set the latch. Left on, it would make the palette ignore the click under
    // test, and no beep would come.
    ClickLatch = false;
    TestBeeps = 0;
    // A copy of the shown page, one byte per pixel, taken after the page turn so that the turn
    // itself does not count as a change.
    std::vector<uint8_t> before(GraphPage(1), GraphPage(1) + 640 * 350);
    ClickAt(c.x, c.y);
    EXPECT_EQ(TestBeeps, c.beeps) << c.why;
    EXPECT_EQ(ClickLatch, c.latch) << c.why;
    EXPECT_FALSE(BlankCellHit) << c.why;
    EXPECT_EQ(PalettePage, c.page) << c.why;
    EXPECT_EQ(CurrentToolImage, ElementImage[6]) << c.why;
    EXPECT_EQ(CurrentKind, 6) << c.why;
    EXPECT_EQ(IconOffset, 17) << c.why;
    // The screen apart from the arrow, which moved to the click.
    int changed = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) {
            // Two blocks of 10 by 5 pixels are left out: the arrow's place at the first click,
            // where it is taken off, and its place at the click under test.
            bool arrow = (x >= 20 && x < 30 && y >= 115 && y < 120) ||
                         (x >= c.x && x < c.x + 10 && y >= c.y && y < c.y + 5);
            changed += !arrow && before[y * 640 + x] != GraphPage(1)[y * 640 + x];
        }
    EXPECT_EQ(changed, 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Palette, EmptyCells, ::testing::ValuesIn(EmptyCellCases), NamedByWhy());

TEST_F(Palette, TheMoreCellTurnsOnceAndTheLatchHoldsOffEveryClick)
{
    TurnTo(0);
    ClickAt(60, 320);
    EXPECT_EQ(PalettePage, 1);
    EXPECT_TRUE(ClickLatch);
    EXPECT_FALSE(ToolSelected) << "a page turn picks nothing";
    // Two different cells are tried under the latch: this one would turn to page 2 and the next
    // would pick a tool.
    ClickAt(60, 320);
    ClickAt(20, 30);
    EXPECT_EQ(PalettePage, 1) << "still latched";
    EXPECT_EQ(CurrentToolImage, NoToolImage);
    ClickLatch = false; // as the main loop clears it when the buttons are up
    // This turn goes from page 1 to page 2, and the one after it, with the latch cleared again,
    // goes back to 0.
    ClickAt(60, 320);
    ClickLatch = false;
    ClickAt(60, 320);
    EXPECT_EQ(PalettePage, 0) << "three turns come back to page 0";
}

} // namespace
