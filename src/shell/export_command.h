// export_command.h: `talven --export OUT FILE`: a circuit file drawn into another file
// with no window and no main loop.
#pragma once
#include "shell/print/circuit_export.h"
#include <string>

enum ExportResult {
    ExportWritten,
    ExportNotRead,    // the circuit: why says what Open would have said
    ExportNotWritten, // out: a name of another kind, or the file could not be written
};
// Reads the circuit typed (a name Open takes) and draws it into out (program form),
// PDF, SVG or PNG by its extension. Graphics run in memory only: the front end says it
// has a display without opening one.
ExportResult ExportCommand(const char *out, const char *typed, const ExportOptions &options,
                           std::string *why);
