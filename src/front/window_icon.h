// window_icon.h: the window's icon, the desktop entry's coil picture, compiled in by the
// build (tools/icon_from_shot.cpp writes the bytes of the 64x64 icon).
#pragma once
#include <cstdint>

enum { WindowIconSize = 64 };
extern const uint8_t WindowIcon[WindowIconSize * WindowIconSize * 4]; // R, G, B, A a pixel
