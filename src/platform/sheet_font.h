// sheet_font.h: the vector font of the drawings for paper, DejaVu Sans, held in the
// program as its TrueType file's bytes (converted at build time from fonts-dejavu-core).
#pragma once
#include <cstddef>

extern const unsigned char SheetFontBytes[];
extern const size_t SheetFontSize;
