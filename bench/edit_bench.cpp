// edit_bench.cpp: edits on a circuit of a million elements and half a million wires,
// each made and undone at the first view and at the last column in turns, and wires
// added one after another in two counts ten times apart, in turns. Goals: an edit at the
// last column within 2 times the same edit at the first view (the ratio `last/first`),
// and the time per wire the same for both counts (`per_wire_ratio` near 1: linear).
#include <benchmark/benchmark.h>

#include <chrono>

#include "circuit/circuit.h"
#include "circuit/history.h"
#include "editor/placement.h"
#include "editor/undo_commands.h"
#include "editor/view.h"
#include "editor/wiring.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"

namespace
{

// Columns of 30 contacts, a free row, and a coil on the neutral row 31: a million
// elements less 64; horizontal wires between odd node columns and the next on 16 rows.
enum { Columns = 32256, Contacts = 30, Load = 31, WireRows = 16 };

void OpenScreen()
{
    if (GraphActive())
        return;
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    setactivepage(1);
    setvisualpage(1);
    BuildArtwork();
    PointerBackground = TakeImageBlock(10, 7);
    // The wiring mode's cursor stands at view node (5, 6), where the wire edits end.
    WiringScratch = TakeImageBlock(11, 11);
    getimage(35 + 70 * 5, 26 + 36 * 6, 45 + 70 * 5, 36 + 36 * 6, WiringScratch);
    CurrentToolImage = WiringToolImage;
}

void BuildCircuit(bool wires)
{
    OpenScreen();
    ClearCircuit();
    NeutralRow = Load;
    for (int c = 0; c < Columns; c++) {
        for (int r = 0; r < Contacts; r++)
            StoreElement("K1", int16_t(c), int16_t(r), 0, ContactNO);
        StoreElement("K1", int16_t(c), Load, 0, Coil);
    }
    for (int x = 1; wires && x + 1 <= Columns; x += 2)
        for (int y = 0; y < WireRows; y++)
            AddConnection(uint16_t(x), uint16_t(y), uint16_t(x + 1), uint16_t(y));
    CircuitSaved = 1;
    StartHistory();
    ViewColumnPage = ViewRowPage = 0;
    FeedMouse(110 + 70 * 3, 45 + 36 * 3, 0);
    MouseButtons = MouseRead(&MouseX, &MouseY);
    ShowPointer(); // as the editor leaves it, so that the first HidePointer has its screen
    Refresh();
}

// The view at column page `page` and row page 3 (rows 24 to 31: the free row, the
// loads), the pointer over cell (3, 6) or (3, 5).
void ViewAt(int page, int row)
{
    ViewColumnPage = int16_t(page);
    ViewRowPage = 3;
    FeedMouse(110 + 70 * 3, 45 + 36 * row, 0);
    MouseButtons = MouseRead(&MouseX, &MouseY);
}

using Edit = void (*)();

void Place()
{
    BeginEdit();
    StoreElement("K9", int16_t(8 * ViewColumnPage + 3), Contacts, 0, ContactNC);
    RecordEdit();
    UndoCommand();
}

void Delete()
{
    DeleteElementAt();
    UndoCommand();
}

void Wire()
{
    ConnectNodes(2, 6, 5, 6); // view node rows 6: absolute node row 30, the free row
    UndoCommand();
}

double Seconds(Edit edit, int times)
{
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; k++)
        edit();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EditLastColumnAgainstFirst(benchmark::State &state, Edit edit, int row)
{
    BuildCircuit(true);
    const int last_page = (Columns - 1) / 8, times = 50;
    double first = 0, last = 0;
    for (auto _ : state) {
        ViewAt(0, row);
        first += Seconds(edit, times);
        ViewAt(last_page, row);
        last += Seconds(edit, times);
    }
    state.counters["first_us"] = 1e6 * first / double(state.iterations() * times);
    state.counters["last_us"] = 1e6 * last / double(state.iterations() * times);
    state.counters["last/first"] = last / first;
    ClearCircuit();
    StartHistory();
}
BENCHMARK_CAPTURE(BM_EditLastColumnAgainstFirst, place, Place, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditLastColumnAgainstFirst, delete, Delete, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditLastColumnAgainstFirst, wire, Wire, 6)->Unit(benchmark::kMillisecond);

// Wires one after another from the left, each an edit of its own, as the wiring mode
// makes them; on a circuit with no wires yet.
double AddWires(int count)
{
    ClearCircuit();
    StartHistory();
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < count; k++) {
        BeginEdit();
        AddConnection(uint16_t(1 + 2 * (k / 8)), uint16_t(k % 8), uint16_t(2 + 2 * (k / 8)),
                      uint16_t(k % 8));
        RecordEdit();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WiresOneAfterAnother(benchmark::State &state)
{
    const int few = 3124, many = 31249;
    double small = 0, large = 0;
    for (auto _ : state) {
        small += AddWires(few);
        large += AddWires(many);
    }
    state.counters["few_per_wire_us"] = 1e6 * small / double(state.iterations() * few);
    state.counters["many_per_wire_us"] = 1e6 * large / double(state.iterations() * many);
    state.counters["per_wire_ratio"] = (large / many) / (small / few);
    ClearCircuit();
    StartHistory();
}
BENCHMARK(BM_WiresOneAfterAnother)->Unit(benchmark::kMillisecond);

} // namespace
