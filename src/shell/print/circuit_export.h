// circuit_export.h: the circuit drawn into a file, its format by the file's extension:
// ".pdf" and ".svg" the drawing office's A4 sheets (or, in the screen's style, A4 sheets
// and one sheet as large as the circuit), ".png" the screen's style on one sheet.
#pragma once
#include "shell/print/office_sheet.h"
#include <string>

enum { DefaultPngScale = 2, MaxPngScale = 8 };

// Whether there is a circuit to print or draw for a download: an element at least. An
// export on the command line or in a script draws even an empty one.
bool AnythingToPrint();

struct ExportOptions {
    int png_scale = DefaultPngScale; // pixels to a screen pixel for PNG
    bool screen_style = false;       // PDF and SVG drawn as the screen draws the circuit
    OfficeOptions office;            // the title block's fields, the wire numbers
};

// path: where to write (program form); file: the element file's name for the title
// block, "" for an unsaved circuit. False for another extension, a PNG larger than the
// format allows (refused says why, before its pixels are drawn) or a failed write, which
// leaves any file of that name as it was.
bool ExportCircuit(const char *path, const char *file, const ExportOptions &options = {},
                   std::string *refused = nullptr);
// The extension (".pdf", ".svg", ".png", ".csv") of path in lower case; "" for none.
const char *ExtensionOf(const char *path);
