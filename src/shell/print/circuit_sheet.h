// circuit_sheet.h: the circuit as a drawing for paper, black on white, as the view
// draws it at rest: icons, names, timer times, wires, nodes and the rails "R" and "N",
// with a title block naming the file, the date and every timer's kind and time.
#pragma once
#include "shell/print/picture.h"

// One A4 landscape sheet for each column page and row page of the circuit, numbered
// and marked with the columns and rows it shows; file is the element file's name, ""
// for a circuit no file holds.
Picture CircuitSheetsA4(const char *file);
// One sheet as large as the whole circuit, for the screen. The view's page (0, 0) lies
// on it shifted by SheetOriginX and SheetOriginY: the screen's pixel (x, y) is the
// sheet's (x + SheetOriginX, y + SheetOriginY), and column and row pages follow on
// every 560 and 288 pixels.
Picture CircuitSheetWhole(const char *file);
enum { SheetOriginX = -20, SheetOriginY = -1 };
