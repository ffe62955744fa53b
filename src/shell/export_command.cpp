// export_command.cpp: `talven --export OUT FILE`: the images made as at start-up, the
// circuit read as Open reads it, and the drawing written, all with no window.
#include "shell/export_command.h"
#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "files/circuit_read.h"
#include "files/window_title.h"
#include "platform/graph.h"
#include "shell/print/circuit_export.h"
#include "ui/artwork.h"
#include <cstring>

// Turns a circuit file into a drawing file in a fixed order: the output extension is checked,
// fonts, driver and artwork are set up, the circuit is read into the program's shared lists, and
// ExportCircuit draws from those. Each failing step fills why and returns at once.
static bool StartImages()
{
    const StrokeFont *fonts[] = {&GothicFont, &SmallFont, &SansSerifFont, &TriplexFont};
    for (const StrokeFont *font : fonts)
        if (registerbgifont(font) < 0)
            return false;
    if (registerbgidriver(&EgaVgaDriver) < 0)
        return false;
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "C:\\BGI");
    if (graphresult() != grOk)
        return false;
    setactivepage(1);
    BuildArtwork();
    return true;
}

ExportResult ExportCommand(const char *out, const char *typed, const ExportOptions &options,
                           std::string *why)
{
    if (*ExtensionOf(out) == 0 || strcmp(ExtensionOf(out), ".csv") == 0) {
        *why = "the drawing is written as .pdf, .svg or .png";
        return ExportNotWritten;
    }
    if (!StartImages()) {
        *why = grapherrormsg(graphresult());
        return ExportNotWritten;
    }
    EmptyCircuit();
    const char *message = nullptr;
    ReadResult read = ReadCircuit(typed, ClearCircuit, &message);
    if (read == NotOpened || read == BadFormat) {
        *why = message;
        return ExportNotRead;
    }
    if (read == NodesFailed) {
        *why = std::string("its wires: ") + message;
        return ExportNotRead;
    }
    TitleFileNamed(typed, false);
    std::string refused;
    if (!ExportCircuit(out, TitleFileName(), options, &refused)) {
        *why = refused.empty() ? "cannot be written" : refused;
        return ExportNotWritten;
    }
    return ExportWritten;
}
