// png_file.h: the shown screen as an 8-bit indexed PNG with the sixteen colours.
#pragma once
#include <cstdint>

// Writes 640x350 colour numbers as an 8-bit indexed PNG with the sixteen colours.
bool WriteScreenPng(const char *path, const uint8_t *pixels);

#include <string>
// Encodes width x height grey levels (0 black, 255 white), row by row, as an 8-bit grey
// PNG in memory.
bool EncodeGreyPng(int width, int height, const uint8_t *pixels, std::string *bytes);
