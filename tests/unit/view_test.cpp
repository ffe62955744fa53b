// view_test.cpp: the circuit view: icons by kind and state, where the full redraw
// puts wires and nodes across page edges, the scroll limits, and the neutral-rail
// shift driven through its dialog's keys.
#include "case_table.h"
#include "circuit/circuit.h"
#include "editor/neutral_shift.h"
#include "editor/view.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/run.h"
#include "test_host.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include <gtest/gtest.h>

#include "test_screen.h"
#include <string>

namespace
{

// Draws small circuits and reads the pixels of graphics page 1 to fix where icons, wires, nodes
// and rails appear, and also checks the scroll limits and the neutral shift. Most tests build a
// circuit with StoreElement and AddConnection, choose a pair of view pages, paint, and compare
// with Pixel or Count. The circuit and the view pages are shared globals, so SetUp puts them at
// rest and TearDown clears the circuit, the run request and the poll hook. Drawing needs at least
// one element in the circuit; nodes alone leave the screen black.
class View : public ::testing::Test
{
  protected:
    void SetUp() override { TestCircuitAtRest(); }
    void TearDown() override
    {
        ClearCircuit();
        SimRequested = false;
        TestOnPoll = nullptr;
    }
    // One byte holds one pixel and a row is 640 bytes. Nothing checks the range, so x must stay
    // below 640 and y below 350.
    static int Pixel(int x, int y) { return GraphPage(1)[y * 640 + x]; }
    // Both corners belong to the area: from y = 30 to 173 in one column is 144 pixels.
    static int Count(int x1, int y1, int x2, int y2, int colour)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                n += Pixel(x, y) == colour;
        return n;
    }
    static void Redraw(int column_page, int row_page, bool live = false)
    {
        ViewColumnPage = column_page;
        ViewRowPage = row_page;
        HidePointer();
        // Wiped first, since white pixels left from an earlier drawing would be counted with the
        // new ones.
        cleardevice();
        ShowPointer();
        RedrawCircuit(live);
    }
};

TEST_F(View, IconsByKindPutTheConductorOnTheStubLine)
{
    struct Case {
        // The numbers in normal and active are picture indexes; -1 means that the kind has no live
        // picture and shows its normal one.
        int kind, normal, active;
    };
    // Contacts closed at rest lend their green form to the open ones; kind 7 has none.
    // clang-format off
    const Case cases[] = {
        {0,  0,  8},
        {4,  0,  8},
        {5,  0,  8},
        {8,  8,  8},
        {12, 8,  8},
        {13, 8,  8},
        {1,  1,  9},
        {9,  9,  9},
        {2,  2,  10},
        {10, 10, 10},
        {3,  3,  11},
        {11, 11, 11},
        {6,  6,  14},
        {14, 14, 14},
        {7,  7,  -1},
        {15, 15, 15},
        {16, 16, 16},
        {17, 17, 17},
        {18, 18, 18},
        {19, 19, 19},
        {20, 20, 20},
        {21, 21, 21},
        {22, 22, 22},
        {23, 23, 23},
        {24, 24, 24},
        {25, 25, 25},
        {26, 26, 26},
        {27, 27, 27},
        {28, 28, 28},
        {29, 29, 29},
        {30, 30, 30},
        {31, 31, 31},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Offset and conductor row add up to 20 for each kind, which keeps the conductor at one
        // height. The live icon uses the offset of the normal picture too, even when its own
        // picture belongs to another kind: kind 4 rests with picture 0 and is live with picture 8.
        int offset = 20 - ElementImageShape[c.normal].conductor;
        Icon normal = NormalIcon(c.kind);
        EXPECT_EQ(normal.image, ElementImage[c.normal]) << "normal icon of kind " << c.kind;
        EXPECT_EQ(normal.offset, offset) << "kind " << c.kind;
        Icon live = ActiveIcon(c.kind);
        void *active = c.active < 0 ? ElementImage[c.normal] : LiveImage[c.active];
        // Without this, a live picture that was never made would pass the next check as null equal
        // to null.
        ASSERT_NE(active, nullptr) << "kind " << c.kind;
        EXPECT_EQ(live.image, active) << "active icon of kind " << c.kind;
        EXPECT_EQ(live.offset, offset) << "kind " << c.kind;
    }
}

TEST_F(View, RedrawLeavesThePaletteToolAlone)
{
    // TearDown does not restore these two globals, so the test keeps the old values and puts them
    // back at its end.
    void *tool = CurrentToolImage;
    int16_t offset = IconOffset;
    CurrentToolImage = WiringToolImage;
    IconOffset = 15;
    StoreElement("K1", 0, 0, 0, Coil);
    RedrawCircuit(false);
    EXPECT_EQ(CurrentToolImage, WiringToolImage);
    EXPECT_EQ(IconOffset, 15);
    CurrentToolImage = tool;
    IconOffset = offset;
}

struct EnergisedCase {
    // An idle of 0 means that the element conducts, 1 that it is at rest.
    uint8_t kind, idle;
    bool sim;
    int icon, stub; // colour of the conductor's top row and of the top stub
    const char *why;
};

// clang-format off
const EnergisedCase EnergisedCases[] = {
    {ContactNC,    0, true,  GREEN, GREEN, "live closed contact"},
    {ContactNO,    0, true,  GREEN, GREEN, "an open contact shows the closed one's green form"},
    {PushButtonNO, 0, true,  WHITE, GREEN, "kind 7 has no green form"},
    {ContactNC,    1, true,  WHITE, WHITE, "at rest"},
    {ContactNC,    0, false, WHITE, WHITE, "no run: everything white"},
};
// clang-format on

using EnergisedElements = WithCases<View, EnergisedCase>;

TEST_P(EnergisedElements, AreGreenWhileARunIsOn)
{
    const EnergisedCase &c = GetParam();
    StoreElement("K1", 0, 0, 0, c.kind);
    data_list->Idle = c.idle;
    Redraw(0, 0, c.sim);
    EXPECT_EQ(Pixel(110, 33), c.icon) << c.why;
    EXPECT_EQ(Pixel(110, 31), c.stub) << c.why;
}

INSTANTIATE_TEST_SUITE_P(View, EnergisedElements, ::testing::ValuesIn(EnergisedCases),
                         NamedByWhy());

// A row is 36 pixels high and row page 1 starts at row 8. Row 12 is therefore view row 4, and the
// wire covers 4 * 36 = 144 pixels from y = 30. K1 itself, in row 3, is off that page.
TEST_F(View, WireFromARowPageAboveReachesDownIntoTheView)
{
    StoreElement("K1", 0, 3, 0, ContactNO);
    StoreElement("M1", 0, 12, 0, Coil);
    // The head of the list is K1, the upper of the two elements in column 0.
    data_list->Downcon = 12;
    NeutralRow = 12;
    Redraw(0, 1);
    EXPECT_EQ(Count(110, 30, 110, 173, WHITE), 144) << "from y = 30 down to view row 4";
    EXPECT_EQ(Count(109, 30, 109, 173, WHITE), 0) << "a thin line";
    Redraw(0, 0);
    // K1's cell starts at 30 + 3 * 36 = 138 and ends before 66 + 108 = 174, where the wire begins.
    EXPECT_EQ(Count(110, 66 + 108, 110, 318, WHITE), 318 - 174 + 1) << "down to the view's foot";
    EXPECT_EQ(Pixel(110, 319), BLACK) << "and no further";
}

// Node column n is drawn at x = 40 + 70 * n, counted from the page's first column: column 8 is at
// 600 on page 0 and at 40 on page 1. Row 2 is at 29 + 2 * 36 = 101.
TEST_F(View, NodeColumnEightIsTheLastOfOnePageAndTheFirstOfTheNext)
{
    StoreElement("K1", 0, 0, 0, ContactNO);
    AddConnection(7, 2, 8, 2);
    Redraw(0, 0);
    EXPECT_EQ(Pixel(600, 101), WHITE);
    EXPECT_EQ(Pixel(560, 101), WHITE) << "the route between the two";
    Redraw(1, 0);
    EXPECT_EQ(Pixel(40, 101), WHITE);
    EXPECT_EQ(Count(43, 101, 639, 101, WHITE), 0) << "its partner is off the page, left";
}

struct RouteCase {
    // Node columns and rows of the two ends. One end is on the page shown, the other lies past one
    // of its edges.
    uint16_t x1, y1, x2, y2;
    int column_page, row_page;
    int inside_x, inside_y;   // the route's last pixel inside the area
    int outside_x, outside_y; // the next one along, outside it
    const char *why;
};

// clang-format off
const RouteCase RouteCases[] = {
    {2, 2, 12, 5,  0, 0, 628, 101, 629, 101, "partner to the right"},
    {3, 2, 2,  12, 0, 0, 227, 339, 227, 340, "partner below"},
    {2, 9, 3,  2,  0, 1, 227, 11,  227, 10,  "partner above"},
    {5, 2, 9,  2,  1, 0, 80,  101, 79,  101, "partner to the left"},
};
// clang-format on

using RoutesOffThePage = WithCases<View, RouteCase>;

// Each case crosses another edge, and together they give the drawing area: x from 80 to 628 and y
// from 11 to 339.
TEST_P(RoutesOffThePage, StayInTheDrawingArea)
{
    const RouteCase &c = GetParam();
    // Needed only because a circuit without elements is not drawn.
    StoreElement("K1", 0, 0, 0, ContactNO);
    AddConnection(c.x1, c.y1, c.x2, c.y2);
    Redraw(c.column_page, c.row_page);
    EXPECT_EQ(Pixel(c.inside_x, c.inside_y), WHITE) << c.why;
    EXPECT_NE(Pixel(c.outside_x, c.outside_y), WHITE) << c.why;
}

INSTANTIATE_TEST_SUITE_P(View, RoutesOffThePage, ::testing::ValuesIn(RouteCases), NamedByWhy());

TEST_F(View, CircuitWithoutElementsIsNotDrawnEvenWithNodes)
{
    AddConnection(2, 2, 3, 2);
    RedrawCircuit(false);
    EXPECT_EQ(Count(0, 0, 628, 339, WHITE), 0);
    // The second way to paint has to keep the same rule.
    Refresh();
    EXPECT_EQ(Count(0, 0, 628, 339, WHITE), 0);
}

struct ScrollCase {
    // PageLeft, PageRight, PageUp and PageDown share this form, so one test body can run them all.
    void (*scroll)(bool live);
    uint16_t neutral_row;
    int16_t column_page, row_page;
    const char *why;
};

// clang-format off
const ScrollCase ScrollCases[] = {
    {PageLeft,  7,  0,    0, "left of column page 0"},
    {PageRight, 7,  4095, 0, "right of column page 4095, which holds column 32767"},
    {PageDown,  7,  3,    0, "the neutral row at 7 never scrolls"},
    {PageDown,  12, 0,    1, "the neutral row already in view"},
    {PageUp,    12, 0,    0, "above row page 0"},
};
// clang-format on

using ScrollingPastALimit = WithCases<View, ScrollCase>;

// The right limit follows from eight columns to a page: 4095 * 8 = 32760, so the last page holds
// columns 32760 to 32767. The pages are set directly, which puts each case at its limit without
// scrolling there.
TEST_P(ScrollingPastALimit, BeepsAndChangesNothing)
{
    const ScrollCase &c = GetParam();
    NeutralRow = c.neutral_row;
    ViewColumnPage = c.column_page;
    ViewRowPage = c.row_page;
    c.scroll(false);
    EXPECT_EQ(TestBeeps, 1) << c.why;
    EXPECT_EQ(ViewColumnPage, c.column_page) << c.why;
    EXPECT_EQ(ViewRowPage, c.row_page) << c.why;
    EXPECT_TRUE(ClickLatch) << c.why << ": a held button must not beep again";
}

INSTANTIATE_TEST_SUITE_P(View, ScrollingPastALimit, ::testing::ValuesIn(ScrollCases), NamedByWhy());

// The font in use is found by its pixels: the same text is drawn once in the expected font and
// once after PageRight, and the white pixels of the two 40 by 40 areas are compared.
TEST_F(View, PageRightSelectsTheNameFontOnlyWhenItTurns)
{
    struct Case {
        int16_t column_page;
        int font; // the font text is drawn in afterwards
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {0,    SMALL_FONT,   "turned: element names follow"},
        {4095, DEFAULT_FONT, "refused at the limit: nothing else changes"},
    };
    // clang-format on
    for (const Case &c : cases) {
        HidePointer();
        cleardevice();
        settextstyle(c.font, HORIZ_DIR, c.font == SMALL_FONT ? 4 : 1);
        outtextxy(300, 100, "WM");
        int want = Count(300, 100, 339, 139, WHITE);
        // Back to the default font, so that the small one can only come from PageRight.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        ShowPointer();
        ViewColumnPage = c.column_page;
        PageRight(false);
        // The count looks at white alone, so the text must not depend on the colour PageRight
        // leaves.
        setcolor(WHITE);
        outtextxy(300, 200, "WM");
        EXPECT_EQ(Count(300, 200, 339, 239, WHITE), want) << c.why;
    }
}

TEST_F(View, PageDownAndUpSwapRailsAndMarks)
{
    NeutralRow = 12;
    PageDown(false);
    EXPECT_EQ(ViewRowPage, 1);
    // Three rows of 549 pixels: x from 80 to 628 with both ends counted.
    EXPECT_EQ(Count(80, 210, 628, 212, WHITE), 3 * 549) << "the rail at y = 211";
    int top = Count(110, 12, 110, 29, WHITE);
    EXPECT_GT(top, 0) << "dotted marks at the top";
    EXPECT_LT(top, 18) << "dotted, not solid";
    PageUp(false);
    EXPECT_EQ(ViewRowPage, 0);
    EXPECT_EQ(Count(80, 27, 628, 29, WHITE), 3 * 549) << "the phase rail";
    // Ends at y = 26, because the phase rail now fills 27 to 29.
    EXPECT_EQ(Count(110, 12, 110, 26, WHITE), 0) << "the top marks are gone";
    EXPECT_GT(Count(600, 319, 600, 338, WHITE), 0) << "marks at the foot";
    EXPECT_EQ(Count(80, 210, 628, 212, WHITE), 0);
}

struct ShiftCase {
    const char *keys;
    // The row expected after the dialog; each case starts from 7.
    uint16_t neutral_row;
    long beeps;
    const char *why;
};

// clang-format off
const ShiftCase ShiftCases[] = {
    {"3\r",                 10,    0, "a shift of 3"},
    {"007\r",               14,    0, "leading zeros"},
    {"0\r",                 7,     0, "zero changes nothing"},
    {"\r",                  7,     0, "nor does an empty text"},
    {"\x1b" "3\r",          10,    0, "Escape is ignored"},
    {"123456\b\b\b\b\b2\r", 9,     1, "a sixth digit beeps and is dropped"},
    {"\b12\b\b\b4\r",       11,    0, "Backspace on an empty text does nothing"},
    {"32760\r",             32767, 0, "the largest row"},
    {"32761\r",             7,     1, "past the largest row: refused"},
    {"5",                   7,     0, "Cancel"},
};
// clang-format on

using ShiftNeutral = WithCases<View, ShiftCase>;

// A shift of 3 takes the neutral row from 7 to 10, and the coil and K1's wire end go with it. In
// the sixth-digit case 12345 remains, five Backspaces empty it, and the 2 gives 7 + 2 = 9. The
// limit is met by 7 + 32760 = 32767; one more is refused and everything stays.
TEST_P(ShiftNeutral, MovesTheLoadsAndTheWiresEndingAtTheirRow)
{
    const ShiftCase &c = GetParam();
    StoreElement("K1", 0, 6, 0, ContactNO);
    StoreElement("M1", 0, 7, 0, Coil); // directly under K1: K1's Downcon is 7
    StoreElement("K2", 1, 2, 0, ContactNO);
    AddConnection(2, 6, 3, 6); // node row 6 feeds the loads' tops
    AddConnection(4, 7, 5, 7); // node row 7, no wire: its downcon is 7
    AddConnection(4, 3, 5, 3); // far from the neutral row
    // Set to 1, so that a real shift is seen to clear it and a shift of zero, a refusal or Cancel
    // to leave it.
    CircuitSaved = 1;
    RunShift(c.keys);
    bool moved = c.neutral_row != 7;
    EXPECT_EQ(NeutralRow, c.neutral_row) << c.why;
    EXPECT_EQ(TestBeeps, c.beeps) << c.why;
    EXPECT_EQ(CircuitSaved, moved ? 0 : 1) << c.why;
    // Column 0 comes first with rows 6 and 7, then column 1. Moving M1 further down does not
    // change this order.
    const Element *k1 = data_list, *m1 = k1->Next, *k2 = m1->Next;
    EXPECT_EQ(k1->Posy, 6) << c.why;
    EXPECT_EQ(k1->Downcon, c.neutral_row) << c.why;
    EXPECT_EQ(m1->Posy, c.neutral_row) << c.why;
    EXPECT_EQ(k2->Posy, 2) << c.why;
    EXPECT_EQ(k2->Downcon, 0) << c.why;
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        // The nodes in rows 6 and 7 start without a wire, each with its own row as downcon. After
        // a shift both reach down to the new neutral row, while row 3 keeps 3.
        uint16_t want = moved && n->y != 3 ? c.neutral_row : n->y;
        EXPECT_EQ(n->downcon, want) << c.why << ": node (" << n->x << "," << n->y << ")";
        EXPECT_TRUE(n->y == 3 || n->y == 6 || n->y == 7) << "nodes keep their places";
    }
}

INSTANTIATE_TEST_SUITE_P(View, ShiftNeutral, ::testing::ValuesIn(ShiftCases), NamedByWhy());

TEST_F(View, ShiftNeutralRestoresTheScreenUnderItsDialog)
{
    // Nothing in the circuit, nothing typed: the panel must leave no trace.
    setfillstyle(SOLID_FILL, CYAN);
    bar(240, 110, 410, 200);
    RunShift("\r");
    // 410 - 240 + 1 = 171 columns by 200 - 110 + 1 = 91 rows: each pixel of the bar is cyan again.
    EXPECT_EQ(Count(240, 110, 410, 200, CYAN), 171 * 91);
}

} // namespace
