// window_icon.h: the window's icon, the desktop entry's coil picture, compiled in by the
// build (icon_source.cpp turns the build's 64x64 PNG into its bytes).
#pragma once
#include <cstdint>

enum { WindowIconSize = 64 };
extern const uint8_t WindowIcon[WindowIconSize * WindowIconSize * 4]; // R, G, B, A a pixel
