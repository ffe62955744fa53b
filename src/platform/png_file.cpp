// png_file.cpp: the shown screen as an 8-bit indexed PNG with the sixteen colours.
#include "platform/png_file.h"
#include "platform/feed.h"
#include "platform/file_calls.h"
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <vector>

// Encode builds a PNG in a string, with libpng delivering each piece through AppendPng.
// WriteScreenPng encodes the 640x350 screen with its palette and writes the string to a file,
// while EncodeGreyPng leaves the grey picture in the caller's string. Pieces are added at the end,
// so whatever the string held before stays in front of the PNG.
static void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<char *>(data), length);
}

// Rows of 8-bit pixels as a PNG in memory: grey, or indexed with the sixteen colours;
// row(context, y, pixels) gives each row.
static bool Encode(int width, int height, bool indexed,
                   void (*row)(void *context, int y, uint8_t *pixels), void *context,
                   std::string *bytes)
{
    if (width < 1 || height < 1 || width > PngMaxSide || height > PngMaxSide)
        return false;
    std::vector<uint8_t> line(size_t(width), 255);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, bytes, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color colours[16];
        for (int i = 0; i < 16; i++)
            colours[i] = {PaletteRgb[i][0], PaletteRgb[i][1], PaletteRgb[i][2]};
        png_set_PLTE(png, info, colours, 16);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        row(context, y, line.data());
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteScreenPng(const char *path, const uint8_t *pixels)
{
    std::string bytes;
    auto screen_row = [](void *context, int y, uint8_t *line) {
        memcpy(line, static_cast<const uint8_t *>(context) + size_t(y) * 640, 640);
    };
    if (!Encode(640, 350, true, screen_row, const_cast<uint8_t *>(pixels), &bytes))
        return false;
    int fd = Sys.open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size();) {
        ssize_t put = Sys.write(fd, bytes.data() + at, bytes.size() - at);
        ok = put > 0;
        at += ok ? size_t(put) : 0;
    }
    return Sys.close(fd) == 0 && ok;
}

bool EncodeGreyPngRows(int width, int height, void (*row)(void *context, int y, uint8_t *pixels),
                       void *context, std::string *bytes)
{
    return Encode(width, height, false, row, context, bytes);
}
