// history_bench.cpp: an element deleted in the view and the delete undone, as the
// placement mode and the Edit key make them, on a circuit of 100 elements and on one of
// 100,000. Goal: the large circuit within twice the time of the small one, since both
// cost what the edit changed and what the view shows, not what the circuit holds.
#include <benchmark/benchmark.h>

#include "circuit/circuit.h"
#include "circuit/history.h"
#include "editor/placement.h"
#include "editor/undo_commands.h"
#include "editor/view.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/pointer.h"

namespace
{

// Columns of seven contacts over a coil, as many as the elements fill, from column 0.
void BuildCircuit(int elements)
{
    if (!GraphActive()) {
        registerbgidriver(&EgaVgaDriver);
        int driver = VGA, mode = VGAMED;
        initgraph(&driver, &mode, "");
        setactivepage(1);
        setvisualpage(1);
    }
    if (ElementImage[0] == nullptr)
        BuildArtwork();
    if (PointerBackground == nullptr)
        PointerBackground = TakeImageBlock(10, 7);
    ClearCircuit();
    NeutralRow = 7;
    for (int k = 0; k < elements; k++)
        StoreElement("K1", int16_t(k / 8), int16_t(k % 8), 0, k % 8 == 7 ? Coil : ContactNO);
    CircuitSaved = 1;
    StartHistory();
    FeedMouse(110 + 70 * 3, 45 + 36 * 3, 0); // cell (3, 3)
    MouseButtons = MouseRead(&MouseX, &MouseY);
    ShowPointer(); // as the editor leaves it, so that the first HidePointer has its screen
    Refresh();
}

void BM_DeleteAndUndo(benchmark::State &state)
{
    BuildCircuit(int(state.range(0)));
    for (auto _ : state) {
        DeleteElementAt();
        UndoCommand();
    }
    ClearCircuit();
    StartHistory();
}
BENCHMARK(BM_DeleteAndUndo)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
