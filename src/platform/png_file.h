// png_file.h: the shown screen as an 8-bit indexed PNG with the sixteen colours.
#pragma once
#include <cstdint>

// Writes 640x350 colour numbers as an 8-bit indexed PNG with the sixteen colours.
bool WriteScreenPng(const char *path, const uint8_t *pixels);

#include <string>
// The most pixels a side the encoder takes (libpng's own limit).
enum { PngMaxSide = 1000000 };
// Encodes width x height grey levels (0 black, 255 white) as an 8-bit grey PNG in memory,
// asking for them a row at a time: row(context, y, pixels) fills row y's width bytes.
// False when the encoder fails or a side is more than PngMaxSide.
bool EncodeGreyPngRows(int width, int height, void (*row)(void *context, int y, uint8_t *pixels),
                       void *context, std::string *bytes);
