// office_symbols.h: the elements as a drawing office draws them, after IEC 60617, as
// vector paths: contacts open and closed at rest with their actuators, coils and timer
// coils with their marks, lamps and signalling devices.
#pragma once
#include "shell/print/vector_picture.h"

// Line widths in points: the symbols and wires, the rails, the frame and fine lines.
constexpr double SymbolPen = 0.7, RailPen = 2.0, FramePen = 1.0, FinePen = 0.35;

// The element of `kind` in a cell whose conductor runs down x = cx from y `top` to
// `bottom`: its leads and its symbol, the symbol `scale` times its normal size.
void DrawSymbol(VectorPage *page, int kind, double cx, double top, double bottom, double scale = 1);
