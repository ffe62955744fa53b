// print_bench.cpp: a circuit of 1,000 elements drawn for paper and files: the A4 sheets
// as PDF, the whole sheet as SVG and as PNG (goal: each at most 1 s); the size of a
// sheet of 64 cells as PDF (goal: under 1 MB); and the sheets built for 10^3 to 10^5
// elements, in either style (goal: time growing as the circuit, linearly).
#include "circuit/circuit.h"
#include "platform/graph.h"
#include "shell/print/circuit_sheet.h"
#include "shell/print/office_sheet.h"
#include "ui/artwork.h"
#include <benchmark/benchmark.h>
#include <string>

// Columns of seven named contacts and switches over a coil or a timer, with a wire
// from each column's third row to the next column's: `columns` x 8 elements.
static void BuildCircuit(int columns)
{
    ClearCircuit();
    NeutralRow = 7;
    for (int c = 0; c < columns; c++) {
        for (int r = 0; r < 7; r++)
            StoreElement(r % 2 ? "K1" : "S1", int16_t(c), int16_t(r), 0,
                         uint8_t(r % 2 ? ContactNC : PushButtonNO));
        StoreElement("KT", int16_t(c), 7, 5, uint8_t(c % 2 ? OnDelayTimer : Coil));
        if (c + 1 < columns)
            AddConnection(uint16_t(c + 1), 3, uint16_t(c + 2), 3);
    }
}

static void StartImages()
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    setactivepage(1);
    BuildArtwork();
}

static void BM_Export(benchmark::State &state)
{
    StartImages();
    BuildCircuit(125); // 1,000 elements
    std::string bytes;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            PicturePdf(CircuitSheetsA4("big.cir"), &bytes);
            break;
        case 1:
            PictureSvg(CircuitSheetWhole("big.cir"), 0, &bytes);
            break;
        case 3:
            VectorPdf(OfficeSheetsA4("big.cir", {}), &bytes);
            break;
        default:
            PicturePng(CircuitSheetWhole("big.cir"), 2, &bytes);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
    static const char *const labels[] = {"pdf", "svg", "png", "office pdf"};
    state.SetLabel(labels[state.range(0)]);
    ClearCircuit();
    closegraph();
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The A4 sheets of range(0) elements, as pictures, not yet a file's bytes.
static void BM_ScreenSheets(benchmark::State &state)
{
    StartImages();
    BuildCircuit(int(state.range(0) / 8));
    for (auto _ : state)
        benchmark::DoNotOptimize(CircuitSheetsA4("big.cir").pages.size());
    state.SetComplexityN(state.range(0));
    ClearCircuit();
    closegraph();
}
BENCHMARK(BM_ScreenSheets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

static void BM_OfficeSheets(benchmark::State &state)
{
    BuildCircuit(int(state.range(0) / 8));
    for (auto _ : state)
        benchmark::DoNotOptimize(OfficeSheetsA4("big.cir", {}).pages.size());
    state.SetComplexityN(state.range(0));
    ClearCircuit();
}
BENCHMARK(BM_OfficeSheets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

static void BM_OneSheetPdfSize(benchmark::State &state)
{
    StartImages();
    BuildCircuit(8); // 64 cells
    std::string bytes;
    for (auto _ : state)
        PicturePdf(CircuitSheetsA4("sheet.cir"), &bytes);
    state.counters["bytes"] = double(bytes.size());
    if (bytes.size() >= 1000000)
        state.SkipWithError("a sheet of 64 cells is 1 MB or more");
    ClearCircuit();
    closegraph();
}
BENCHMARK(BM_OneSheetPdfSize)->Unit(benchmark::kMillisecond);
