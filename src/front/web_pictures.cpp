// web_pictures.cpp: the page's pictures of the circuit and the run: the A4 sheets as
// one HTML document of SVG pages for the browser's print, the whole sheet and the run's
// chart as SVG, and the names they download under. The page asks for them through the
// exported calls below.
#include "front/web_pictures.h"
#include "files/circuit_names.h"
#include "files/window_title.h"
#include "shell/print/chart_export.h"
#include "shell/print/circuit_export.h"
#include "shell/print/circuit_sheet.h"
#include "shell/print/run_chart.h"
#include <emscripten.h>
#include <string>

// The text the page takes next; it stays until the next call.
static std::string Document;

EM_JS(void, WebPictureAsked, (int print), { Module.talvenPicture(print ? 'print' : 'chart'); });

void WebPictureKey(bool print)
{
    WebPictureAsked(print);
}

// Every sheet, one A4 landscape page each, for the browser's print; "" with no circuit.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebPrintSheets()
{
    Document.clear();
    if (!AnythingToPrint())
        return "";
    Picture sheets = CircuitSheetsA4(TitleFileName());
    Document = "<!doctype html><html><head><meta charset=\"utf-8\"><title>" +
               std::string(*TitleFileName() ? TitleFileName() : "unsaved") +
               "</title><style>@page { size: A4 landscape; margin: 0 }"
               " html, body { margin: 0 }"
               " svg { display: block; width: 297mm; height: 210mm; break-after: page }"
               "</style></head><body>\n";
    for (size_t i = 0; i < sheets.pages.size(); i++) {
        std::string svg;
        PictureSvg(sheets, i, &svg);
        Document += svg.substr(svg.find("<svg")); // no XML declaration inside HTML
    }
    Document += "</body></html>\n";
    return Document.c_str();
}

// The whole circuit on one sheet; "" with no circuit.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebCircuitSvg()
{
    Document.clear();
    if (AnythingToPrint())
        PictureSvg(CircuitSheetWhole(TitleFileName()), 0, &Document);
    return Document.c_str();
}

// The last run's chart, or that of the run going on; "" before any run.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebChartSvg()
{
    Document.clear();
    if (AnyRunToChart())
        PictureSvg(RunChart(TitleFileName(), RunChartNow()), 0, &Document);
    return Document.c_str();
}

// The name a download of the drawing (chart 0) or of the chart (1) takes: NAME.svg and
// NAME-chart.svg for the element file NAME.cir, talven.svg and talven-chart.svg for a
// circuit no file holds.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebPictureName(int chart)
{
    std::string file = TitleFileName();
    Document = (file.empty() ? "talven" : WithoutExtension(file)) + (chart ? "-chart.svg" : ".svg");
    return Document.c_str();
}
