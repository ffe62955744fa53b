// Screen shots: 640x350, indexed with the sixteen colours, every pixel as it was.
#include "platform/feed.h"
#include "platform/png_file.h"
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace
{

TEST(ScreenPng, HoldsEveryPixelInItsColour)
{
    std::vector<uint8_t> pixels(640 * 350);
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            pixels[y * 640 + x] = uint8_t((x / 7 + y * 3) % 16);
    char path[] = "/tmp/talven-png-XXXXXX";
    // mkstemp fills in the X's and creates the file. Only the name is needed, so the descriptor is
    // closed and the writer opens the path itself.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(WriteScreenPng(path, pixels.data()));

    // The header chunk comes first: 8-bit samples, colour type 3 (indexed).
    unsigned char head[26];
    FILE *file = fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fread(head, 1, sizeof head, file), sizeof head);
    fclose(file);
    EXPECT_EQ(memcmp(head + 12, "IHDR", 4), 0);
    EXPECT_EQ(head[24], 8) << "bit depth";
    EXPECT_EQ(head[25], 3) << "colour type";

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path)) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP) << "an indexed file";
    EXPECT_EQ(image.colormap_entries, 16u);
    // Asking for RGB replaces the format read from the file, so the colour map checks come first.
    // PNG_IMAGE_SIZE then gives three bytes a pixel, 672000 in all.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    unlink(path);
    int wrong = 0;
    for (int i = 0; i < 640 * 350; i++)
        for (int k = 0; k < 3; k++)
            wrong += rgb[i * 3 + k] != PaletteRgb[pixels[i]][k];
    EXPECT_EQ(wrong, 0);

    // A file that cannot be created must be reported by the return value.
    EXPECT_FALSE(WriteScreenPng("/nonexistent-dir/x.png", pixels.data()));
}

TEST(ScreenPng, ColoursAreTheSixteenOfTheScreen)
{
    // Scripts and pictures name colours by these values.
    const uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; c++) {
        // Red goes into the top byte, so AA, 55, 00 becomes 0xAA5500. The numbers are written out
        // here because the test above compares with PaletteRgb itself and would not notice a
        // changed table.
        uint32_t got = PaletteRgb[c][0] << 16 | PaletteRgb[c][1] << 8 | PaletteRgb[c][2];
        EXPECT_EQ(got, rgb[c]) << "colour " << c;
    }
}

} // namespace
