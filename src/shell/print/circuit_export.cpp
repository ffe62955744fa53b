// circuit_export.cpp: the circuit drawn into a PDF, SVG or PNG file.
#include "shell/print/circuit_export.h"
#include "circuit/circuit.h"
#include "files/whole_file.h"
#include "shell/print/circuit_sheet.h"
#include <cctype>
#include <cstring>
#include <string>

bool AnythingToPrint()
{
    return data_list != nullptr;
}

const char *ExtensionOf(const char *path)
{
    static const char *const known[] = {".pdf", ".svg", ".png", ".csv"};
    size_t n = strlen(path);
    if (n < 4)
        return "";
    for (const char *ext : known) {
        bool same = true;
        for (int i = 0; i < 4; i++)
            same = same && tolower(uint8_t(path[n - 4 + i])) == ext[i];
        if (same)
            return ext;
    }
    return "";
}

bool ExportCircuit(const char *path, const char *file, int png_scale)
{
    std::string ext = ExtensionOf(path), bytes;
    bool made;
    if (ext == ".pdf") {
        made = PicturePdf(CircuitSheetsA4(file), &bytes);
    } else if (ext == ".svg") {
        PictureSvg(CircuitSheetWhole(file), 0, &bytes);
        made = true;
    } else if (ext == ".png") {
        made = png_scale >= 1 && png_scale <= MaxPngScale &&
               PicturePng(CircuitSheetWhole(file), png_scale, &bytes);
    } else {
        return false;
    }
    return made && WriteWholeFile(path, bytes);
}
