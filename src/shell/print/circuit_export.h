// circuit_export.h: the circuit drawn into a file, its format by the file's extension:
// ".pdf" A4 sheets, ".svg" and ".png" one sheet as large as the circuit.
#pragma once

enum { DefaultPngScale = 2, MaxPngScale = 8 };

// Whether there is a circuit to print or draw for a download: an element at least. An
// export on the command line or in a script draws even an empty one.
bool AnythingToPrint();

// path: where to write (program form); file: the element file's name for the title
// block, "" for an unsaved circuit; png_scale: pixels to a screen pixel for PNG. False
// for another extension or a failed write, which leaves any file of that name as it was.
bool ExportCircuit(const char *path, const char *file, int png_scale = DefaultPngScale);
// The extension (".pdf", ".svg", ".png", ".csv") of path in lower case; "" for none.
const char *ExtensionOf(const char *path);
