// Screen shots: 640x350, indexed with the sixteen colours, every pixel as it was.
#include "platform/feed.h"
#include <cstdio>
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
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(WriteScreenPng(path, pixels.data()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path)) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP) << "an indexed file";
    EXPECT_EQ(image.colormap_entries, 16u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    unlink(path);
    int wrong = 0;
    for (int i = 0; i < 640 * 350; i++)
        for (int k = 0; k < 3; k++)
            wrong += rgb[i * 3 + k] != PaletteRgb[pixels[i]][k];
    EXPECT_EQ(wrong, 0);

    EXPECT_FALSE(WriteScreenPng("/nonexistent-dir/x.png", pixels.data()));
}

} // namespace
