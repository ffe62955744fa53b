// font_test.cpp: the fonts held in the program, the text calls that draw with them,
// and the code page they are indexed by.
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{

// Checks the bitmap glyph tables, the drawing of text and the conversion between code page 737 and
// Unicode. The drawing tests share a fixture that registers the stroked fonts and the driver and
// enters the 640x350 mode; they draw in one colour, then Bounds scans page 0 for that colour and
// the box it returns is held against the limits the layout needs. The glyph table and code page
// tests need no graphics mode and read the tables or call the converters directly.
class Text : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const StrokeFont *f : {&GothicFont, &SmallFont, &SansSerifFont, &TriplexFont})
            ASSERT_GT(registerbgifont(f), 0) << f->name;
        ASSERT_GE(registerbgidriver(&EgaVgaDriver), 0);
        int driver = VGA, mode = VGAMED;
        // Entering the mode puts the drawing state back to its defaults. Tests that look for WHITE
        // without setting a colour depend on this, since an earlier one leaves YELLOW set.
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
};

// The box around every pixel of colour c; empty (x1 > x2) when there is none.
struct Box {
    // The edges start at opposite extremes, so the first pixel found sets all four.
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN, count = 0;
};
Box Bounds(int c)
{
    Box b;
    // A page holds one byte per pixel, 640 to a row.
    const uint8_t *p = GraphPage(0);
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            if (p[y * 640 + x] == c) {
                b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x);
                b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y);
                b.count++;
            }
    return b;
}

bool Blank(const uint8_t *rows, int n)
{
    for (int i = 0; i < n; i++)
        if (rows[i])
            return false;
    return true;
}

TEST(Fonts, EveryCharacterTheProgramWritesHasAGlyph)
{
    // Space (32) is left out here because it must be blank, which is checked after the loop.
    for (int c = 33; c < 256; c++) {
        if (c == 127 || c == 0xFF) // DEL, and code page 737's no-break space
            continue;
        EXPECT_FALSE(Blank(Vga8Font[c], 8)) << "8x8 byte " << c;
        EXPECT_FALSE(Blank(Vga14Font[c], 14)) << "8x14 byte " << c;
    }
    EXPECT_TRUE(Blank(Vga8Font[' '], 8));
    EXPECT_TRUE(Blank(Vga14Font[0xFF], 14));
    EXPECT_NE(memcmp(Vga8Font[0x98], Vga8Font['a'], 8), 0) << "alpha is not a Latin a";
    // Greek letters have shapes of their own, not those of box or block pieces.
    const int greek_ranges[][2] = {{0x80, 0xAF}, {0xE0, 0xF0}, {0xF4, 0xF5}};
    // Each Greek glyph is compared with all 48 glyphs from 0xB0 to 0xDF; one differing row is
    // enough to pass.
    for (const auto &range : greek_ranges)
        for (int greek = range[0]; greek <= range[1]; greek++)
            for (int box = 0xB0; box <= 0xDF; box++)
                EXPECT_NE(memcmp(Vga8Font[greek], Vga8Font[box], 8), 0)
                    << greek << " looks like " << box;
    EXPECT_NE(memcmp(Vga14Font[0xE0], Vga14Font[0xE9], 14), 0) << "omega differs from its tonos";
}

TEST_F(Text, BitmapTextDrawsOnlySetPixelsInCellsOfEightTimesTheSize)
{
    struct Case {
        int size, cell;
    };
    // Size 0 gives the same cell as size 1. Beyond that the cell is 8 * size, so at size 3 "HI" is
    // 48 wide and 24 high.
    const Case cases[] = {{0, 8}, {1, 8}, {2, 16}, {3, 24}};
    for (const Case &c : cases) {
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 349);
        setcolor(YELLOW);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, c.size);
        EXPECT_EQ(textwidth("HI"), 2 * c.cell) << "size " << c.size;
        EXPECT_EQ(textheight("HI"), c.cell) << "size " << c.size;
        outtextxy(100, 50, "HI");
        Box b = Bounds(YELLOW);
        EXPECT_GE(b.x1, 100);
        EXPECT_LT(b.x2, 100 + 2 * c.cell);
        EXPECT_GE(b.y1, 50);
        EXPECT_LT(b.y2, 50 + c.cell);
        // The page held only blue before the text, so yellow and blue must still add up to all
        // 224000 pixels. A cell painted with a background of another colour would make the sum
        // fall short.
        EXPECT_EQ(Bounds(YELLOW).count + Bounds(BLUE).count, 640 * 350)
            << "the cell's background is left as it was";
    }
}

TEST_F(Text, JustificationPlacesTheCellAroundThePoint)
{
    struct Case {
        int horiz, vert, left, top; // where the 16x8 cell of "AB" must start
    };
    // clang-format off
    const Case cases[] = {
        {LEFT_TEXT,   TOP_TEXT,    200, 100},
        {CENTER_TEXT, CENTER_TEXT, 192, 96},
        {RIGHT_TEXT,  BOTTOM_TEXT, 184, 92},
    };
    // clang-format on
    for (const Case &c : cases) {
        cleardevice();
        // The cell is 16x8, so centring it on (200, 100) starts it at 200 - 8 = 192 and 100 - 4 =
        // 96, while right and bottom justification start it at 184 and 92.
        settextjustify(c.horiz, c.vert);
        outtextxy(200, 100, "AB");
        Box b = Bounds(WHITE);
        EXPECT_GE(b.x1, c.left);
        EXPECT_LE(b.x2, c.left + 15);
        EXPECT_GE(b.y1, c.top);
        EXPECT_LE(b.y2, c.top + 7);
        EXPECT_LE(b.x1, c.left + 1) << "the glyphs fill their cells";
    }
}

TEST_F(Text, VerticalTextRunsUpward)
{
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    // The two cells stack from y 100 to 115. Reading upward, "A" takes the lower one, 108 to 115,
    // and the space leaves the upper one empty, so the lit box shows which character came first.
    outtextxy(100, 100, "A ");
    Box b = Bounds(WHITE);
    EXPECT_GE(b.x1, 100);
    EXPECT_LE(b.x2, 107);
    EXPECT_GE(b.y1, 108) << "the first character is at the bottom";
    EXPECT_LE(b.y2, 115);
}

TEST_F(Text, StrokedFontsHaveTheirLaidOutSizes)
{
    struct Case {
        int font, size, multx, divx, multy, divy;
        int min_cap, max_cap, min_advance, max_advance; // capital H, pixels per character
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {SMALL_FONT,      4, 1, 1, 1, 1, 6,  8,  5,  7,  "element names"},
        {TRIPLEX_FONT,    0, 1, 1, 1, 1, 28, 32, 16, 20, "normal size"},
        {SANS_SERIF_FONT, 0, 1, 1, 1, 1, 28, 32, 16, 20, "normal size"},
        {SANS_SERIF_FONT, 4, 1, 1, 1, 1, 28, 32, 16, 20, "size 4 is the normal size"},
        {SANS_SERIF_FONT, 8, 1, 1, 1, 1, 56, 64, 32, 40, "size 8 is twice it"},
        {TRIPLEX_FONT,    0, 1, 3, 1, 3, 9,  11, 5,  7,  "the memory box's size"},
        {GOTHIC_FONT,     4, 1, 1, 1, 1, 26, 34, 14, 22, "normal size"},
    };
    // clang-format on
    // A sample of the characters the screens write.
    const char *sample = "Total disk space : 999999999 Kb ELEMENT names K1 T2";
    for (const Case &c : cases) {
        cleardevice();
        // The ratios take effect only with size 0, which is USER_CHAR_SIZE; sizes 4 and 8 ignore
        // them. A third of Triplex's 28 to 32 pixel capital gives the 9 to 11 expected for the
        // memory box.
        setusercharsize(c.multx, c.divx, c.multy, c.divy);
        settextstyle(c.font, HORIZ_DIR, c.size);
        outtextxy(100, 100, "H");
        Box h = Bounds(WHITE);
        int cap = h.y2 - h.y1 + 1;
        EXPECT_GE(cap, c.min_cap) << c.font << " " << c.why;
        EXPECT_LE(cap, c.max_cap) << c.font << " " << c.why;
        // Stroked characters differ in width, so the average over a typical text is tested. The
        // division drops the fraction: 5.9 counts as 5.
        int advance = textwidth(sample) / (int)strlen(sample);
        EXPECT_GE(advance, c.min_advance) << c.font << " " << c.why;
        EXPECT_LE(advance, c.max_advance) << c.font << " " << c.why;
    }
}

TEST_F(Text, LaidOutTextsFitTheirPlaces)
{
    // Element names: three capitals of the Small font in 20 pixels, the widest too, so
    // that a name written at x = 133 ends by x = 152, where a cell's clearing ends.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_LE(textwidth("KTL"), 20);
    for (char c = 'A'; c <= 'Z'; c++) {
        // Tripling each letter covers mixed names too: advances add up, so if three of any one
        // letter fit in 20 pixels, three different ones do.
        const char name[] = {c, c, c, 0};
        EXPECT_LE(textwidth(name), 20) << name;
        cleardevice();
        outtextxy(133, 42, name);
        // The drawn pixels are checked besides textwidth, because a stroke could reach past the
        // width reported for it.
        EXPECT_LE(Bounds(WHITE).x2, 152) << name;
    }

    // The title, centred on the screen at four times the width.
    cleardevice();
    setusercharsize(4, 1, 2, 1);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 120, "TALVEN");
    Box title = Bounds(WHITE);
    EXPECT_GT(title.x1, 0);
    EXPECT_LT(title.x2, 639);
    EXPECT_NEAR((title.y1 + title.y2) / 2.0, 120, 8) << "centred vertically too";
    EXPECT_NEAR((title.x1 + title.x2) / 2.0, 320, 8);

    // The longest line of the memory box stays inside the box.
    cleardevice();
    setusercharsize(1, 3, 1, 3);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    // The title left the text centred; without this the line would be centred on x 255 and stick
    // out to the left of the box.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(255, 170, "Total disk space : 999999999 Kb");
    Box memory = Bounds(WHITE);
    EXPECT_GE(memory.x1, 255);
    EXPECT_LT(memory.x2, 448);
    EXPECT_GE(memory.y1, 170) << "top-justified: the point is the cell's top left";
}

TEST_F(Text, StrokedTextIsDrawnWithTheLineThickness)
{
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outtextxy(100, 100, "I");
    int thin = Bounds(WHITE).count;
    cleardevice();
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    outtextxy(100, 100, "I");
    // A pen three wide lights up to three times the pixels, fewer where strokes overlap, so the
    // test asks only for more than half as many again: above 150 for a thin count of 100.
    EXPECT_GT(Bounds(WHITE).count, thin + thin / 2);
}

TEST(CodePage737, ConvertsToAndFromUnicode)
{
    struct Case {
        uint8_t byte;
        uint32_t codepoint;
    };
    // clang-format off
    const Case cases[] = {
        {'A',  'A'},
        {0x80, 0x0391},
        {0x97, 0x03A9},
        {0x98, 0x03B1},
        {0xAA, 0x03C2},
        {0xC4, 0x2500},
        {0xE0, 0x03C9},
        {0xEA, 0x0386},
        {0xF8, 0x00B0},
        {0xFF, 0x00A0},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(Cp737ToUnicode(c.byte), c.codepoint) << (int)c.byte;
        EXPECT_EQ(UnicodeToCp737(c.codepoint), c.byte) << (int)c.byte;
    }
    // The round trip also proves that no two bytes share a code point. UnicodeToCp737 returns 0
    // for a character it lacks, which for byte 0 is the right answer as well.
    for (int b = 0; b < 256; b++)
        EXPECT_EQ(UnicodeToCp737(Cp737ToUnicode(b)), b) << "byte " << b;
    EXPECT_EQ(UnicodeToCp737(0x00E9), 0) << "e acute is not in the code page";
}

TEST(CodePage737, Utf8TextBecomesCodePageBytes)
{
    struct Case {
        const char *utf8;
        int max;
        const char *bytes;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"Σφάλμα",       32, "\x91\xAD\xE1\xA2\xA3\x98", "Greek with a tonos"},
        {"Ok",           32, "Ok",                       "ASCII as it is"},
        {"caf\xC3\xA9!", 32, "caf?!",                    "a character it lacks"},
        {"\xFF" "a",     32, "?a",                       "a malformed byte"},
        {"ΑΒΓΔ",         3,  "\x80\x81",                 "room for max bytes with the end"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char out[32];
        // The limit includes the closing zero: with 3, four Greek letters yield two bytes and the
        // zero. A character the page lacks becomes a single question mark however many UTF-8 bytes
        // it took, and reading goes on after a malformed byte.
        Utf8ToCp737(c.utf8, out, c.max);
        EXPECT_STREQ(out, c.bytes) << c.why;
    }
}

} // namespace
