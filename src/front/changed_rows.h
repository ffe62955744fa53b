// changed_rows.h: which rows of the shown picture a front end has to put on its screen
// again, against the copy of the picture it last put there.
#pragma once
#include <cstdint>

enum { ShownWidth = 640, ShownHeight = 350 };

// Rows [*top, *bottom) of pixels hold every row that differs from kept; empty (top ==
// bottom) when none does.
void ChangedRows(const uint8_t (*kept)[ShownWidth], const uint8_t *pixels, int *top, int *bottom);
