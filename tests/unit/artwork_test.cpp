// artwork_test.cpp: the images made at start-up: their sizes, where their conductor
// runs, and that each green twin is its white image recoloured.
#include "platform/graph.h"
#include "ui/artwork.h"
#include <cstring>
#include <gtest/gtest.h>

#include "test_screen.h"

namespace
{

// A view into an image block, not a copy: pixels points into the image's own memory, so a Block is
// usable only as long as that image is. Pixels are one byte each, row after row with no padding.
struct Block {
    int width, height;
    const uint8_t *pixels;
    // Row-major lookup with no bounds check, so callers keep x and y inside the image. In a
    // 41-wide image (20, 14) is byte 14 * 41 + 20 = 594.
    int at(int x, int y) const { return pixels[y * width + x]; }
};

// The four-byte header holds two 16-bit words, width less one and height less one, so a 10x5 image
// stores 9 and 4. The image must not be null, as its header is copied at once.
Block Read(const void *image)
{
    uint16_t header[2];
    memcpy(header, image, sizeof header);
    return {header[0] + 1, header[1] + 1, static_cast<const uint8_t *>(image) + 4};
}

class Artwork : public ::testing::Test
{
  protected:
    // gtest calls this before each test body, so no test depends on another having turned the
    // screen on.
    void SetUp() override { TestScreenOn(); }
};

TEST_F(Artwork, ElementImagesHaveTheirSizeAndConductorOnTheLeadRows)
{
    for (int n = 0; n < 32; n++) {
        const ImageShape &s = ElementImageShape[n];
        // Width 0 in the shape table marks a number without an image. Its pointer must be null,
        // and the loop moves on before Read could use it.
        if (s.width == 0) {
            EXPECT_EQ(ElementImage[n], nullptr) << "image " << n << " does not exist";
            continue;
        }
        ASSERT_NE(ElementImage[n], nullptr) << "image " << n;
        Block b = Read(ElementImage[n]);
        EXPECT_EQ(b.width, s.width) << "image " << n;
        EXPECT_EQ(b.height, s.height) << "image " << n;
        // Every form leads in and out on its conductor for at least five rows; a
        // conductor one column off would leave the stub line of the cell unmet.
        for (int y = 0; y < 5; y++) {
            EXPECT_EQ(b.at(s.conductor, y), WHITE) << "image " << n << " top lead, row " << y;
            // Counts upward from the last row: with height 29, y from 0 to 4 looks at rows 28 to
            // 24.
            EXPECT_EQ(b.at(s.conductor, s.height - 1 - y), WHITE)
                << "image " << n << " bottom lead, row " << s.height - 1 - y;
        }
        // A conductor in column 0 has no left neighbour; looking there would read the byte before
        // the first pixel.
        if (s.conductor > 0) {
            EXPECT_EQ(b.at(s.conductor - 1, 0), BLACK) << "image " << n << " lead is thin";
        }
        // Read without a guard, so this relies on the conductor never being in the last column.
        EXPECT_EQ(b.at(s.conductor + 1, 0), BLACK) << "image " << n << " lead is thin";
    }
}

TEST_F(Artwork, LiveTwinsAreTheWhiteDrawingInGreen)
{
    // The open contacts show energised through their closed form's twin; 7 has none.
    const int without[] = {0, 1, 2, 3, 6, 7};
    for (int n : without)
        EXPECT_EQ(LiveImage[n], nullptr) << "image " << n;
    for (int n = 0; n < 32; n++) {
        if (LiveImage[n] == nullptr)
            continue;
        Block white = Read(ElementImage[n]), green = Read(LiveImage[n]);
        // Fatal on a mismatch, because the loops below index both blocks by the white image's
        // size.
        ASSERT_EQ(green.width, white.width) << "image " << n;
        ASSERT_EQ(green.height, white.height) << "image " << n;
        // Two all-black images would pass every pixel comparison; this count makes such a pair
        // fail.
        int lit = 0;
        for (int y = 0; y < white.height; y++)
            for (int x = 0; x < white.width; x++) {
                int w = white.at(x, y), g = green.at(x, y);
                ASSERT_TRUE(w == BLACK || w == WHITE) << "image " << n << " at " << x << "," << y;
                ASSERT_EQ(g, w == WHITE ? GREEN : BLACK)
                    << "image " << n << " at " << x << "," << y;
                lit += w == WHITE;
            }
        EXPECT_GT(lit, 20) << "image " << n << " is drawn";
    }
    // Numbers 4 and 5 are neither required nor forbidden to have a twin here; one that exists is
    // still compared above.
    for (int n = 8; n < 32; n++)
        if (ElementImageShape[n].width != 0) {
            EXPECT_NE(LiveImage[n], nullptr) << "image " << n << " has a twin";
        }
}

// Samples one point inside each outline, which would be black if only the outline had been drawn.
TEST_F(Artwork, FilledFormsAreSolidInside)
{
    struct Case {
        int image, x, y;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {3,  14, 19, "limit switch's triangle"},
        {11, 9,  18, "closed limit switch's triangle"},
        {24, 24, 15, "off-delay timer's block"},
        {7,  5,  14, "push-button's triangle"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(Read(ElementImage[c.image]).at(c.x, c.y), WHITE) << c.why;
}

TEST_F(Artwork, OtherImagesHaveTheirSizeAndColour)
{
    struct Case {
        // The address of the image variable, so the loop can test the pointer itself for null
        // before reading through it.
        void *const *image;
        int width, height, x, y, color;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {&PointerImage,      10,  5,  0,   0,  WHITE,      "arrow's tip"},
        {&PointerImage,      10,  5,  6,   1,  WHITE,      "arrow filled"},
        {&PointerImage,      10,  5,  9,   0,  BLACK,      "right of the arrow's back edge"},
        {&CellFrameImage,    41,  29, 1,   14, WHITE,      "frame's left side"},
        {&CellFrameImage,    41,  29, 0,   14, BLACK,      "column 0 stays black"},
        {&CellFrameImage,    41,  29, 40,  0,  BLACK,      "column 40 stays black"},
        {&CellFrameImage,    41,  29, 20,  14, BLACK,      "frame is hollow"},
        {&EraseBlock,        9,   11, 4,   5,  LIGHTGRAY,  "erase block"},
        {&WiringToolImage,   11,  10, 5,   5,  WHITE,      "dot filled"},
        {&WiringToolImage,   11,  10, 0,   0,  BLACK,      "dot is round"},
        {&NodeImage,         5,   5,  2,   2,  WHITE,      "node dot"},
        {&LiveNodeImage,     5,   5,  2,   2,  GREEN,      "live node dot"},
        {&RedCrossImage,     7,   7,  3,   3,  LIGHTRED,   "red cross centre"},
        {&RedCrossImage,     7,   7,  3,   0,  BLACK,      "red cross is a cross"},
        {&GreenCrossImage,   7,   7,  0,   0,  LIGHTGREEN, "green cross corner"},
        {&GreenCrossSpare,   7,   7,  0,   0,  BLACK,      "spare block is a 7x7 image"},
        {&BlankCellImage,    36,  36, 35,  35, BLACK,      "blank cell"},
        {&HighlightImage59,  59,  11, 58,  10, GREEN,      "highlight 59"},
        {&HighlightImage90,  90,  11, 89,  10, GREEN,      "highlight 90"},
        {&HighlightImage131, 131, 11, 130, 10, GREEN,      "highlight 131"},
    };
    // clang-format on
    for (const Case &c : cases) {
        ASSERT_NE(*c.image, nullptr) << c.why;
        Block b = Read(*c.image);
        EXPECT_EQ(b.width, c.width) << c.why;
        EXPECT_EQ(b.height, c.height) << c.why;
        // Points in the far corner show that a fill reaches the edge: (58, 10) is the last pixel
        // of the 59x11 highlight.
        EXPECT_EQ(b.at(c.x, c.y), c.color) << c.why;
    }
}

} // namespace
