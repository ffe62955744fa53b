// circuit_export.cpp: the circuit drawn into a PDF, SVG or PNG file.
#include "shell/print/circuit_export.h"
#include "circuit/circuit.h"
#include "files/whole_file.h"
#include "platform/pdf_file.h"
#include "platform/png_file.h"
#include "shell/print/circuit_sheet.h"
#include <cctype>
#include <cstring>
#include <string>

bool AnythingToPrint()
{
    return data_list != nullptr;
}

// Chooses the picture format from the path's last four characters, builds the whole file in
// memory, and writes it only once that has succeeded. The extension returned is a static string,
// so callers need not free it.
const char *ExtensionOf(const char *path)
{
    static const char *const known[] = {".pdf", ".svg", ".png", ".csv"};
    size_t n = strlen(path);
    if (n < 4)
        return "";
    for (const char *ext : known) {
        bool same = true;
        // For "PLAN.PDF", n is 8 and the comparison starts at index 4. The cast keeps negative
        // chars out of tolower.
        for (int i = 0; i < 4; i++)
            same = same && tolower(uint8_t(path[n - 4 + i])) == ext[i];
        if (same)
            return ext;
    }
    return "";
}

bool ExportCircuit(const char *path, const char *file, const ExportOptions &options,
                   std::string *refused)
{
    std::string ext = ExtensionOf(path), bytes;
    bool made = true;
    if (ext == ".pdf" && !options.screen_style) {
        made = VectorPdf(OfficeSheetsA4(file, options.office), &bytes);
    } else if (ext == ".svg" && !options.screen_style) {
        VectorSvg(OfficeSheetsA4(file, options.office), &bytes);
    } else if (ext == ".pdf") {
        made = PicturePdf(CircuitSheetsA4(file), &bytes);
    } else if (ext == ".svg") {
        PictureSvg(CircuitSheetWhole(file), 0, &bytes);
    } else if (ext == ".png") {
        Picture sheet = CircuitSheetWhole(file);
        const PicturePage &page = sheet.pages.front();
        if (!PngFits(page, options.png_scale)) {
            if (refused)
                *refused = "a PNG of " + std::to_string(int64_t(page.width) * options.png_scale) +
                           " x " + std::to_string(int64_t(page.height) * options.png_scale) +
                           " pixels is more than PNG allows (" + std::to_string(PngMaxSide) +
                           " a side): draw it as .pdf or .svg, or at a smaller --scale";
            return false;
        }
        made = options.png_scale >= 1 && options.png_scale <= MaxPngScale &&
               PicturePng(sheet, options.png_scale, &bytes);
    } else {
        return false;
    }
    if (!made && ext == ".pdf" && PdfMissing() && refused)
        *refused = std::string("a PDF cannot be made: ") + PdfMissing();
    return made && WriteWholeFile(path, bytes);
}
